// The sample year 1111 teaches the journal: every line must be one that the program itself
// would accept as balanced and correctly routed, in registers and codes of the sample year.
#include "support.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using omra::Money;
using omra::testing::openShipped;

namespace {

// Loads the journal, registers and codes of the sample year before each test, then walks the
// journal line by line against them. The registers and code types are copied into maps, while the
// journal stays open and is read directly. The field lists built here and in expenseFields let sum
// add up one side of a line. The tests of numbering and balances carry values from line to line,
// so they depend on the record order.
QStringList incomeFields()
{
    QStringList f;
    for (int c = 13; c <= 24; ++c)
        f << u"p%1"_s.arg(c);
    return f;
}

// Fields v25 to v43. Columns 11 and 12 are in neither list, as their amounts lie in prieb_v and
// prieb_p, which the balance test adds separately.
QStringList expenseFields()
{
    QStringList f;
    for (int c = 25; c <= 43; ++c)
        f << u"v%1"_s.arg(c);
    return f;
}

class SampleYear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        journal = openShipped(u"omra1111.db0"_s);
        auto regs = openShipped(u"ucpok1111.db0"_s);
        for (int r = 0; r < regs->recordCount(); ++r)
            registers.insert(regs->text(r, u"naz"_s), {regs->money(r, u"poc_zost"_s), int(regs->integer(r, u"cd"_s))});
        auto nast = openShipped(u"nast1111.db0"_s);
        // A record with a blank code is left out, so a journal line with no code fails the lookup
        // instead of matching it.
        for (int r = 0; r < nast->recordCount(); ++r)
            if (!nast->text(r, u"kod"_s).isEmpty())
                codeTypes.insert(nast->text(r, u"kod"_s), nast->text(r, u"typ"_s));
    }

    Money sum(int rec, const QStringList &fields) const
    {
        Money s;
        for (const QString &f : fields)
            s += journal->money(rec, f);
        return s;
    }

    // cd chooses how the lines of a register are numbered: 1 counts up, 2 takes the month,
    // anything else keeps the number unchanged.
    struct Register { Money opening; int cd = 0; };
    std::unique_ptr<omra::dbf::Table> journal;
    QMap<QString, Register> registers;
    QMap<QString, QString> codeTypes;
};

TEST_F(SampleYear, HasTheRegistersOfASmallParish)
{
    // The map gives its keys sorted, so the order of the records in the table doesn't matter, but
    // an extra register fails.
    EXPECT_EQ(registers.keys(), (QStringList{u"B"_s, u"P"_s, u"P1"_s}));
    EXPECT_GE(journal->recordCount(), 40);
    EXPECT_LE(journal->recordCount(), 80);
}

TEST_F(SampleYear, EveryLineIsBalancedAndRoutedByItsCode)
{
    for (int r = 0; r < journal->recordCount(); ++r) {
        SCOPED_TRACE("line " + std::to_string(r + 1));
        const Money receipts = journal->money(r, u"pokl_p"_s) + journal->money(r, u"ucet_p"_s);
        const Money payments = journal->money(r, u"pokl_v"_s) + journal->money(r, u"ucet_v"_s);
        // Each amount is entered twice, once by cash or bank and once by column; the two sides
        // must agree for receipts and payments alike.
        EXPECT_EQ(receipts, sum(r, incomeFields()) + journal->money(r, u"prieb_p"_s));
        EXPECT_EQ(payments, sum(r, expenseFields()) + journal->money(r, u"prieb_v"_s));
        // One movement a line, as the add screen enters it.
        EXPECT_NE(receipts.isZero(), payments.isZero());
        EXPECT_FALSE((receipts + payments).isNegative());

        const QString code = journal->text(r, u"stlp"_s);
        ASSERT_TRUE(codeTypes.contains(code)) << code.toStdString();
        EXPECT_EQ(codeTypes[code], receipts.isZero() ? u"V"_s : u"P"_s);
        // A receipt with code 1421 must have its full amount in p14, a payment with 3721 in v37;
        // the interim codes 11 and 12 go to prieb_v and prieb_p.
        const QString nn = code.left(2);
        const QString column = nn == u"11"_s ? u"prieb_v"_s : nn == u"12"_s ? u"prieb_p"_s
                             : (receipts.isZero() ? u"v"_s : u"p"_s) + nn;
        EXPECT_EQ(journal->money(r, column), receipts.isZero() ? payments : receipts);

        const QString reg = journal->text(r, u"ucet"_s);
        ASSERT_TRUE(registers.contains(reg)) << reg.toStdString();
        const bool cash = reg.startsWith(u'P');
        // Registers whose name starts with P hold cash, so their bank fields must add up to zero;
        // for B it is the cash fields.
        EXPECT_EQ(journal->money(r, cash ? u"ucet_p"_s : u"pokl_p"_s) + journal->money(r, cash ? u"ucet_v"_s : u"pokl_v"_s), Money());
        // Texts fit the pick lists of earlier texts whole.
        EXPECT_FALSE(journal->text(r, u"popis"_s).isEmpty());
        EXPECT_LE(journal->text(r, u"popis"_s).size(), 40);
        EXPECT_LE(journal->text(r, u"nazov2"_s).size(), 40);
        EXPECT_EQ(journal->date(r, u"datum"_s).year(), 1111);
    }
}

