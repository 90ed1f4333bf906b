#include "statements/financial_statements.h"
#include "store/open_year.h"
#include "store/year_tables.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

using namespace omra;
using namespace omra::statements;

namespace {

// Builds the fields the row rules use: typ gives the side, min the row and zdan the column, b when
// true and a when false. stl comes from the first two characters of the code, so 2100 reads the
// total of column 21.
CodeRow code(const QString &kod, const QString &typ, int min, bool zdan)
{
    CodeRow c;
    c.kod = kod;
    c.typ = typ;
    c.stl = kod.left(2);
    c.min = min;
    c.zdan = zdan;
    return c;
}

// Income columns 13 to 24 go to p[0] to p[11] and expense columns from 25 on to v[0] onwards;
// column 25 is v[0]. The index isn't checked, so the column must not be below 13.
void setColumn(totals::Totals &t, int column, Money m)
{
    (column <= 24 ? t.p[size_t(column - 13)] : t.v[size_t(column - 25)]) = m;
}

} // namespace

TEST(FinancialStatements, WorkedExampleOfTheIncomeAndExpenseRows)
{
    totals::Totals t;
    setColumn(t, 21, Money::fromUnits(500));
    setColumn(t, 22, Money::fromUnits(70));
    setColumn(t, 25, Money::fromUnits(40));
    const std::vector<CodeRow> codes = {code(u"2100"_s, u"P"_s, 2, true), code(u"2200"_s, u"P"_s, 12, false),
                                        code(u"2500"_s, u"V"_s, 19, false)};
    // Each total goes to the row and column its code names: 500 to row 2 b, 70 to row 12 a, 40 to
    // row 19 a. Row 26 is income less expenses per column: 70 - 40 = 30 in a and 500 - 0 = 500 in
    // b.
    const NamedValues v = incomeAndExpenses(t, codes);
    const std::pair<const char16_t *, int> expected[] = {
        {u"pvp2b", 500}, {u"pvp12a", 70}, {u"pvv19a", 40}, {u"pvp16a", 70}, {u"pvp16b", 500},
        {u"pvv25a", 40}, {u"pvv26a", 30}, {u"pvv26b", 500}, {u"pvp2a", 0}, {u"pvv25b", 0}, {u"pvp16c", 0},
    };
    for (const auto &[name, units] : expected)
        EXPECT_EQ(v.money(QString::fromUtf16(name)), Money::fromUnits(units)) << QString::fromUtf16(name).toStdString();
}

TEST(FinancialStatements, OnlyBaseRowsWithARowOfTheirSideFeedTheStatement)
{
    // Each column gets an amount of its own, so a code that should be skipped would betray itself
    // in the totals.
    totals::Totals t;
    setColumn(t, 13, Money::fromUnits(1));
    setColumn(t, 14, Money::fromUnits(10));
    setColumn(t, 15, Money::fromUnits(100));
    setColumn(t, 26, Money::fromUnits(1000));
    setColumn(t, 27, Money::fromUnits(20));
    setColumn(t, 28, Money::fromUnits(7));
    const std::vector<CodeRow> codes = {
        code(u"1300"_s, u"P"_s, 0, false),    // min 0: no row
        code(u"1401"_s, u"P"_s, 3, false),    // not a base row
        code(u"1500"_s, u"P"_s, 20, false),   // an income code on an expense row: nowhere
        code(u"2600"_s, u"V"_s, 27, true),    // row 27: outside every total
        code(u"2700"_s, u"V"_s, 5, false),    // an expense code on an income row: nowhere
        code(u"2800"_s, u"V"_s, 18, false),
        code(u"2801"_s, u"V"_s, 18, false),
        code(u"    "_s, u""_s, 75, false),    // the version record
    };
    const NamedValues v = incomeAndExpenses(t, codes);
    EXPECT_EQ(v.money(u"pvv27b"_s), Money::fromUnits(1000));
    // 2800 and 2801 name the same row and share column 28. Only the base code brings the total in;
    // counting both would give 14.
    EXPECT_EQ(v.money(u"pvv18a"_s), Money::fromUnits(7));
    EXPECT_EQ(v.money(u"pvp16a"_s), Money());
    EXPECT_EQ(v.money(u"pvp3a"_s), Money());
    EXPECT_EQ(v.money(u"pvp5a"_s), Money());
    EXPECT_EQ(v.money(u"pvv25a"_s), Money::fromUnits(7));
    EXPECT_EQ(v.money(u"pvv25b"_s), Money());
    // No income reaches a row, so the result is 0 - 7. The 1000 on row 27 shows there but takes no
    // part.
    EXPECT_EQ(v.money(u"pvv26a"_s), Money::fromUnits(-7));
    EXPECT_FALSE(v.contains(u"pvp20a"_s));
}

