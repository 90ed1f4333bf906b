// Appending a bank statement to the journal: the account by IBAN, proposed codes, entries
// already in the journal, the append in one go and the balance after it.
#include "bank/bank_import.h"

#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank {
namespace {

using testing::addRecord;
using testing::eur;

StatementEntry entry(int day, int64_t cents, const QString &name, const QString &account, const QString &ref,
                     const QString &text = u"text"_s)
{
    StatementEntry e;
    e.label = u"položka "_s + ref;
    e.date = QDate(2026, 1, day);
    e.amount = eur(cents);
    e.currency = u"EUR"_s;
    e.counterpartyName = name;
    e.counterpartyAccount = account;
    e.reference = ref;
    e.remittance = text;
    return e;
}

struct BankImport : ::testing::Test
{
    testing::YearSession y;
    void SetUp() override
    {
        y.addRegister(u"P", 5000);
        y.addRegister(u"B1", 100000, 1);
        y.addRegister(u"B2", 0, 2);
        dbf::Table &r = y.registers();
        r.setText(y.s.year->registerRow(u"B1"_s), u"cislouctu"_s, u"sk31 1200 0000 1987 4263 7541"_s);
        r.setText(y.s.year->registerRow(u"B1"_s), u"mena"_s, u"EUR"_s);
        r.commitAll();
        // An earlier bank line of B1, document 7, and a cash line after it.
        addRecord(y.journal(), {{u"por_c", 1}, {u"datum", QDate(2026, 1, 2)}, {u"ucet", u"B1"}, {u"cid", 7},
                                {u"stlp", u"1410"}, {u"nazov2", u"Ján Novák"}, {u"ucet_p", eur(2000)}, {u"p14", eur(2000)}});
        addRecord(y.journal(), {{u"por_c", 2}, {u"datum", QDate(2026, 1, 3)}, {u"ucet", u"P"}, {u"cid", 1},
                                {u"stlp", u"2500"}, {u"pokl_v", eur(100)}, {u"v25", eur(100)}});
    }
    Statement statement(QList<StatementEntry> entries, std::optional<Money> closing = {})
    {
        Statement s;
        s.iban = u"SK3112000000198742637541"_s;
        s.currency = u"EUR"_s;
        s.closingBalance = closing;
        s.entries = std::move(entries);
        return s;
    }
    dbf::Table &j() { return y.journal(); }
};

TEST_F(BankImport, FindsTheAccountByIbanWithoutBlanksOrCase)
{
    EXPECT_EQ(accountByIban(*y.s.year, u"SK3112000000198742637541"_s), u"B1"_s);
    EXPECT_EQ(accountByIban(*y.s.year, u"SK31 1200 0000 1987 4263 7541"_s), u"B1"_s);
    EXPECT_EQ(accountByIban(*y.s.year, u"SK0000000000000000000000"_s), QString());
    EXPECT_EQ(bankAccounts(*y.s.year), (QStringList{u"B1"_s, u"B2"_s}));
}

TEST_F(BankImport, AppendsRoutedNumberedLinesAndComparesTheClosingBalance)
{
    const Statement st = statement({entry(5, 12050, u"Ján Novák"_s, u"SK12"_s, u"R-1"_s, u"Dar na organ"_s),
                                    entry(7, -4500, u"Elektro s.r.o."_s, u"SK99"_s, u"R-2"_s, u"Faktúra 7"_s)},
                                   eur(100000 + 2000 + 12050 - 4500 + 1));
    ImportPlan plan = planImport(*y.s.year, u"B1"_s, st);
    ASSERT_EQ(plan.lines.size(), 2);
    EXPECT_EQ(plan.lines[0].code, u"1410"_s);   // the partner's earlier line by name
    EXPECT_EQ(plan.lines[1].code, QString());
    plan.lines[1].code = u"2600"_s;

    const ImportOutcome dry = applyImport(*y.s.year, plan, st, true);
    EXPECT_EQ(dry.appended, 2);
    EXPECT_EQ(j().recordCount(), 2);   // a dry run appends nothing

    const ImportOutcome r = applyImport(*y.s.year, plan, st);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(j().recordCount(), 4);
    EXPECT_EQ(r.firstRecord, 2);
    EXPECT_EQ(j().integer(2, u"por_c"_s), 3);
    EXPECT_EQ(j().integer(2, u"cid"_s), 8);          // cd 1: after the account's document 7
    EXPECT_EQ(j().integer(3, u"cid"_s), 9);
    EXPECT_EQ(j().money(2, u"ucet_p"_s), eur(12050));
    EXPECT_EQ(j().money(2, u"p14"_s), eur(12050));
    EXPECT_EQ(j().money(3, u"ucet_v"_s), eur(4500));
    EXPECT_EQ(j().money(3, u"v26"_s), eur(4500));
    EXPECT_EQ(j().text(3, u"popis"_s), u"Faktúra 7"_s);
    EXPECT_EQ(j().text(3, u"nazov2"_s), u"Elektro s.r.o."_s);
    EXPECT_EQ(r.balanceAfter, eur(100000 + 2000 + 12050 - 4500));
    EXPECT_EQ(r.difference, eur(1));

    // The same statement again: every entry is recognised by its reference; the partner's
    // account now proposes the code it was imported with.
    Statement again = st;
    again.entries.append(entry(20, -800, u"Iný"_s, u"SK99"_s, u"R-3"_s));
    const ImportPlan second = planImport(*y.s.year, u"B1"_s, again);
    EXPECT_FALSE(second.lines[0].ticked);
    EXPECT_TRUE(second.lines[0].note.contains(u"už importované"_s));
    EXPECT_FALSE(second.lines[1].ticked);
    EXPECT_TRUE(second.lines[2].ticked);
    EXPECT_EQ(second.lines[2].code, u"2600"_s);
}

TEST_F(BankImport, MonthNumberingAndHandEnteredLines)
{
    // A line typed by hand on B2 with the same date, amount and partner is not imported twice.
    addRecord(j(), {{u"por_c", 3}, {u"datum", QDate(2026, 1, 9)}, {u"ucet", u"B2"}, {u"nazov2", u"FARSKÝ ÚRAD"},
                    {u"ucet_v", eur(3000)}});
    const Statement st = statement({entry(9, -3000, u"Farský úrad"_s, {}, u"X1"_s), entry(9, -3000, u"Farský úrad"_s, {}, u"X2"_s)});
    const ImportPlan plan = planImport(*y.s.year, u"B2"_s, st);
    EXPECT_FALSE(plan.lines[0].ticked);
    EXPECT_TRUE(plan.lines[0].note.contains(u"riadok 3"_s));
    EXPECT_TRUE(plan.lines[1].ticked);   // a second payment of the same kind is new
    const ImportOutcome r = applyImport(*y.s.year, plan, st);
    EXPECT_EQ(r.appended, 1);
    EXPECT_EQ(j().integer(3, u"cid"_s), 1);   // cd 2: the month
}

TEST_F(BankImport, RefusalsAppendNothing)
{
    Statement usd = statement({entry(5, 100, u"A"_s, {}, u"U1"_s)});
    usd.entries[0].currency = u"USD"_s;
    const ImportPlan p = planImport(*y.s.year, u"B1"_s, usd);
    EXPECT_TRUE(p.error.contains(u"USD"_s));
    EXPECT_FALSE(applyImport(*y.s.year, p, usd).error.isEmpty());

    // The second line fails (more than a journal column holds): the first is not appended either.
    const Statement big = statement({entry(5, 100, u"A"_s, {}, u"G1"_s), entry(6, 1'000'000'000'00, u"B"_s, {}, u"G2"_s)});
    const ImportOutcome r = applyImport(*y.s.year, planImport(*y.s.year, u"B1"_s, big), big);
    EXPECT_TRUE(r.error.contains(u"nič nepridalo"_s)) << r.error.toStdString();
    EXPECT_EQ(j().recordCount(), 2);
    EXPECT_TRUE(planImport(*y.s.year, u"B1"_s, big).lines[0].ticked);   // nor remembered as imported
}

} // namespace
} // namespace omra::bank
