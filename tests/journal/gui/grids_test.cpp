/*
 * Checks the journal grid in its editable and overview kinds against a small journal table. Edits
 * go through the item model and are then looked up in the table, which shows when a line is
 * committed. Column layout is passed from one grid to the next through a settings file, and the
 * modal overview is driven by a timer callback while the call that opened it is still waiting.
 */
#include "journal/gui/grid.h"
#include "journal/gui/overview.h"
#include "support/journal_builder.h"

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
    // Needs ys to be constructed already, so the order of these two members matters.
    dbf::Table &j = ys.journal();
};

TEST_F(ScreensTest, EditableGridCommitsALineWhenLeftAndKeepsTheLastPending)
{
    for (int i = 1; i <= 3; ++i)
        addRecord(j, {{u"por_c", i}});
    JournalGrid grid(j, JournalGrid::Kind::Editable, 0, ys.fx.path(u"omrauser.ini"), ys.ui);
    QAbstractItemModel *m = grid.view()->model();
    const QStringList &cols = journal::gui::gridFields();
    ASSERT_EQ(cols.size(), 44);
    EXPECT_EQ(cols.mid(0, 13), (QStringList{u"por_c"_s, u"ucet"_s, u"cid"_s, u"datum"_s, u"stlp"_s, u"popis"_s,
                                            u"nazov2"_s, u"pokl_p"_s, u"pokl_v"_s, u"ucet_p"_s, u"ucet_v"_s,
                                            u"prieb_p"_s, u"prieb_v"_s}));
    EXPECT_EQ(cols[13], u"p13"_s);
    EXPECT_EQ(cols.last(), u"v43"_s);
    EXPECT_TRUE(m->setData(m->index(0, 5), u"nový text"_s, Qt::EditRole));
    // The scripted answer must be waiting before the bad amount is entered, since the refusal
    // shows a message.
    ys.ui.answer(ui::Answer::Ok);
    EXPECT_FALSE(m->setData(m->index(0, 7), u"12,345"_s, Qt::EditRole));   // three decimals: refused
    EXPECT_EQ(ys.ui.texts().last(), u"Nesprávna suma: 12,345"_s);
    grid.view()->setCurrentIndex(m->index(1, 7));
    EXPECT_FALSE(j.hasPending(0));
    // The typed space only groups digits: 1 234,50 is stored as 123450 cents once the line is
    // left.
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
        // Puts logical column 5 first on screen; logicalIndex(0) later reads this order back as 5.
        grid.view()->horizontalHeader()->moveSection(5, 0);
        grid.view()->setColumnWidth(1, 321);
        // Finishes the grid before the next one reads the file; the enclosing block also destroys
        // it first.
        grid.done(0);
    }
    JournalGrid again(j, JournalGrid::Kind::Overview, 0, file, ys.ui);
    EXPECT_EQ(again.view()->horizontalHeader()->logicalIndex(0), 5);
    EXPECT_EQ(again.view()->columnWidth(1), 321);
    JournalGrid other(j, JournalGrid::Kind::Editable, 0, file, ys.ui);
    EXPECT_EQ(other.view()->horizontalHeader()->logicalIndex(0), 0);
}

TEST_F(ScreensTest, OverviewOwnsTheScreenAndTheJournalFollowsIt)
{
    for (int i = 1; i <= 4; ++i)
        addRecord(j, {{u"por_c", i}});
    ys.s.year->goLast();
    bool qWhileOpen = false;
    // The callback captures locals by reference, which holds because showOverview does not return
    // until the overview is closed.
    QTimer::singleShot(0, [&] {
        auto *grid = qobject_cast<JournalGrid *>(QApplication::activeModalWidget());
        ASSERT_NE(grid, nullptr);
        // Copied out here because the flag is set only while the overview is open and is false
        // again afterwards.
        qWhileOpen = ys.s.state.q;
        // The overview starts on the session's current line, the last of four, so row 3.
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
