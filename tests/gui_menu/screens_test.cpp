/*
 * Builds small journals record by record and checks what the totals, balances and grid widgets
 * then show or write back. Each test gets a fresh fixture whose session supplies the journal
 * table, the registers, scripted answers to questions and the path of a settings file. The totals
 * and balances tests compute figures first and hand the result to a screen, while the grid tests
 * work through the view and its model and then look at the table or the session. Amounts enter as
 * whole cents and are compared on screen as text with a decimal comma.
 */
#include "journal/gui/grid.h"
#include "journal/gui/overview.h"
#include "totals/gui/balances_screen.h"
#include "totals/gui/totals_screen.h"
#include "totals/journal_builder.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;
using omra::journal::gui::JournalGrid;

namespace {

struct ScreensTest : ::testing::Test
{
    YearSession ys;
    // Refers to the table held by ys, so ys must stay declared first: members are initialised in
    // declaration order.
    dbf::Table &j = ys.journal();
};

TEST_F(ScreensTest, TotalsScreenShowsSumsAndMarkers)
{
    // Cash opens at 1000,00; the records add 1234,56 and take 5,00, which gives the closing
    // 2229,56 expected below.
    ys.addRegister(u"P", 100000);
    addRecord(j, {{u"por_c", 1}, {u"ucet", u"P"}, {u"pokl_p", eur(123456)}, {u"p14", eur(123456)}});
    // Only 4,00 of the 5,00 paid is booked to a column, so the payment marker becomes #; the
    // receipt above balances and its marker stays blank.
    addRecord(j, {{u"por_c", 2}, {u"ucet", u"P"}, {u"pokl_v", eur(500)}, {u"v30", eur(400)}});
    const auto t = totals::computeTotals(j, ys.registers(), 1);
    totals::gui::TotalsScreen screen(t, totals::totalsTitle(true, 2), totals::gui::screenCaptions(ys.s));
    EXPECT_EQ(screen.windowTitle(), u"Súčty jednotlivých stĺpcov a kontrola"_s);
    EXPECT_EQ(screen.valueText(u"cashClosing"_s), u"2\u00a0229,56"_s);
    EXPECT_EQ(screen.valueText(u"p14"_s), u"1\u00a0234,56"_s);
    EXPECT_EQ(screen.valueText(u"receiptMarker"_s), u" "_s);
    EXPECT_EQ(screen.valueText(u"paymentMarker"_s), u"#"_s);
    // The screen fits the program's 800 x 600 window, long captions and large sums included.
    EXPECT_LE(screen.sizeHint().width(), 800);
    EXPECT_LE(screen.sizeHint().height(), 600);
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
    // 100,00 opening plus 1 234 567,89 received. The groups are split by non-breaking spaces, so
    // an ordinary space here would not match.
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
    // Declared after window so that it is destroyed first; otherwise the parent would try to
    // delete an object that lives on the stack.
    totals::gui::BalancesScreen screen(totals::registerTotals(j, ys.registers(), 0), totals::balancesTitle(true, 1), &window);
    screen.show();
    // Lets the pending show and layout events run before any width is measured.
    QCoreApplication::processEvents();
    QTableWidget *g = screen.grid();
    EXPECT_LE(screen.width(), 800);
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width()) << "no column off the screen";
    for (int c = 0; c < g->columnCount(); ++c)
        EXPECT_GT(g->columnWidth(c), g->fontMetrics().horizontalAdvance(u"Účet"_s)) << c;
    // B1 leads the grid although it was added second, so the row 0 checks below measure the long
    // amounts and texts.
    ASSERT_EQ(g->item(0, 0)->text(), u"B1"_s);
    for (int c = 2; c <= 5; ++c)   // amounts are never cut
        EXPECT_GE(g->columnWidth(c), g->fontMetrics().horizontalAdvance(g->item(0, c)->text())) << c;
    EXPECT_EQ(g->item(0, 8)->toolTip(), u"Všeobecná úverová banka, a.s."_s);
}

