// The charts' figures against the computations they come from, and the fund goals: their
// table, what a goal refuses, and what it gathers across years.
#include "charts/chart_data.h"
#include "charts/goals.h"
#include "charts/goals_setup.h"

#include "support/journal_builder.h"
#include "totals/totals.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::charts {
namespace {

using testing::addRecord;
using testing::eur;

struct Charts : ::testing::Test
{
    testing::YearSession y;
    void line(QDate d, const char16_t *ucet, const char16_t *code, const char16_t *pair, const char16_t *column, int64_t cents)
    {
        addRecord(y.journal(), {{u"datum", d}, {u"ucet", ucet}, {u"stlp", code}, {pair, eur(cents)}, {column, eur(cents)}});
    }
    void SetUp() override
    {
        y.addRegister(u"B", 100000, 1, u"Účet");
        y.addRegister(u"P", 5000, 2, u"Pokladňa");
        line(QDate(2026, 1, 10), u"P", u"1410", u"pokl_p", u"p14", 2000);
        line(QDate(2026, 1, 31), u"B", u"2510", u"ucet_v", u"v25", 30000);
        // Nothing in February; March has a receipt in the bank and a payment from the cash.
        line(QDate(2026, 3, 1), u"B", u"1320", u"ucet_p", u"p13", 7000);
        line(QDate(2026, 3, 5), u"P", u"2510", u"pokl_v", u"v25", 1500);
        line(QDate(2026, 12, 31), u"P", u"1420", u"pokl_p", u"p14", 400);
    }
};

TEST_F(Charts, MonthsAndBalancesAreTheTotalsAtEachMonthsEnd)
{
    EXPECT_EQ(monthBounds(*y.s.year), (std::vector<int>{1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4}));

    const NamedValues m = chartValues(monthlyChart(*y.s.year));
    const struct { const char16_t *name; int64_t cents; } months[] = {
        {u"prijmy_01", 2000}, {u"vydavky_01", 30000}, {u"prijmy_02", 0}, {u"vydavky_02", 0},
        {u"prijmy_03", 7000}, {u"vydavky_03", 1500}, {u"prijmy_12", 400}, {u"vydavky_12", 0},
    };
    for (const auto &c : months)
        EXPECT_EQ(m.money(QString::fromUtf16(c.name)), eur(c.cents)) << QString::fromUtf16(c.name).toStdString();

    // The twelve months add up to the totals of the whole journal.
    const totals::Totals all = totals::computeTotals(y.journal(), y.registers(), y.journal().recordCount() - 1);
    Money in, out;
    for (int i = 1; i <= 12; ++i) {
        in += m.money(u"prijmy_%1"_s.arg(i, 2, 10, QChar(u'0')));
        out += m.money(u"vydavky_%1"_s.arg(i, 2, 10, QChar(u'0')));
    }
    EXPECT_EQ(in, all.leftReceipts());
    EXPECT_EQ(out, all.leftPayments());

    const NamedValues b = chartValues(balancesChart(*y.s.year));
    EXPECT_EQ(b.money(u"B_00"_s), eur(100000));
    EXPECT_EQ(b.money(u"B_01"_s), eur(70000));
    EXPECT_EQ(b.money(u"B_02"_s), eur(70000));
    EXPECT_EQ(b.money(u"B_03"_s), eur(77000));
    EXPECT_EQ(b.money(u"P_03"_s), eur(5500));
    for (const totals::BalanceRow &row : totals::registerTotals(y.journal(), y.registers(), y.journal().recordCount() - 1))
        EXPECT_EQ(b.money(row.naz.trimmed() + u"_12"_s), row.kon_zost);
}

TEST_F(Charts, GoalsAreCheckedStoredAndGatheredAcrossYears)
{
    const struct { Goal goal; bool ok; } cases[] = {
        {{u"Strecha"_s, eur(100000), {u"1410"_s}, 2025}, true},
        {{u"  "_s, eur(100000), {u"1410"_s}, 2025}, false},          // no name
        {{u"Strecha"_s, Money(), {u"1410"_s}, 2025}, false},         // no target
        {{u"Strecha"_s, eur(100000), {}, 2025}, false},               // no code
        {{u"Strecha"_s, eur(100000), {u"14100"_s}, 2025}, false},    // a code too long
        {{u"Strecha"_s, eur(100000), {u"1410"_s}, 2027}, false},     // starts after the open year
        {{QString(41, u'x'), eur(100000), {u"1410"_s}, 2025}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(goalProblem(c.goal, 2026).isEmpty(), c.ok) << c.goal.name.toStdString();

    EXPECT_EQ(parseCodes(u" 1410, 1420;1430 "_s), (QStringList{u"1410"_s, u"1420"_s, u"1430"_s}));

    // 2025 gathered 50,00 on 1410; 2024 is not there.
    const store::ProgramFolder &folder = y.s.folder;
    dbf::Table::createFrom(y.journal().path(), folder.journalPath(2025), false);
    {
        auto j = dbf::Table::open(folder.journalPath(2025));
        addRecord(*j, {{u"datum", QDate(2025, 5, 1)}, {u"ucet", u"P"}, {u"stlp", u"1410"}, {u"pokl_p", eur(5000)}, {u"p14", eur(5000)}});
        addRecord(*j, {{u"datum", QDate(2025, 5, 2)}, {u"ucet", u"P"}, {u"stlp", u"1420"}, {u"pokl_p", eur(9000)}, {u"p14", eur(9000)}});
    }
    addGoal(folder, {u"Strecha"_s, eur(10000), {u"1410"_s}, 2024});
    addGoal(folder, {u"Organ"_s, eur(1000), {u"1420"_s}, 2025});
    addGoal(folder, {u"Zvon"_s, eur(1000), {u"1430"_s}, 2026});
    addGoal(folder, {u"Fara"_s, eur(1000), {u"1430"_s}, 2020});
    deleteGoal(folder, 2);
    // The years without a journal are named in runs.
    EXPECT_EQ(goalLine(goalProgress(*y.s.year, readGoals(folder).at(2))),
              u"Fara: vyzbierané 0,00 z 10,00, chýba 10,00 (bez rokov 2020–2024)"_s);
    deleteGoal(folder, 2);
    replaceGoal(folder, 1, {u"Organ"_s, eur(1000), {u"1420"_s, u"1410"_s}, 2026});
    const QList<Goal> goals = readGoals(folder);
    ASSERT_EQ(goals.size(), 2);
    EXPECT_EQ(goals[1].codes, (QStringList{u"1420"_s, u"1410"_s}));
    EXPECT_EQ(goals[1].fromYear, 2026);

    const QList<GoalProgress> p = goalsProgress(*y.s.year);
    EXPECT_EQ(p[0].collected, eur(5000 + 2000));   // 2025 and this year's January
    EXPECT_EQ(p[0].missing(), eur(3000));
    EXPECT_EQ(p[0].unreadYears, QStringList{u"2024"_s});
    EXPECT_EQ(p[1].collected, eur(2400));          // this year only, both codes
    EXPECT_EQ(p[1].missing(), Money());            // reached: nothing is missing
    EXPECT_EQ(goalLine(p[0]), u"Strecha: vyzbierané 70,00 z 100,00, chýba 30,00 (bez rokov 2024)"_s);
    const NamedValues v = chartValues(goalsChart(*y.s.year));
    EXPECT_EQ(v.money(u"chyba_1"_s), eur(3000));
    EXPECT_EQ(v.money(u"ciel_2"_s), eur(1000));
}

TEST_F(Charts, TheGoalsScreenStoresWholeGoalsAndRefusesTheRest)
{
    const auto table = openGoalsTable(y.s.folder);
    {
        GoalsSetup g(*table, 2026, y.ui);
        g.add();
        EXPECT_EQ(g.cellText(g.currentRow(), 3), u"2026"_s);   // a new goal starts in the open year
        ASSERT_TRUE(g.setCell(g.currentRow(), 0, u"Organ"_s));
        ASSERT_TRUE(g.setCell(g.currentRow(), 1, u"1500,00"_s));
        ASSERT_TRUE(g.setCell(g.currentRow(), 2, u"1410, 1420"_s));
        g.add();   // stores the organ; the new row has no name
        ASSERT_TRUE(g.setCell(g.currentRow(), 1, u"10,00"_s));
        ASSERT_TRUE(g.setCell(g.currentRow(), 2, u"1430"_s));
        y.ui.answer(ui::Answer::Yes);   // store the edits of the row
        EXPECT_EQ(g.ok(), settings::Outcome::Close);
    }
    const QList<Goal> goals = readGoals(y.s.folder);
    ASSERT_EQ(goals.size(), 1);   // the goal without a name is not stored
    EXPECT_EQ(goals[0].name, u"Organ"_s);
    EXPECT_EQ(goals[0].target, eur(150000));
    EXPECT_EQ(goals[0].codes, (QStringList{u"1410"_s, u"1420"_s}));
    const QString shown = y.ui.texts().join(u'\n');
    EXPECT_TRUE(shown.contains(u"Cieľ musí mať názov."_s)) << shown.toStdString();
    EXPECT_TRUE(y.ui.unexpected().isEmpty());
}

} // namespace
} // namespace omra::charts
