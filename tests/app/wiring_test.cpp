/*
 * Drives the main window of the desktop fixture through its menu and screen signals, and checks
 * the outcome in the session state, the current line, the recorded texts and the stored journal.
 * Modal dialogs block the call that opens them, so a zero timer is queued first to inspect and
 * reject the dialog from within its own event loop. Answers to questions are likewise handed over
 * before the action that asks. The last two tests swap the screen and its menu, so pointers taken
 * before the swap must not be used after it.
 */
#include "journal/gui/journal_screen.h"
#include "journal/gui/grid.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "totals/gui/totals_screen.h"
#include "support/desktop_fixture.h"

#include <QAction>
#include <QTableView>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;
using omra::shell::gui::MainMenu;

namespace {

struct WiringTest : DesktopFixture
{
    // Runs an entry whose operation opens a modal dialog; `inside` sees it and closes it.
    void runModal(const QString &id, const std::function<void(QWidget *)> &inside)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            seen = true;
            inside(w);
            // Closing happens here, after `inside` returns, and lets trigger come back; `inside`
            // therefore only needs to look.
            qobject_cast<QDialog *>(w)->reject();
        });
        EXPECT_TRUE(menu()->trigger(id));
        // Catches an entry that reports success without having opened a dialog.
        EXPECT_TRUE(seen);
    }
};

TEST_F(WiringTest, TheJournalScreenComesWithTheMenuAndEntriesReachTheirOperations)
{
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->menuBar()->actions().size(), 8);
    // Built operations are enabled, later ones stay grey.
    EXPECT_TRUE(menu()->action(u"overview.totals"_s)->isEnabled());
    EXPECT_TRUE(menu()->action(u"journal.sortRenumber"_s)->isEnabled());
    EXPECT_TRUE(menu()->action(u"export.statementXls"_s)->isEnabled());
    EXPECT_TRUE(menu()->action(u"system.password.change"_s)->isEnabled());

    runModal(u"overview.totals"_s, [&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), u"Súčty jednotlivých stĺpcov a kontrola"_s);
        EXPECT_TRUE(s.state.qq);
    });
    EXPECT_FALSE(s.state.qq);
    s.state.q = false;

    // The title below names the line the balances run up to: record 0 carries number 1. The check
    // after the dialog shows that the current line was not moved.
    s.year->setCurrent(0);
    runModal(u"overview.balances"_s, [&](QWidget *w) {
        EXPECT_TRUE(w->windowTitle().endsWith(u"(po por. č. 1)"_s));
    });
    EXPECT_EQ(s.year->current(), 0);
    // Cleared by hand so that the check after the grid entry starts from false.
    s.state.q = false;

    runModal(u"overview.grid"_s, [&](QWidget *w) { EXPECT_EQ(w->windowTitle(), u"Prehľad"_s); });
    EXPECT_FALSE(s.state.q);

    // A reordering through the menu: sorted by line number after the question.
    ui.answer(ui::Answer::Yes);
    EXPECT_TRUE(menu()->trigger(u"journal.sort.number"_s));
    EXPECT_EQ(s.year->current(), 0);
}

TEST_F(WiringTest, TheLineChangedLastInTheEditableGridGetsTheSaveQuestion)
{
    auto *screen = qobject_cast<journal::gui::JournalScreen *>(window->screenWidget());
    ASSERT_NE(screen, nullptr);
    QTimer::singleShot(0, [&] {
        auto *grid = qobject_cast<journal::gui::JournalGrid *>(QApplication::activeModalWidget());
        ASSERT_NE(grid, nullptr);
        QAbstractItemModel *m = grid->view()->model();
        // The edit stays in the model and the grid is closed at once, without moving to another
        // line first. Record 1, column 5 is the field popis read back at the end.
        EXPECT_TRUE(m->setData(m->index(1, 5), u"opravený text"_s, Qt::EditRole));
        grid->reject();
    });
    ui.answer(ui::Answer::Yes);
    Q_EMIT screen->gridRequested();
    EXPECT_TRUE(ui.texts().contains(u"Uložiť opravu ?"_s));
    EXPECT_FALSE(s.year->omra().hasPendingEdits());
    // Reopening before the read shows that the new text was stored, not merely held in memory.
    s.year->reopenOmra();
    EXPECT_EQ(s.year->omra().text(1, u"popis"_s), u"opravený text"_s);
}

TEST_F(WiringTest, ShowingTheScreenAnewReplacesTheMenu)
{
    // Puts the tables of year 1111 in place before the entry opens them, for example omra1111.db0
    // as omra1111.DBF.
    for (const char16_t *t : {u"omra", u"ucpok", u"nast"})
        dbf::Table::copyFile(fx.path(QString::fromUtf16(t) + u"1111.db0"_s), fx.path(QString::fromUtf16(t) + u"1111.DBF"_s));
    MainMenu *first = menu();
    QPointer<MainMenu> watch(first);
    EXPECT_TRUE(first->trigger(u"year.sample"_s));
    // The guarded pointer turns null once the old menu is destroyed, which may need a few turns of
    // the event loop, hence the wait of up to two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(watch.isNull(), 2000);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(s.year->year(), 1111);
    // The entry may be grey only when nrocn equals today's year, so the test does not depend on
    // the date it runs.
    EXPECT_TRUE(menu()->action(u"year.current"_s)->isEnabled() || s.state.nrocn == QDate::currentDate().year());
}

TEST_F(WiringTest, SetupScreenFrameReturnsToTheLineOrShowsTheScreenAnew)
{
    auto *screen = qobject_cast<journal::gui::JournalScreen *>(window->screenWidget());
    ASSERT_NE(screen, nullptr);
    s.year->setCurrent(0);
    app::runSetupScreen(s, *window, *screen, app::AfterSetup::Refresh, [&] { s.year->goLast(); });
    EXPECT_EQ(s.year->current(), 0);
    EXPECT_EQ(window->screenWidget(), screen);

    QPointer<QWidget> old(screen);
    QPointer<MainMenu> oldMenu(menu());
    app::runSetupScreen(s, *window, *screen, app::AfterSetup::ShowAnew, [] {});
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull() && oldMenu.isNull(), 2000);
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(s.year->current(), 1);   // shown anew on the last line
}

} // namespace
