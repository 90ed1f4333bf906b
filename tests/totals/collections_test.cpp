// What the collections still have to send on: the pairs of codes 14NN and 37NN, the amounts
// of their columns, the last days, those with money left first, the general codes' lines, and
// what the years before left to send.
#include "totals/collections.h"

#include "session/named_values.h"
#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals {
namespace {

using testing::addRecord;
using testing::eur;

// Swaps the year's own 14NN and 37NN codes for a known set, then enters five journal lines. That
// leaves 1410 with 150.00 collected and 100.00 sent, 1420 settled at 30.00, and 3730 without a
// collecting code or any line.
struct Collections : ::testing::Test
{
    testing::YearSession y;
    void SetUp() override
    {
        dbf::Table &nast = y.s.year->nast();
        for (int r = 0; r < nast.recordCount(); ++r)
            if (nast.text(r, u"kod"_s).startsWith(u"14"_s) || nast.text(r, u"kod"_s).startsWith(u"37"_s))
                nast.markDeleted(r);
        // Packing waits until the loop is done, since removing rows inside it would shift the row
        // numbers still to be visited.
        nast.pack();
        // The rows are not in code order, so the order of the result cannot come from the order of
        // entry.
        const struct { const char16_t *kod, *stl, *typ, *nazov; } codes[] = {
            {u"1400", u"14", u"P", u"Zbierky"},           {u"1410", u"14", u"P", u"Zbierka na misie"},
            {u"3710", u"37", u"V", u"Odoslaná zbierka na misie"}, {u"1420", u"14", u"P", u"Zbierka na charitu"},
            {u"3720", u"37", u"V", u"Odoslaná charita"},   {u"3730", u"37", u"V", u"Odoslané bez príjmu"},
            {u"3700", u"37", u"V", u"Odoslané"},
        };
        for (const auto &c : codes)
            addRecord(nast, {{u"kod", c.kod}, {u"stl", c.stl}, {u"typ", c.typ}, {u"nazov", c.nazov}});
        // The code rows were changed directly in the table, so the relations are built again
        // before codes are looked up.
        y.s.year->rebuildRelations();
        // The line fills a single column and leaves the cash and bank pairs blank, so the expected
        // amounts come from p14 and v37 alone.
        auto line = [&](QDate d, const char16_t *code, const char16_t *field, int64_t cents) {
            addRecord(y.journal(), {{u"datum", d}, {u"ucet", u"P"}, {u"stlp", code}, {field, eur(cents)}});
        };
        line(QDate(2026, 2, 1), u"1410", u"p14", 10000);
        line(QDate(2026, 3, 8), u"1410", u"p14", 5000);
        line(QDate(2026, 2, 20), u"3710", u"v37", 10000);
        line(QDate(2026, 4, 5), u"1420", u"p14", 3000);
        line(QDate(2026, 4, 9), u"3720", u"v37", 3000);
    }
};

TEST_F(Collections, PairsByLastDigitsWithOpenOnesFirst)
{
    const QList<CollectionBalance> list = collectionBalances(*y.s.year);
    ASSERT_EQ(list.size(), 3);   // the base rows 1400 and 3700 are no collection
    const CollectionBalance &misie = list[0];
    EXPECT_EQ(misie.receivedCode, u"1410"_s);
    EXPECT_EQ(misie.sentCode, u"3710"_s);
    EXPECT_EQ(misie.name, u"Zbierka na misie"_s);
    EXPECT_EQ(misie.collected, eur(15000));
    EXPECT_EQ(misie.sent, eur(10000));
    EXPECT_EQ(misie.toSend(), eur(5000));
    EXPECT_TRUE(misie.open());
    EXPECT_EQ(misie.lastCollected, QDate(2026, 3, 8));
    EXPECT_EQ(misie.lastSent, QDate(2026, 2, 20));
    EXPECT_EQ(list[1].receivedCode, u"1420"_s);   // settled, in code order
    EXPECT_FALSE(list[1].open());
    EXPECT_EQ(list[2].receivedCode, QString());    // a sending code without its collecting code
    EXPECT_EQ(list[2].name, u"Odoslané bez príjmu"_s);

    EXPECT_EQ(openCollectionLines(*y.s.year), QStringList{u"1410 Zbierka na misie: 50,00"_s});
    const NamedValues v = collectionValues(list);
    EXPECT_EQ(v.money(u"zb10_zostava"_s), eur(5000));
    EXPECT_EQ(v.date(u"zb20_posl_odoslanie"_s), QDate(2026, 4, 9));
    EXPECT_EQ(v.integer(u"zb_zostava"_s), 1);
    EXPECT_EQ(v.money(u"zb_spolu"_s), eur(5000));
}

// A year before the open one, with the open year's codes and the journal lines given, each a
// code, its column field, an amount and a day.
struct EarlierLine { QDate day; const char16_t *code, *field; int64_t cents; };
void writeEarlierYear(testing::YearSession &y, int year, std::initializer_list<EarlierLine> lines,
                      std::initializer_list<std::pair<const char16_t *, const char16_t *>> extraCodes = {})
{
    const store::ProgramFolder &folder = y.s.folder;
    dbf::Table::createFrom(y.s.year->nast().path(), folder.codesPath(year), true);
    dbf::Table::createFrom(y.journal().path(), folder.journalPath(year), false);
    {
        auto nast = dbf::Table::open(folder.codesPath(year));
        for (const auto &[kod, nazov] : extraCodes)
            addRecord(*nast, {{u"kod", kod}, {u"stl", u"14"}, {u"typ", u"P"}, {u"nazov", nazov}});
    }
    auto j = dbf::Table::open(folder.journalPath(year));
    for (const EarlierLine &l : lines)
        addRecord(*j, {{u"datum", l.day}, {u"ucet", u"P"}, {u"stlp", l.code}, {l.field, eur(l.cents)}});
}

TEST_F(Collections, TheYearsBeforeLeaveTheirRestAsTheOpening)
{
    // 2024 leaves 10,00 of the charity; 2025 collects for the missions at Easter and sends on
    // in January 2026, and an old collection 1490 that 2026's codes no longer have keeps 5,00.
    writeEarlierYear(y, 2024, {{QDate(2024, 5, 1), u"1420", u"p14", 1000}});
    writeEarlierYear(y, 2025, {{QDate(2025, 4, 20), u"1410", u"p14", 16240}, {QDate(2025, 6, 1), u"1490", u"p14", 500}},
                     {{u"1490", u"Stará zbierka"}});
    addRecord(y.journal(), {{u"datum", QDate(2026, 1, 12)}, {u"ucet", u"P"}, {u"stlp", u"3710"}, {u"v37", eur(16240)}});
    const QList<CollectionBalance> list = collectionBalances(*y.s.year);
    QHash<QString, CollectionBalance> byCode;
    for (const CollectionBalance &c : list)
        byCode.insert(c.receivedCode.isEmpty() ? c.sentCode : c.receivedCode, c);
    const struct { const char16_t *code; int64_t opening, toSend; } expected[] = {
        {u"1410", 16240, 5000},   // the Easter money closes; this year's rest stays
        {u"1420", 1000, 1000},    // carried through a year without movement
        {u"1490", 500, 500},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(QString::fromUtf16(e.code).toStdString());
        ASSERT_TRUE(byCode.contains(QString::fromUtf16(e.code)));
        EXPECT_EQ(byCode[QString::fromUtf16(e.code)].opening, eur(e.opening));
        EXPECT_EQ(byCode[QString::fromUtf16(e.code)].toSend(), eur(e.toSend));
    }
    EXPECT_EQ(byCode[u"1490"_s].name, u"Stará zbierka"_s);
    EXPECT_EQ(openCollectionLines(*y.s.year), (QStringList{u"1410 Zbierka na misie: 50,00"_s, u"1420 Zbierka na charitu: 10,00"_s,
                                                          u"1490 Stará zbierka: 5,00"_s}));
    EXPECT_EQ(collectionValues(list).money(u"zb10_prenos"_s), eur(16240));
}

TEST_F(Collections, LinesOnTheGeneralCodesMakeARowOfTheirOwn)
{
    addRecord(y.journal(), {{u"datum", QDate(2026, 5, 3)}, {u"ucet", u"P"}, {u"stlp", u"1400"}, {u"p14", eur(4500)}});
    const QList<CollectionBalance> list = collectionBalances(*y.s.year);
    ASSERT_EQ(list.size(), 4);
    const CollectionBalance &general = list[0];   // open, and first in code order
    EXPECT_EQ(general.receivedCode, u"1400"_s);
    EXPECT_EQ(general.sentCode, u"3700"_s);
    EXPECT_EQ(general.collected, eur(4500));
    EXPECT_TRUE(general.open());
    EXPECT_EQ(openCollectionLines(*y.s.year).front(), u"1400 Zbierky: 45,00"_s);
}

} // namespace
} // namespace omra::totals
