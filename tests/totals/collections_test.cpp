// What the collections still have to send on: the pairs of codes 14NN and 37NN, the amounts
// of their columns, the last days, and those with money left first.
#include "totals/collections.h"

#include "session/named_values.h"
#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals {
namespace {

using testing::addRecord;
using testing::eur;

struct Collections : ::testing::Test
{
    testing::YearSession y;
    void SetUp() override
    {
        dbf::Table &nast = y.s.year->nast();
        for (int r = 0; r < nast.recordCount(); ++r)
            if (nast.text(r, u"kod"_s).startsWith(u"14"_s) || nast.text(r, u"kod"_s).startsWith(u"37"_s))
                nast.markDeleted(r);
        nast.pack();
        const struct { const char16_t *kod, *stl, *typ, *nazov; } codes[] = {
            {u"1400", u"14", u"P", u"Zbierky"},           {u"1410", u"14", u"P", u"Zbierka na misie"},
            {u"3710", u"37", u"V", u"Odoslaná zbierka na misie"}, {u"1420", u"14", u"P", u"Zbierka na charitu"},
            {u"3720", u"37", u"V", u"Odoslaná charita"},   {u"3730", u"37", u"V", u"Odoslané bez príjmu"},
            {u"3700", u"37", u"V", u"Odoslané"},
        };
        for (const auto &c : codes)
            addRecord(nast, {{u"kod", c.kod}, {u"stl", c.stl}, {u"typ", c.typ}, {u"nazov", c.nazov}});
        y.s.year->rebuildRelations();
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

} // namespace
} // namespace omra::totals