TEST_F(ScreensTest, EditableGridCommitsALineWhenLeftAndKeepsTheLastPending)
{
    for (int i = 1; i <= 3; ++i)
        addRecord(j, {{u"por_c", i}});
    JournalGrid grid(j, JournalGrid::Kind::Editable, 0, ys.fx.path(u"omrauser.ini"), ys.ui);
    QAbstractItemModel *m = grid.view()->model();
    const QStringList &cols = journal::gui::gridFields();
    // The 13 leading fields plus one for each number from 13 to 43, which is 31 more.
    ASSERT_EQ(cols.size(), 44);
    EXPECT_EQ(cols.mid(0, 13), (QStringList{u"por_c"_s, u"ucet"_s, u"cid"_s, u"datum"_s, u"stlp"_s, u"popis"_s,
                                            u"nazov2"_s, u"pokl_p"_s, u"pokl_v"_s, u"ucet_p"_s, u"ucet_v"_s,
                                            u"prieb_p"_s, u"prieb_v"_s}));
    EXPECT_EQ(cols[13], u"p13"_s);
    EXPECT_EQ(cols.last(), u"v43"_s);
    EXPECT_TRUE(m->setData(m->index(0, 5), u"nový text"_s, Qt::EditRole));
    // Queued beforehand, because the refused amount in the next step raises a message that needs
    // an answer.
    ys.ui.answer(ui::Answer::Ok);
    EXPECT_FALSE(m->setData(m->index(0, 7), u"12,345"_s, Qt::EditRole));   // three decimals: refused
    EXPECT_EQ(ys.ui.texts().last(), u"Nesprávna suma: 12,345"_s);
    grid.view()->setCurrentIndex(m->index(1, 7));
    EXPECT_FALSE(j.hasPending(0));
    EXPECT_TRUE(m->setData(m->index(1, 7), u"1 234,50"_s, Qt::EditRole));
    grid.view()->setCurrentIndex(m->index(2, 0));
    EXPECT_FALSE(j.hasPending(1));
    EXPECT_TRUE(m->setData(m->index(2, 3), u"5.3.2026"_s, Qt::EditRole));
    EXPECT_EQ(grid.currentLine(), 2);
    EXPECT_TRUE(j.hasPending(2));
    EXPECT_EQ(j.money(1, u"pokl_p"_s), eur(123450));
    EXPECT_EQ(j.text(0, u"popis"_s), u"nový text"_s);
    EXPECT_EQ(m->data(m->index(2, 3), Qt::DisplayRole).toString(), u"05.03.2026"_s);

    JournalGrid overview(j, JournalGrid::Kind::Overview, 0, ys.fx.path(u"omrauser.ini"), ys.ui);
    EXPECT_FALSE(overview.view()->model()->flags(overview.view()->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(overview.windowTitle(), u"Prehľad"_s);
    EXPECT_TRUE(grid.windowTitle().isEmpty());
}

TEST_F(ScreensTest, EachGridRemembersItsOwnLayout)
{
    const QString file = ys.fx.path(u"omrauser.ini");
    {
        JournalGrid grid(j, JournalGrid::Kind::Overview, 0, file, ys.ui);
        grid.view()->horizontalHeader()->moveSection(5, 0);
        // Widths go by logical column, so this is still the ucet column although the move above
        // put it third on screen.
        grid.view()->setColumnWidth(1, 321);
        grid.done(0);
    }
    JournalGrid again(j, JournalGrid::Kind::Overview, 0, file, ys.ui);
    EXPECT_EQ(again.view()->horizontalHeader()->logicalIndex(0), 5);
    EXPECT_EQ(again.view()->columnWidth(1), 321);
    // Same settings file but the other kind: the moved column must not show up here.
    JournalGrid other(j, JournalGrid::Kind::Editable, 0, file, ys.ui);
    EXPECT_EQ(other.view()->horizontalHeader()->logicalIndex(0), 0);
}

TEST_F(ScreensTest, OverviewOwnsTheScreenAndTheJournalFollowsIt)
{
    for (int i = 1; i <= 4; ++i)
        addRecord(j, {{u"por_c", i}});
    ys.s.year->goLast();
    bool qWhileOpen = false;
    // showOverview blocks in its own event loop, so the checks are scheduled first and run once
    // the overview is open.
    QTimer::singleShot(0, [&] {
        auto *grid = qobject_cast<JournalGrid *>(QApplication::activeModalWidget());
        ASSERT_NE(grid, nullptr);
        qWhileOpen = ys.s.state.q;
        EXPECT_EQ(grid->view()->currentIndex().row(), 3);
        grid->view()->setCurrentIndex(grid->view()->model()->index(1, 0));
        grid->reject();
    });
    journal::gui::showOverview(ys.s, nullptr);
    EXPECT_TRUE(qWhileOpen);
    EXPECT_FALSE(ys.s.state.q);
    EXPECT_EQ(ys.s.year->current(), 1);
}

} // namespace
