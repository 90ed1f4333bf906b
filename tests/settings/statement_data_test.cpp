// The statement data of a year: the derived figures of the screen (row D5, the previous year's
// column and the totals of assets and liabilities), the previous year's record added when
// missing, what confirming an entry stores, and the save question of the OK button.
#include "settings/statement_data.h"

#include "statements/annual_statement.h"
#include "statements/year_inputs.h"
#include "support/program_fixture.h"

using namespace omra;
using namespace omra::testing;
using settings::StatementDataEditor;

namespace {

Money eur(int64_t units) { return Money::fromUnits(units); }

struct StatementTable
{
    ProgramFixture fx{0};
    std::unique_ptr<Table> vykaz;
    ui::ScriptedUi ui;

    StatementTable()
    {
        QDir(fx.root()).mkpath(u"DBF"_s);
        Table::createFrom(fx.path(u"dbf0/vykaz.db0"_s), fx.root() + u"/DBF/vykaz.dbf"_s, false);
        vykaz = Table::open(fx.root() + u"/DBF/vykaz.dbf"_s);
    }
    int add(int year, std::initializer_list<std::pair<const char16_t *, int64_t>> amounts = {})
    {
        const int r = vykaz->appendBlank();
        vykaz->setInteger(r, u"rok"_s, year);
        for (const auto &[f, units] : amounts)
            vykaz->setMoney(r, QString::fromUtf16(f), eur(units));
        vykaz->commit(r);
        return r;
    }
    int recordsOf(int year) const
    {
        int n = 0;
        for (int r = 0; r < vykaz->recordCount(); ++r)
            n += vykaz->integer(r, u"rok"_s) == year;
        return n;
    }
    // The stored record as another reader sees it.
    statements::StatementRecord stored(int year) const
    {
        auto t = Table::open(fx.root() + u"/DBF/vykaz.dbf"_s, Table::Mode::ReadOnly);
        return statements::readStatementRecord(*t, year).value_or(statements::StatementRecord{});
    }
};

} // namespace

TEST(StatementData, PreviousYearWithoutRecordGetsAnEmptyOne)
{
    StatementTable t;
    t.add(2026, {{u"m1a", 5}, {u"g1a", 100}});
    StatementDataEditor e(*t.vykaz, 2026, Money(), t.ui);
    EXPECT_EQ(t.recordsOf(2025), 1);
    for (int row = 1; row <= settings::kAssetRows; ++row)
        EXPECT_TRUE(e.assetCell(row, 'c').isZero()) << row;
    EXPECT_EQ(e.assetCell(1, 'a'), eur(5));
    EXPECT_EQ(e.assetCell(11, 'a'), eur(5));
    EXPECT_FALSE(e.hasPendingEdits());
    e.close();   // nothing to ask
    EXPECT_TRUE(t.ui.shown().isEmpty());
    // Another opening finds it and adds no second one.
    StatementDataEditor again(*t.vykaz, 2026, Money(), t.ui);
    EXPECT_EQ(t.recordsOf(2025), 1);
}

TEST(StatementData, LoanBalancesRecomputeRowD5BeforeTheRecordIsStored)
{
    StatementTable t;
    t.add(2026, {{u"g1a", 1000}, {u"g2a", 200}, {u"g3a", 300}});
    StatementDataEditor e(*t.vykaz, 2026, Money(), t.ui);
    EXPECT_EQ(e.d5Start(), eur(900));
    e.setAmount(u"g3a"_s, eur(1500));
    EXPECT_EQ(e.d5Start(), eur(-300));
    EXPECT_TRUE(e.hasPendingEdits());
    EXPECT_EQ(t.stored(2026).g3a, eur(300));
}

