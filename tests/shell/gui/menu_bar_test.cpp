#include "shell/gui/menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include "platform/dbf/table.h"
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using omra::shell::gui::MainMenu;

namespace {

struct MenuBarTest : ::testing::Test
{
    ProgramState state;
    bool empty = false;
    QMainWindow window;
    QLineEdit *field = new QLineEdit(&window);
    MainMenu *menu = nullptr;

    void SetUp() override
    {
        window.setCentralWidget(field);
        // The callback builds a new context on each call from the fixture's current fields. A
        // context stored once would keep the old `journalEmpty`, which is copied by value.
        menu = new MainMenu(window, [this] {
            shell::MenuContext c;
            c.state = &state;
            c.journalEmpty = empty;
            c.calendarYear = 2026;
            return c;
        });
        window.show();
        window.activateWindow();
        // Shortcuts fire only in the active window, so the key tests would fail for the wrong
        // reason if this were not awaited. The focus set next gives the keys and the edit commands
        // their target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
};

// Follows one handler's counter through three states: 0 runs while a line is edited, 1 after the
// edit ends, and still 1 once the journal is empty.
TEST_F(MenuBarTest, ADisabledEntrysShortcutDoesNothing)
{
    int runs = 0;
    menu->setHandler(u"journal.sortRenumber"_s, [&] { ++runs; });
    state.q = true;   // a line is being edited: F9 is the journal screen's
    QTest::keyClick(field, Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(menu->action(u"journal.sortRenumber"_s)->isEnabled());

    state.q = false;  // no refresh in between: the key itself re-evaluates
    QTest::keyClick(field, Qt::Key_F9);
    // Waits up to a second, since the handler may run only when events are processed. The refusals
    // around it process events once and then expect no change.
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 1000);

    empty = true;
    QTest::keyClick(field, Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    // The direct call obeys the same rule as the key: a disabled entry is not run and false comes
    // back.
    EXPECT_FALSE(menu->trigger(u"journal.sortRenumber"_s));
}

TEST_F(MenuBarTest, UnwiredEntriesAreGreyAndTheTreeIsComplete)
{
    QStringList pads;
    for (QAction *a : menu->menuBar()->actions())
        pads << a->text();
    EXPECT_EQ(pads.size(), 8);
    EXPECT_EQ(pads.first(), u"&System"_s);
    QAction *xls = menu->action(u"export.statementXls"_s);
    ASSERT_NE(xls, nullptr);
    EXPECT_FALSE(xls->isEnabled());
    // An empty handler is enough to wire the entry, and the action turns enabled without any
    // refresh call.
    menu->setHandler(u"export.statementXls"_s, [] {});
    EXPECT_TRUE(xls->isEnabled());
    EXPECT_EQ(menu->action(u"system.quit"_s)->shortcut(), QKeySequence(u"Ctrl+Q"_s));
    EXPECT_EQ(menu->action(u"overview.totals"_s)->statusTip(), u"Urobí kontrolu a súčty od prvého po aktuálny záznam"_s);
}

// Pads 4 and 7 share Alt+P. With nothing set, pad 4 is enabled and wins; while a line is edited it
// is disabled, so the same key goes on to pad 7. Each popup is closed before the next step so that
// it does not hold the keyboard.
TEST_F(MenuBarTest, SharedPadKeyOpensTheFirstEnabledPad)
{
    menu->openPadForKey(u"Alt+P"_s);
    EXPECT_EQ(menu->menuBar()->activeAction(), menu->padMenu(4)->menuAction());   // Prehľady
    menu->padMenu(4)->close();
    state.q = true;
    menu->openPadForKey(u"Alt+P"_s);
    EXPECT_EQ(menu->menuBar()->activeAction(), menu->padMenu(7)->menuAction());   // Pomôcky
    menu->padMenu(7)->close();
}

TEST_F(MenuBarTest, PadKeysFollowTheStateAtTheMomentOfTheKey)
{
    state.q = true;
    QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);   // System is disabled while q
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu->padMenu(0)->isVisible());
    QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu->padMenu(3)->isVisible());

    state.q = false;
    QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(menu->padMenu(3)->isVisible(), 1000);   // Rok
    menu->padMenu(3)->close();
    QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(menu->padMenu(0)->isVisible(), 1000);   // System
    menu->padMenu(0)->close();
}

// Works through the focus given in `SetUp`: cut empties the selected text, and undo brings it back
// from the field's own history.
TEST_F(MenuBarTest, EditPadWorksOnTheFocusedField)
{
    field->setText(u"abc"_s);
    field->selectAll();
    EXPECT_TRUE(menu->trigger(u"edit.cut"_s));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(menu->trigger(u"edit.undo"_s));
    EXPECT_EQ(field->text(), u"abc"_s);
}

} // namespace

// A damaged table met by a menu operation used to end the program after its message.
TEST_F(MenuBarTest, AFailingOperationIsShownAndTheProgramGoesOn)
{
    menu->setHandler(u"journal.sortRenumber"_s, [] { throw dbf::Error(u"Tabuľka omra2026.dbf je poškodená"_s); });
    QString shown;
    // Queued before the trigger, because `trigger` does not return until the message box is
    // closed. The zero timer fires inside the box's event loop, reads the text and accepts it.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    // True although the handler threw: the exception is turned into a message and the entry still
    // counts as run.
    EXPECT_TRUE(menu->trigger(u"journal.sortRenumber"_s));
    EXPECT_EQ(shown, u"Tabuľka omra2026.dbf je poškodená"_s);
}

TEST(MenuTree, EveryShortcutIsAKeySequence)
{
    // A `std::function` rather than `auto`, because the lambda has to call itself by name.
    std::function<void(const QList<shell::MenuItem> &)> walk = [&](const QList<shell::MenuItem> &items) {
        for (const shell::MenuItem &m : items) {
            if (m.kind == shell::MenuItem::Kind::Submenu)
                walk(m.items);
            if (!m.shortcut.isEmpty())
                EXPECT_FALSE(QKeySequence::fromString(m.shortcut, QKeySequence::PortableText).isEmpty())
                    << m.shortcut.toStdString();
        }
    };
    for (const shell::MenuPad &p : shell::mainMenu())
        walk(p.items);
}

// A menu goes with its screen; when the window goes, it takes its screen, so the menu retires
// while the window is half gone, whichever of the two came to the window first.
TEST(MainMenuRetire, TheWindowGoingTakesTheScreenAndItsMenuWithIt)
{
    ProgramState state;
    for (const bool screenFirst : {false, true}) {
        auto *window = new QMainWindow;
        auto *screen = new QLineEdit;
        if (screenFirst)
            window->setCentralWidget(screen);
        auto *menu = new MainMenu(*window, [&state] {
            shell::MenuContext c;
            c.state = &state;
            c.calendarYear = 2026;
            return c;
        });
        if (!screenFirst)
            window->setCentralWidget(screen);
        QObject::connect(screen, &QObject::destroyed, menu, [menu] { menu->retire(); });
        const QPointer<MainMenu> watched(menu);
        delete window;
        EXPECT_TRUE(watched.isNull()) << screenFirst;
    }
}
