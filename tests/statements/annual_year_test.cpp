// The annual statement of an open year: the tables read into the computation (deleted lines and
// codes left out, the statement record of the year, the identification record), the program
// state it leaves, and the postcode and town the title pages derive.
#include "statements/annual_statement_year.h"

#include "support/journal_builder.h"
#include "settings/identification_values.h"

using namespace omra;
using namespace omra::testing;

namespace {

// Returns the first record of the year and appends one only if there is none, so a test never ends
// up with two records for the same year.
int statementRecord(dbf::Table &vykaz, int year)
{
    for (int r = 0; r < vykaz.recordCount(); ++r)
        if (vykaz.integer(r, u"rok"_s) == year)
            return r;
    return addRecord(vykaz, {{u"rok", year}});
}

} // namespace

// Every value set up here has to travel from a table field to its place in the statement, so the
// amounts are chosen to differ wherever a mix-up would matter.
TEST(AnnualStatementYear, ReadsTheOpenYearsTables)
{
    YearSession ys;
    ys.addRegister(u"P", 10000);
    ys.addRegister(u"B", 50000);
    store::OpenYear &y = *ys.s.year;
    addRecord(ys.journal(), {{u"stlp", u"1420"}, {u"ucet", u"P"}, {u"p14", eur(2500)}, {u"pokl_p", eur(2500)}});
    const int gone = addRecord(ys.journal(), {{u"stlp", u"1420"}, {u"ucet", u"P"}, {u"p14", eur(900)}, {u"pokl_p", eur(900)}});
    // Deleting only marks the record, which stays in the table. If it were read, the collection
    // would be 3400 instead of 2500 and closing cash 13400 instead of 12500.
    ys.journal().markDeleted(gone);
    addRecord(ys.journal(), {{u"stlp", u"3720"}, {u"ucet", u"B"}, {u"datum", QDate(2026, 5, 3)}, {u"v37", eur(2500)}, {u"ucet_v", eur(2500)}});
    addRecord(ys.journal(), {{u"stlp", u"1901"}, {u"ucet", u"B"}, {u"p19", eur(-12345)}, {u"ucet_p", eur(-12345)}});
    const int v = statementRecord(y.vykaz(), 2026);
    y.vykaz().setMoney(v, u"g1a"_s, eur(100000));
    y.vykaz().setMoney(v, u"c1b"_s, eur(-777));
    y.vykaz().setText(v, u"k2x"_s, u"Fasáda"_s);
    // The checks at the end want no pending edits in this table, so the setup must commit its own
    // first.
    y.vykaz().commit(v);
    y.udaje().setText(0, u"meno1"_s, u"Mária"_s);
    y.udaje().setInteger(0, u"pouziv"_s, 2);
    y.udaje().commit(0);
    // The run starts from the first record so that finding the last one current afterwards shows
    // that the run moved there.
    y.setCurrent(0);

    const statements::AnnualStatement s = statements::runAnnualStatement(ys.s, QDate(2026, 1, 1), QDate(2026, 6, 30));
    const int e3 = 2;   // the templates mark 1420 and 3720 for row 3
    EXPECT_EQ(s.re[e3].a, eur(2500));
    EXPECT_EQ(s.re[e3].x, u"Zbierka na seminár"_s);
    EXPECT_EQ(s.re[e3].b, eur(2500));
    EXPECT_EQ(s.re[e3].c, QDate(2026, 5, 3));
    // The negative amount lowers the loan: 100000 - 12345 = 87655.
    EXPECT_EQ(s.rg[0].d, eur(100000 - 12345));
    EXPECT_EQ(s.rdb[4], eur(100000 - 12345));
    EXPECT_EQ(s.rcb[0], eur(-777));
    EXPECT_EQ(s.rcb[3], eur(12500));
    // The bank pays the 2500 sent on and takes the negative income: 50000 - 2500 - 12345 = 35155.
    EXPECT_EQ(s.rcb[4], eur(50000 - 2500 - 12345));
    EXPECT_EQ(s.rkx[1], u"Fasáda"_s);
    EXPECT_EQ(s.ry2b, u"Mária"_s);
    EXPECT_EQ(s.rx1, u"Komunita:"_s);
    EXPECT_EQ(s.rx3, u"za obdobie od 01.01.2026 do 30.06.2026"_s);
    EXPECT_EQ(s.wzmena, 86);
    EXPECT_EQ(s.ry2a, ys.s.today());
    // The program state and the journal afterwards.
    EXPECT_EQ(ys.s.state.pokl_poc, eur(10000));
    // The state receives the opening balances, not the closing ones of 12500 and 35155 checked
    // above.
    EXPECT_EQ(ys.s.state.ucet_poc, eur(50000));
    EXPECT_EQ(y.current(), ys.journal().recordCount() - 1);
    EXPECT_FALSE(ys.journal().hasPendingEdits());
    EXPECT_FALSE(y.vykaz().hasPendingEdits());
}