TEST(StatementData, AssetsTabTakesLastYearsColumnAndStoresTheRecord)
{
    StatementTable t;
    t.add(2025, {{u"m1a", 10}, {u"m2a", 20}, {u"m6a", 6}, {u"m9a", 9}, {u"m10a", 100},
                 {u"z1a", 50}, {u"z2a", 30}, {u"z3a", 15}, {u"z4a", 7}, {u"m1b", 999}});
    t.add(2026, {{u"m1a", 1}, {u"m1b", 2}, {u"z1a", 3}, {u"z1b", 4}, {u"z2a", 2}, {u"z4a", 5}, {u"z4b", 6}});
    StatementDataEditor e(*t.vykaz, 2026, Money(), t.ui);
    EXPECT_EQ(e.assetCell(1, 'c'), eur(10));
    EXPECT_EQ(e.assetCell(6, 'c'), eur(6));
    EXPECT_EQ(e.assetCell(9, 'c'), eur(9));
    EXPECT_EQ(e.assetCell(11, 'c'), eur(10 + 20 + 6 + 9 + 100));
    EXPECT_EQ(e.assetCell(13, 'c'), eur(30));
    // Rows 13 and 14 are parts of row 12: the total is row 12 plus row 15.
    EXPECT_EQ(e.assetCell(16, 'a'), eur(3 + 5));
    EXPECT_EQ(e.assetCell(16, 'b'), eur(4 + 6));
    EXPECT_EQ(e.assetCell(16, 'c'), eur(50 + 7));
    EXPECT_EQ(e.assetCell(17, 'c'), eur(145 - 57));

    // A typed loan balance waits; an entry on the assets tab stores it with the entry.
    e.setAmount(u"g1a"_s, eur(77));
    EXPECT_FALSE(e.setText(u"k1x"_s, u"Strecha\tkostola"_s));   // a control character is refused
    EXPECT_TRUE(e.setText(u"k1x"_s, u"Strecha kostola"_s));
    e.setAmount(u"m2a"_s, eur(-40));
    EXPECT_FALSE(e.hasPendingEdits());
    EXPECT_EQ(t.stored(2026).g1a, eur(77));
    EXPECT_EQ(t.stored(2026).kx[0], u"Strecha kostola"_s);
    EXPECT_EQ(e.assetCell(11, 'a'), eur(1 - 40));
    e.setAmount(u"z3a"_s, eur(1000));
    EXPECT_EQ(e.assetCell(16, 'a'), eur(3 + 5));
}

// Each store of the record hands its changed fields to the year's history; a discarded edit none.
TEST(StatementData, StoredChangesGoToTheHistoryWithTheirFieldsBeforeAndAfter)
{
    StatementTable t;
    t.add(2025);
    t.add(2026, {{u"g1a", 10}});
    StatementDataEditor e(*t.vykaz, 2026, Money(), t.ui);
    QStringList recorded;
    e.setHistory([&](const QList<store::ChangeEntry> &entries, const QString &, const std::function<void()> &commit) {
        for (const store::ChangeEntry &c : entries)
            recorded << c.action + u" | "_s + c.table + u" | "_s + c.before + u" -> "_s + c.after;
        commit();
    });
    e.setAmount(u"g1a"_s, eur(77));
    e.setAmount(u"m2a"_s, eur(40));   // an assets entry stores the record
    e.setAmount(u"l1"_s, eur(5));
    t.ui.answer(ui::Answer::No);
    e.close();
    e.setAmount(u"l1"_s, eur(6));
    t.ui.answer(ui::Answer::Yes);
    e.close();
    EXPECT_EQ(recorded, (QStringList{u"zmena údajov pre výkazy | vykaz | m2a: ; g1a: 10.00 -> m2a: 40.00; g1a: 77.00"_s,
                                     u"zmena údajov pre výkazy | vykaz | l1:  -> l1: 6.00"_s}))
        << recorded.join(u'\n').toStdString();
    EXPECT_EQ(t.stored(2026).g1a, eur(77));
}

TEST(StatementData, SaveQuestionAndTheStatedTax)
{
    struct Case { ui::Answer answer; bool stored; };
    for (const Case c : {Case{ui::Answer::Yes, true}, Case{ui::Answer::No, false}}) {
        StatementTable t;
        t.add(2026, {{u"l1", 250}});
        StatementDataEditor e(*t.vykaz, 2026, eur(1234), t.ui);
        EXPECT_EQ(e.statedTax(), eur(1234));
        // "iná:" ticked with a zero amount: the statement states no tax.
        e.setLogical(u"l1_"_s, true);
        e.setAmount(u"l1"_s, Money());
        EXPECT_EQ(e.statedTax(), Money());
        EXPECT_EQ(e.computedTax(), eur(1234));
        t.ui.answer(c.answer);
        e.close();
        ASSERT_EQ(t.ui.shown().size(), 1);
        EXPECT_EQ(t.ui.shown()[0].message.text, u"CHCETE ULOŽIŤ ZMENY?"_s);
        EXPECT_EQ(t.ui.shown()[0].message.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(t.ui.shown()[0].message.icon, ui::Icon::Question);
        EXPECT_EQ(t.ui.shown()[0].message.defaultButton, 1);
        EXPECT_FALSE(e.hasPendingEdits());

        const statements::StatementRecord r = t.stored(2026);
        EXPECT_EQ(r.l1_, c.stored);
        statements::AnnualStatementInputs in;
        in.record = r;
        in.computedTax = eur(1234);
        EXPECT_EQ(statements::annualStatement(in).rl1, c.stored ? Money() : eur(1234));
    }
}
