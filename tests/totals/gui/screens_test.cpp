#include "totals/gui/balances_screen.h"
#include "totals/gui/totals_screen.h"
#include "support/journal_builder.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

namespace {

struct ScreensTest : ::testing::Test
{
    YearSession ys;
    // Members are initialized in the order of declaration, so ys has to stand before the reference
    // taken from it.
    dbf::Table &j = ys.journal();
};

TEST_F(ScreensTest, TotalsScreenShowsSumsAndMarkers)
{
    ys.addRegister(u"P", 100000);
    addRecord(j, {{u"por_c", 1}, {u"ucet", u"P"}, {u"pokl_p", eur(123456)}, {u"p14", eur(123456)}});
    addRecord(j, {{u"por_c", 2}, {u"ucet", u"P"}, {u"pokl_v", eur(500)}, {u"v30", eur(400)}});
    const auto t = totals::computeTotals(j, ys.registers(), 1);
    totals::gui::TotalsScreen screen(t, totals::totalsTitle(true, 2), totals::gui::screenCaptions(ys.s));
    EXPECT_EQ(screen.windowTitle(), u"Súčty jednotlivých stĺpcov a kontrola"_s);
    // 1000.00 opening + 1234.56 received - 5.00 paid = 2229.56. The payment of 5.00 has only 4.00
    // in its column v30, hence the "#" further down, while the receipt sides agree. Thousands are
    // set off by a no-break space.
    EXPECT_EQ(screen.valueText(u"cashClosing"_s), u"2\u00a0229,56"_s);
    EXPECT_EQ(screen.valueText(u"p14"_s), u"1\u00a0234,56"_s);
    EXPECT_EQ(screen.valueText(u"receiptMarker"_s), u" "_s);
    EXPECT_EQ(screen.valueText(u"paymentMarker"_s), u"#"_s);
    // The screen fits the program's 800 x 600 window, long captions and large sums included.
    EXPECT_LE(screen.sizeHint().width(), 800);
    EXPECT_LE(screen.sizeHint().height(), 600);
}

TEST_F(ScreensTest, ASumTooWideForItsFieldIsMarkedNeverCut)
{
    // A column sum of ten digits before the comma, in a field made for eight; the cash totals
    // beside it are wide enough.
    ys.addRegister(u"P", 0);
    for (int i = 0; i < 11; ++i)
        addRecord(j, {{u"por_c", i + 1}, {u"ucet", u"P"}, {u"pokl_p", eur(9487345638)}, {u"p14", eur(9487345638)}});
    const auto t = totals::computeTotals(j, ys.registers(), 10);
    ASSERT_EQ(t.p[1], eur(104360802018));   // 1 043 608 020,18
    totals::gui::TotalsScreen screen(t, totals::totalsTitle(true, 2), totals::gui::screenCaptions(ys.s));
    const QString shown = screen.valueText(u"p14"_s);
    EXPECT_TRUE(shown == u"1\u00a0043\u00a0608\u00a0020,18"_s || shown == u"nezmestí sa"_s) << shown.toStdString();
    for (QLineEdit *f : screen.findChildren<QLineEdit *>()) {
        const QString text = f->text();
        if (text == u"nezmestí sa"_s)
            EXPECT_EQ(f->toolTip(), u"1\u00a0043\u00a0608\u00a0020,18"_s);
        else   // whatever a field shows, it shows whole
            EXPECT_LE(QFontMetrics(f->font()).horizontalAdvance(text), f->width() - 10) << text.toStdString();
    }
    EXPECT_EQ(screen.valueText(u"cashIn"_s), u"1\u00a0043\u00a0608\u00a0020,18"_s);
}

TEST_F(ScreensTest, BalancesScreenListsRegistersInColumns)
{
    ys.addRegister(u"P", 10000, 1, u"Pokladňa");
    addRecord(j, {{u"ucet", u"P"}, {u"pokl_p", eur(123456789)}});
    totals::gui::BalancesScreen screen(totals::registerTotals(j, ys.registers(), 0), totals::balancesTitle(false, 3));
    QTableWidget *g = screen.grid();
    ASSERT_EQ(g->columnCount(), 9);
    EXPECT_EQ(g->horizontalHeaderItem(5)->text(), u"Konečný zostatok"_s);
    EXPECT_EQ(g->item(0, 1)->text(), u"Pokladňa"_s);
    // 100.00 opening + 1 234 567.89 received.
    EXPECT_EQ(g->item(0, 5)->text(), u"1\u00a0234\u00a0667,89"_s);
    EXPECT_TRUE(screen.windowTitle().endsWith(u"(po por. č. 3)"_s));
}

// At 800 x 600 the grid pushed "Číslo účtu" and "Banka" off the screen.
TEST_F(ScreensTest, BalancesGridFitsItsColumnsIntoTheProgramsWindow)
{
    ys.addRegister(u"P", 10000, 1, u"Pokladňa farského úradu Dolná");
    ys.addRegister(u"B1", 500000000, 1, u"Bežný účet farnosti v meste");
    dbf::Table &r = ys.registers();
    // Row 1 is B1, the second register added.
    r.setText(1, u"cislouctu"_s, u"SK31 1200 0000 1987 4263 7541"_s);
    r.setText(1, u"banka"_s, u"Všeobecná úverová banka, a.s."_s);
    r.commit(1);
    addRecord(j, {{u"ucet", u"B1"}, {u"ucet_p", eur(123456789)}});
    QWidget window;
    window.resize(800, 600);
    totals::gui::BalancesScreen screen(totals::registerTotals(j, ys.registers(), 0), totals::balancesTitle(true, 1), &window);
    screen.show();
    // Lets the pending layout and resize events run; the widths measured below would otherwise not
    // be final.
    QCoreApplication::processEvents();
    QTableWidget *g = screen.grid();
    EXPECT_LE(screen.width(), 800);
    // The header length is the sum of the column widths, so staying within the viewport means no
    // sideways scrolling.
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width()) << "no column off the screen";
    // Keeps the fit from being reached by squeezing a column to almost nothing.
    for (int c = 0; c < g->columnCount(); ++c)
        EXPECT_GT(g->columnWidth(c), g->fontMetrics().horizontalAdvance(u"Účet"_s)) << c;
    // Rows come in code order, so B1 with its large amounts is row 0, which the next checks
    // measure.
    ASSERT_EQ(g->item(0, 0)->text(), u"B1"_s);
    for (int c = 2; c <= 5; ++c)   // amounts are never cut
        EXPECT_GE(g->columnWidth(c), g->fontMetrics().horizontalAdvance(g->item(0, c)->text())) << c;
    // The bank name may be cut in the narrow column, so its full text must be in the tooltip.
    EXPECT_EQ(g->item(0, 8)->toolTip(), u"Všeobecná úverová banka, a.s."_s);
}

} // namespace