TEST(IdentificationValues, PostcodeTownAndTitlePage)
{
    struct Case { const char16_t *adresa2, *psc, *obec; };
    // The postcode loses its inner space but stays text, so 04001 keeps its leading zero. Extra
    // spaces before the town are dropped, and an address too short to reach a town gives an empty
    // one.
    const Case cases[] = {
        {u"811 01 Bratislava", u"81101", u"Bratislava"},
        {u"81101 Trnava", u"81101", u"Trnava"},
        {u"040 01   Košice", u"04001", u"Košice"},
        {u"811 0", u"8110", u""},
        {u"", u"", u""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(settings::postcodeOf(QString::fromUtf16(c.adresa2)), QString::fromUtf16(c.psc));
        EXPECT_EQ(settings::townOf(QString::fromUtf16(c.adresa2)), QString::fromUtf16(c.obec));
    }
    settings::IdentificationRecord id;
    id.nazov1 = u"Farnosť Alfa"_s;
    id.naz1 = u"Iný názov"_s;
    id.adresa2 = u"811 01 Bratislava"_s;
    id.psc = u"99999"_s;
    id.obec = u"Inde"_s;
    // A set flag means the value is derived and the typed one ignored, the opposite of l1_ in the
    // annual statement. Here 99999 gives way to the postcode in adresa2, while naz1 and obec stay
    // as typed.
    id.psc_ = true;
    settings::TitlePage t = settings::titlePage(id);
    EXPECT_EQ(t.naz1, u"Iný názov"_s);
    EXPECT_EQ(t.psc, u"81101"_s);
    EXPECT_EQ(t.obec, u"Inde"_s);
    id.naz1_ = true;
    id.obec_ = true;
    t = settings::titlePage(id);
    EXPECT_EQ(t.naz1, u"Farnosť Alfa"_s);
    EXPECT_EQ(t.obec, u"Bratislava"_s);
}

TEST(AnnualStatementYear, TaxOfTheFirstStepAndTheValuesCommand)
{
    YearSession ys;
    addRecord(ys.journal(), {{u"stlp", u"2100"}, {u"ucet", u"P"}, {u"p21", eur(5000000)}, {u"pokl_p", eur(5000000)}});
    statements::YearData data;
    statements::readYearData(*ys.s.year, data);
    // The version year itself: no tax, on the statement data screen as in row L (the screen
    // used to show the preliminary computation's tax).
    EXPECT_FALSE(statements::preliminaryTax(data.year, statements::columnTotals(data.journal)).money(u"dp1050"_s).isZero());
    EXPECT_EQ(statements::annualStatementOf(data, {}, {}, {}).rl1, Money());
    EXPECT_EQ(statements::computedTaxOf(data), Money());
    // A year before it: the tax of that year's rules, as the tax return computes it.
    data.year = 2025;
    const Money expected = statements::statementTax(2025, statements::versionYear(), statements::columnTotals(data.journal)).tax;
    EXPECT_FALSE(expected.isZero());
    EXPECT_EQ(statements::annualStatementOf(data, {}, {}, {}).rl1, expected);
    EXPECT_EQ(statements::computedTaxOf(data), expected);

    // What "omra values rocnyvykaz" prints.
    statements::StatementTax tax;
    const statements::AnnualStatement s = statements::runAnnualStatement(ys.s, QDate(2026, 1, 1), QDate(2026, 12, 31), &tax);
    const NamedValues v = statements::annualNamedValues(s, tax);
    EXPECT_EQ(v.money(u"ra9"_s), eur(5000000));
    EXPECT_EQ(v.text(u"rx3"_s), u"za obdobie od 01.01.2026 do 31.12.2026"_s);
    EXPECT_TRUE(v.contains(u"dp1050"_s));
    EXPECT_EQ(v.money(u"rl1"_s), Money());
}