TEST_F(SampleYear, NumbersFollowTheJournalAndEachRegistersNumbering)
{
    QMap<QString, int> last;
    // A null date sorts before any valid one, so the first line passes; later lines may repeat a
    // date but not go back.
    QDate previous;
    for (int r = 0; r < journal->recordCount(); ++r) {
        SCOPED_TRACE("line " + std::to_string(r + 1));
        EXPECT_EQ(journal->integer(r, u"por_c"_s), r + 1);
        const QDate d = journal->date(r, u"datum"_s);
        EXPECT_GE(d, previous);
        previous = d;
        const QString reg = journal->text(r, u"ucet"_s);
        const int cid = int(journal->integer(r, u"cid"_s));
        // A register not seen yet has 0 in last, so counting starts at 1 with cd 1, and with the
        // default the number stays 0.
        switch (registers[reg].cd) {
        case 1: EXPECT_EQ(cid, last.value(reg) + 1); break;
        case 2: EXPECT_EQ(cid, d.month()); break;
        default: EXPECT_EQ(cid, last.value(reg));
        }
        // Stores the number found even when it was wrong, so one mistake doesn't fail every later
        // line.
        last[reg] = cid;
    }
}

TEST_F(SampleYear, MoneyMovedBetweenRegistersCancelsOutAndNoRegisterGoesBelowZero)
{
    QMap<QString, Money> balance;
    // Balances start from the opening amounts, without which early payments could seem to overdraw
    // a register.
    for (auto it = registers.begin(); it != registers.end(); ++it)
        balance[it.key()] = it->opening;
    Money out, in;
    for (int r = 0; r < journal->recordCount(); ++r) {
        const QString reg = journal->text(r, u"ucet"_s);
        balance[reg] += journal->money(r, u"pokl_p"_s) + journal->money(r, u"ucet_p"_s)
                        - journal->money(r, u"pokl_v"_s) - journal->money(r, u"ucet_v"_s);
        // Checked after each line, because a register could dip below zero and recover by the end
        // of the year.
        EXPECT_FALSE(balance[reg].isNegative()) << "line " << r + 1 << " " << reg.toStdString();
        out += journal->money(r, u"prieb_v"_s);
        in += journal->money(r, u"prieb_p"_s);
    }
    // Without any transfer both sums would be zero and the comparison below would prove nothing.
    // Moving 50 from cash to bank takes two lines, 50 in prieb_v and 50 in prieb_p.
    EXPECT_FALSE(out.isZero());
    EXPECT_EQ(out, in);
}

TEST_F(SampleYear, ShowsEveryKindOfMovementOfAParish)
{
    // interim items, Sunday collections, collections received and sent on, a contribution, a
    // loan and its repayment, taxable rent and its expense, energy and repairs
    const QStringList needed = {u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"37"_s, u"16"_s, u"19"_s, u"39"_s,
                                u"21"_s, u"41"_s, u"30"_s, u"31"_s};
    // Holds the first two digits of the codes used, so any detail code counts for its column: 1421
    // covers 14.
    QSet<QString> used;
    for (int r = 0; r < journal->recordCount(); ++r)
        used.insert(journal->text(r, u"stlp"_s).left(2));
    for (const QString &c : needed)
        EXPECT_TRUE(used.contains(c)) << "no line in column " << c.toStdString();
}

} // namespace