// Rows 6 and 9 hold cash and bank, which are computed from the sums; the other asset rows come
// from the records. Column a is this period and column b the previous one.
TEST(FinancialStatements, AssetsAndLiabilitiesOfBothPeriods)
{
    FinancialStatementsInputs in;
    in.sums.openingCash = Money::fromUnits(100);
    in.sums.openingBank = Money::fromUnits(1000);
    in.sums.pokl_p = Money::fromUnits(50);
    in.sums.pokl_v = Money::fromUnits(30);
    in.sums.ucet_p = Money::fromUnits(5);
    in.sums.ucet_v = Money::fromUnits(600);
    for (int i = 0; i < 10; ++i) {
        in.record.ma[size_t(i)] = Money::fromUnits(i + 1);        // m6a and m9a are never used
        in.record.mb[size_t(i)] = Money::fromUnits(10 * (i + 1));
    }
    in.record.za = {Money::fromUnits(40), Money::fromUnits(4), Money::fromUnits(3), Money::fromUnits(2)};
    in.record.zb = {Money::fromUnits(400), Money::fromUnits(40), Money::fromUnits(30), Money::fromUnits(20)};
    StatementRecord last;
    last.ma[0] = Money::fromUnits(7);
    // The value is absurdly large so that it would be obvious if it replaced the opening cash or
    // slipped into a total.
    last.ma[5] = Money::fromUnits(99999);   // last year's money row is not this year's opening cash
    last.za[0] = Money::fromUnits(9);
    last.za[3] = Money::fromUnits(1);
    // Last year's record is present from the start, yet the first pass must ignore it because mz_
    // isn't set.
    in.previous = last;
    in.record.g1a = Money::fromUnits(1000);
    in.record.g3a = Money::fromUnits(500);

    // The previous period as typed in.
    NamedValues v = financialStatements(in);
    // 100 + 50 - 30 = 120 for cash; the bank likewise gives 1000 + 5 - 600 = 405.
    EXPECT_EQ(v.money(u"mz06a"_s), Money::fromUnits(120));
    EXPECT_EQ(v.money(u"mz06b"_s), Money::fromUnits(100));
    EXPECT_EQ(v.money(u"mz09a"_s), Money::fromUnits(405));
    EXPECT_EQ(v.money(u"mz09b"_s), Money::fromUnits(1000));
    EXPECT_EQ(v.money(u"mz01b"_s), Money::fromUnits(10));
    // The sum is 565, with 120 and 405 in place of the typed 6 and 9.
    EXPECT_EQ(v.money(u"mz11a"_s), Money::fromUnits(1 + 2 + 3 + 4 + 5 + 120 + 7 + 8 + 405 + 10));
    EXPECT_EQ(v.money(u"mz11b"_s), Money::fromUnits(10 + 20 + 30 + 40 + 50 + 100 + 70 + 80 + 1000 + 100));
    EXPECT_EQ(v.money(u"mz16a"_s), Money::fromUnits(42));   // rows 12 and 15: 13 and 14 are parts of 12
    EXPECT_EQ(v.money(u"mz16b"_s), Money::fromUnits(420));
    EXPECT_EQ(v.money(u"mz17a"_s), Money::fromUnits(565 - 42));
    // This total takes the ten typed values as they are, 1 to 10, including the 6 and 9 that the
    // printed rows replace.
    EXPECT_EQ(v.money(u"m11a"_s), Money::fromUnits(55));    // the screen's total of the typed rows
    EXPECT_EQ(v.money(u"z6b"_s), Money::fromUnits(550 - 420));
    // 1000 less 500, the loan balance at the start of the year.
    EXPECT_EQ(v.money(u"d5a"_s), Money::fromUnits(500));

    // "z min. roka": the previous period is last year's record, but money and bank stay the
    // opening balances.
    in.record.mz_ = true;
    // With mz_ set, the typed column b no longer counts: row 1 turns from 10 to 7, and row 2 is
    // zero because last year's record has nothing there.
    v = financialStatements(in);
    EXPECT_EQ(v.money(u"mz01b"_s), Money::fromUnits(7));
    EXPECT_EQ(v.money(u"mz02b"_s), Money());
    EXPECT_EQ(v.money(u"mz06b"_s), Money::fromUnits(100));
    EXPECT_EQ(v.money(u"mz09b"_s), Money::fromUnits(1000));
    EXPECT_EQ(v.money(u"mz12b"_s), Money::fromUnits(9));
    EXPECT_EQ(v.money(u"mz16b"_s), Money::fromUnits(10));
    // Assets of 7 + 100 + 1000 less liabilities of 9 + 1 give 1097.
    EXPECT_EQ(v.money(u"mz17b"_s), Money::fromUnits(7 + 100 + 1000 - 10));
    // Last year's own money value can still be read under this name, though row 6 doesn't use it.
    EXPECT_EQ(v.money(u"m6c"_s), Money::fromUnits(99999));
}

