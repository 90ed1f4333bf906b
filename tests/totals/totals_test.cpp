/*
 * Checks how journal lines are summed up to a bound, which is the index of the last row that
 * counts, with -1 for none. computeTotals adds the journal column by column, while registerTotals
 * groups the lines by register; both start from the opening balances in the register table.
 * Amounts are entered in cents and compared exactly, together with the markers for unequal sides
 * and the window titles. The last test covers the commands around this: the start commands raise
 * the flags and note the current line, and finishTotals clears qq and goes back to that line.
 */
#include "totals/totals.h"
#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;
using omra::totals::computeTotals;
using omra::totals::registerTotals;

namespace {

class TotalsTest : public ::testing::Test
{
protected:
    YearSession ys;
    // Refers into ys, which therefore has to be declared first.
    dbf::Table &j = ys.journal();
};

TEST_F(TotalsTest, SumsEveryColumnAndDerivesBalancesAndSides)
{
    ys.addRegister(u"P", 10000);
    ys.addRegister(u"P1", 500);
    ys.addRegister(u"B", 200000);
    ys.addRegister(u"X", 99900);   // neither cash nor bank
    addRecord(j, {{u"ucet", u"P"}, {u"pokl_p", eur(12345)}, {u"p14", eur(12345)}});
    addRecord(j, {{u"ucet", u"B"}, {u"ucet_v", eur(3001)}, {u"v43", eur(3001)}});
    // A cash receipt routed to column 12: the cash balance and the left side rise, the income
    // total does not, and the sides stay equal.
    addRecord(j, {{u"ucet", u"P1"}, {u"pokl_p", eur(700)}, {u"prieb_p", eur(700)}});
    // The line names bank register B but also pays 0.99 in cash. The totals go by column and not
    // by register, so this lowers the cash balance.
    addRecord(j, {{u"ucet", u"B"}, {u"ucet_p", eur(1)}, {u"p24", eur(1)}, {u"pokl_v", eur(99)}, {u"prieb_v", eur(99)}});

    const auto t = computeTotals(j, ys.registers(), j.recordCount() - 1);
    // 100.00 of P and 5.00 of P1; the 999.00 of X appear in neither opening sum.
    EXPECT_EQ(t.openingCash, eur(10500));
    EXPECT_EQ(t.openingBank, eur(200000));
    EXPECT_EQ(t.pokl_p, eur(13045));
    EXPECT_EQ(t.pokl_v, eur(99));
    EXPECT_EQ(t.ucet_p, eur(1));
    EXPECT_EQ(t.ucet_v, eur(3001));
    EXPECT_EQ(t.prieb_p, eur(700));
    EXPECT_EQ(t.prieb_v, eur(99));
    // The arrays start at columns 13 and 25: p14 is p[14 - 13], p24 is p[24 - 13] and v43 is v[43
    // - 25].
    EXPECT_EQ(t.p[1], eur(12345));   // p14
    EXPECT_EQ(t.p[11], eur(1));      // p24
    EXPECT_EQ(t.v[18], eur(3001));   // v43
    // 105.00 + 130.45 - 0.99 = 234.46 in cash, and 2000.00 + 0.01 - 30.01 = 1970.00 in the bank.
    EXPECT_EQ(t.closingCash(), eur(10500 + 13045 - 99));
    EXPECT_EQ(t.closingBank(), eur(200000 + 1 - 3001));
    EXPECT_EQ(t.totalBalance(), t.closingCash() + t.closingBank());
    // Only the p columns count as income: 123.45 + 0.01. The 7.00 in prieb_p stays out.
    EXPECT_EQ(t.income(), eur(12346));
    EXPECT_EQ(t.expense(), eur(3001));
    // The left side is cash plus bank, 130.45 + 0.01; the right side is income plus prieb_p,
    // 123.46 + 7.00. Both give 130.46. For payments, 0.99 + 30.01 and 30.01 + 0.99 give 31.00.
    EXPECT_EQ(t.leftReceipts(), eur(13046));
    EXPECT_EQ(t.rightReceipts(), eur(13046));
    EXPECT_EQ(t.leftPayments(), eur(3100));
    EXPECT_EQ(t.rightPayments(), eur(3100));
    EXPECT_EQ(t.receiptMarker(), u" "_s);
    EXPECT_EQ(t.paymentMarker(), u" "_s);
}

TEST_F(TotalsTest, MarkerOnlyWhenTheSidesDifferUpToTheBound)
{
    addRecord(j, {{u"pokl_p", eur(10000)}, {u"p14", eur(10000)}});
    addRecord(j, {{u"pokl_v", eur(3000)}, {u"v25", eur(2999)}});   // payments one cent apart
    addRecord(j, {{u"pokl_p", eur(500)}, {u"p15", eur(400)}});     // receipts apart

    struct Case { int bound; const char16_t *receipt, *payment; };
    // Bound 0 sees only the balanced first line. Bound 1 adds payments of 30.00 against 29.99.
    // Bound 2 also brings receipts to 105.00 against 104.00, and the payment marker stays.
    for (const Case c : {Case{0, u" ", u" "}, Case{1, u" ", u"#"}, Case{2, u"#", u"#"}}) {
        const auto t = computeTotals(j, ys.registers(), c.bound);
        EXPECT_EQ(t.receiptMarker(), QString::fromUtf16(c.receipt)) << c.bound;
        EXPECT_EQ(t.paymentMarker(), QString::fromUtf16(c.payment)) << c.bound;
    }
}

TEST_F(TotalsTest, ManySmallAmountsSumExactly)
{
    // 0.10 a thousand times against 100.00 in one line: equal only when summed exactly.
    for (int i = 0; i < 1000; ++i)
        addRecord(j, {{u"pokl_p", eur(10)}});
    addRecord(j, {{u"p13", eur(10000)}});
    const auto t = computeTotals(j, ys.registers(), j.recordCount() - 1);
    EXPECT_EQ(t.pokl_p, eur(10000));
    EXPECT_EQ(t.receiptMarker(), u" "_s);
}

TEST_F(TotalsTest, EmptyJournalGivesOpeningBalancesOnly)
{
    ys.addRegister(u"P", 4200);
    // With the bound at -1 no line is read, so the closing balance is the opening one.
    const auto t = computeTotals(j, ys.registers(), -1);
    EXPECT_EQ(t.closingCash(), eur(4200));
    EXPECT_EQ(t.income(), Money());
    EXPECT_EQ(t.receiptMarker(), u" "_s);
    const auto xc = registerTotals(j, ys.registers(), -1);
    ASSERT_EQ(xc.size(), 1u);
    EXPECT_EQ(xc[0].kon_zost, eur(4200));
    totals::Noted noted = totals::noteCurrentLine(ys.s);
    EXPECT_EQ(noted.porC, 0);
    EXPECT_FALSE(noted.isLast);   // so the title carries "(po por. č. 0)"
}

TEST_F(TotalsTest, Titles)
{
    EXPECT_EQ(totals::totalsTitle(true, 7), u"Súčty jednotlivých stĺpcov a kontrola"_s);
    // When the line is not the last one, its number is appended after a fixed run of spaces; for
    // the last line the number passed in is ignored.
    EXPECT_EQ(totals::totalsTitle(false, 7),
              u"Súčty jednotlivých stĺpcov a kontrola"_s + QString(78, u' ') + u"(po por. č. 7)"_s);
    EXPECT_EQ(totals::balancesTitle(true, 7), u"Aktuálne zostatky v pokladniach a na účtoch"_s);
    // Here the opening word changes too: "Aktuálne" is used only for the last line.
    EXPECT_EQ(totals::balancesTitle(false, 0),
              u"Zostatky v pokladniach a na účtoch"_s + QString(44, u' ') + u"(po por. č. 0)"_s);
}

TEST_F(TotalsTest, RegisterTotalsUpToTheBound)
{
    ys.addRegister(u"P", 10000, 1, u"Pokladňa");
    ys.addRegister(u"B", 0, 2, u"Účet");
    ys.addRegister(u"P1", 0);
    addRecord(j, {{u"ucet", u"P"}, {u"pokl_p", eur(5000)}, {u"p14", eur(5000)}});
    addRecord(j, {{u"ucet", u"P"}, {u"pokl_v", eur(8000)}, {u"v25", eur(8000)}});
    // A bank line whose amount stands in the cash pair counts for its bank register here.
    addRecord(j, {{u"ucet", u"B"}, {u"pokl_p", eur(123)}, {u"p13", eur(123)}});
    addRecord(j, {{u"ucet", u""}, {u"pokl_p", eur(1)}, {u"p13", eur(1)}});      // no register
    addRecord(j, {{u"ucet", u"B9"}, {u"ucet_p", eur(1)}, {u"p13", eur(1)}});    // unknown register
    addRecord(j, {{u"ucet", u"B"}, {u"ucet_v", eur(23)}, {u"v26", eur(23)}});

    const auto all = registerTotals(j, ys.registers(), j.recordCount() - 1);
    // One entry for each register row. The blank and the unknown register code add no entry of
    // their own.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].naz, u"B"_s);   // register-code order
    EXPECT_EQ(all[1].naz, u"P"_s);
    EXPECT_EQ(all[2].naz, u"P1"_s);
    // 1.23 received - 0.23 paid = 1.00, with an opening balance of zero.
    EXPECT_EQ(all[0].prijem, eur(123));
    EXPECT_EQ(all[0].vydaj, eur(23));
    EXPECT_EQ(all[0].kon_zost, eur(100));
    EXPECT_EQ(all[0].nazov, u"Účet"_s);
    EXPECT_EQ(all[0].cd, 2);
    // 100.00 + 50.00 - 80.00 = 70.00.
    EXPECT_EQ(all[1].kon_zost, eur(7000));
    // A register without lines is still listed, with zero sums.
    EXPECT_EQ(all[2].prijem, Money());

    // Bound before all of P's lines, then between them.
    EXPECT_EQ(registerTotals(j, ys.registers(), -1)[1].kon_zost, eur(10000));
    // The first line alone gives 100.00 + 50.00. Index 1 is still P, since the bound limits the
    // lines and not the registers.
    EXPECT_EQ(registerTotals(j, ys.registers(), 0)[1].kon_zost, eur(15000));
    // The same bank line counts as cash in the totals screen.
    const auto t = computeTotals(j, ys.registers(), j.recordCount() - 1);
    // The line without a register counts here too: 50.00 + 1.23 + 0.01 = 51.24.
    EXPECT_EQ(t.pokl_p, eur(5000 + 123 + 1));
}

TEST_F(TotalsTest, DeletedRegisterRowsCountNowhere)
{
    ys.addRegister(u"P", 100);
    ys.addRegister(u"P1", 900);
    // The row is marked but not packed, so it is still in the table and both functions have to
    // skip it themselves.
    ys.registers().markDeleted(1);
    const auto xc = registerTotals(j, ys.registers(), -1);
    ASSERT_EQ(xc.size(), 1u);
    EXPECT_EQ(xc[0].naz, u"P"_s);
    EXPECT_EQ(computeTotals(j, ys.registers(), -1).openingCash, eur(100));
}

TEST_F(TotalsTest, CommandsSetAndClearTheFlagsAndReturnToTheLine)
{
    addRecord(j, {{u"por_c", 7}});
    addRecord(j, {{u"por_c", 8}});
    ys.s.year->setCurrent(0);
    totals::Noted noted;
    totals::startTotals(ys.s, noted);
    EXPECT_TRUE(ys.s.state.q);
    EXPECT_TRUE(ys.s.state.qq);
    EXPECT_EQ(noted.porC, 7);
    EXPECT_FALSE(noted.isLast);
    // Moves away from the noted line, so that the return to row 0 below is the work of
    // finishTotals.
    ys.s.year->setCurrent(1);
    totals::finishTotals(ys.s, noted);
    EXPECT_FALSE(ys.s.state.qq);
    EXPECT_TRUE(ys.s.state.q);   // until the journal screen takes the focus again
    EXPECT_EQ(ys.s.year->current(), 0);

    // Clears the flags left over from above, so those checked next were set by startBalances.
    ys.s.state = {};
    ys.s.year->goLast();
    const auto xc = totals::startBalances(ys.s, noted);
    EXPECT_TRUE(ys.s.state.q && ys.s.state.qq);
    EXPECT_TRUE(noted.isLast);
}

} // namespace