TEST(FinancialStatements, TitlePageFromTheIdentificationRecord)
{
    settings::IdentificationRecord id;
    id.ico = 123456;
    id.nazov1 = u"Rímskokatolícka cirkev"_s;
    id.naz1 = u"typed"_s;
    id.naz1_ = true;
    id.naz2 = u"Farnosť Žilina"_s;
    id.adresa2 = u"010 01 Žilina"_s;
    id.psc_ = true;
    id.obec = u"Žilina - typed"_s;
    const NamedValues v = titleValues(id, QDate(2026, 3, 5));
    EXPECT_EQ(v.text(u"t2"_s), u"00123456"_s);   // an IČO has eight digits, no blanks
    EXPECT_EQ(v.text(u"t21"_s), QString());   // no tax number
    EXPECT_EQ(v.text(u"t22"_s), u"94910"_s);
    EXPECT_EQ(v.text(u"t3"_s), u"Rímskokatolícka cirkev"_s);
    EXPECT_EQ(v.text(u"t4"_s), u"Farnosť Žilina"_s);
    EXPECT_EQ(v.text(u"t8a"_s), u"01001"_s);
    EXPECT_EQ(v.text(u"t8b"_s), u"Žilina - typed"_s);
    EXPECT_EQ(v.date(u"tdat2"_s), QDate(2026, 3, 5));
}

// With mz_ set the computation needs a record for 2025. When there is none it adds an empty one,
// so a call that looks like pure reading can change the table.
TEST(FinancialStatements, WithoutLastYearsRecordTheAidAddsAnEmptyOne)
{
    omra::testing::ProgramFixture f(2026);
    auto year = store::OpenYear::open(store::ProgramFolder(f.root()), 2026);
    dbf::Table &vykaz = year->vykaz();
    const int r = vykaz.appendBlank();
    vykaz.setInteger(r, u"rok"_s, 2026);
    vykaz.setLogical(r, u"mz_"_s, true);
    vykaz.setMoney(r, u"m1b"_s, Money::fromUnits(5));
    vykaz.commit(r);
    // The check after the run would prove nothing if the record were already there.
    ASSERT_LT(store::findYearRecord(vykaz, 2025), 0);
    const NamedValues v = financialStatementsOfYear(*year, QDate(2026, 3, 5));
    // The empty record supplies the previous period, so the typed 5 isn't used.
    EXPECT_EQ(v.money(u"mz01b"_s), Money());
    EXPECT_GE(store::findYearRecord(vykaz, 2025), 0);
    const int before = vykaz.recordCount();
    // Only the effect on the table matters here: the second run has to find the record that the
    // first one added.
    financialStatementsOfYear(*year, QDate(2026, 3, 5));
    EXPECT_EQ(vykaz.recordCount(), before);   // added once
}
