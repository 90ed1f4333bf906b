// The main menu over the journal screen: the frames the entries run in, the list of the
// subsystems' wirings, and the journal screen made anew with its menu.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "platform/desk/gui/calculator_window.h"
#include "journal/gui/overview.h"
#include "session/session.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

#include <QPushButton>

namespace omra::app {

using shell::gui::MainMenu;
using shell::gui::MainWindow;

// Each wrapper turns an operation into a menu handler with the steps the journal screen needs
// around it, and the rest builds that screen and its menu as a pair. The window's factory calls
// createJournalScreen, which retires older menus, makes screen and menu, lets wireMainMenu attach
// the handlers and then connects the screen's signals. Wrappers capture the objects behind the
// MenuWiring references, never the MenuWiring itself, because the handlers run long after it is
// gone.
std::function<void()> MenuWiring::closedScreen(std::function<void()> op) const
{
    return [&window = window, op = std::move(op)] { window.withScreenClosed(op); };
}

std::function<void()> MenuWiring::onJournal(void (*op)(Session &)) const
{
    // The operation runs first and the refresh second, so the screen is drawn from the journal as
    // the operation left it.
    return [&screen = screen, op, &s = s] {
        op(s);
        screen.refresh();
    };
}

std::function<void()> MenuWiring::overJournal(std::function<void()> show) const
{
    return [&screen = screen, show = std::move(show)] {
        screen.unbindPageKeys();
        show();
        screen.refresh();
    };
}

void wireMainMenu(const MenuWiring &w)
{
    wireShellMenu(w);
    wireJournalMenu(w);
    wireYearMenu(w);
    wireTotalsMenu(w);
    wireSettingsMenu(w);
    wirePrintMenu(w);
    wireListingsMenu(w);
    wireStatementsMenu(w);
    wireAccessMenu(w);
    wireToolsMenu(w);
    wireAidsMenu(w);
    wireExportMenu(w);
    wireBankMenu(w);
}

void runSetupScreen(Session &s, MainWindow &window, journal::gui::JournalScreen &journalScreen, AfterSetup after,
                    const std::function<void()> &screen)
{
    journalScreen.unbindPageKeys();
    // The index is taken before the setup screen runs, since that screen may move the current
    // line; -1 stands for no open year and suppresses the return.
    const int remembered = s.year ? s.year->current() : -1;
    screen();
    // The year and its record count are looked up again after the screen has run, so an empty
    // journal or a missing year skips the positioning.
    if (s.year && s.year->omra().recordCount() > 0 && remembered >= 0)
        s.year->setCurrent(remembered);
    if (after == AfterSetup::ShowAnew)
        window.showJournalScreen();   // the journal screen shows the last line
    else
        journalScreen.refresh();
}

QWidget *createJournalScreen(Session &s, MainWindow &window, RunServices &services)
{
    for (MainMenu *old : window.findChildren<MainMenu *>(Qt::FindDirectChildrenOnly))
        old->retire();
    auto *screen = new journal::gui::JournalScreen(s, services.calculator.get());
    auto *menu = new MainMenu(window, [&s] { return shell::menuContext(s); });
    // The wiring is a temporary that dies at the end of this statement, so a handler that kept a
    // reference to it would dangle.
    wireMainMenu({*menu, s, window, *screen, services});
    QObject::connect(screen, &journal::gui::JournalScreen::stateChanged, menu, &MainMenu::refresh);
    QObject::connect(screen, &journal::gui::JournalScreen::endRequested, &window,
                     [&window] { window.endProgram(shell::EndPath::EndButton); });
    // With the screen as context object, Qt drops this connection when the screen is destroyed, so
    // the captured pointer cannot outlive it.
    QObject::connect(screen, &journal::gui::JournalScreen::gridRequested, screen, [&s, &window, screen] {
        journal::gui::showEditableGrid(s, &window);
        screen->refresh();
        // The focus is back on the navigation buttons: the line changed last in the grid gets
        // the save question now.
        if (s.year && s.year->omra().hasPendingEdits()) {
            // First is also the answer when none of the five buttons has the focus.
            journal::NavButton focused = journal::NavButton::First;
            for (auto b : {journal::NavButton::First, journal::NavButton::Previous, journal::NavButton::Next,
                           journal::NavButton::Last, journal::NavButton::Exit})
                if (screen->navigationButton(b) && screen->navigationButton(b)->hasFocus())
                    focused = b;
            // The question may change the line, hence the second refresh after the one that
            // followed the grid.
            screen->editor().navigationEntered(focused);
            screen->refresh();
        }
    });
    // The menu goes with its screen.
    QObject::connect(screen, &QObject::destroyed, menu, [menu] { menu->retire(); });
    return screen;
}

void attachJournalScreen(MainWindow &window, RunServices &services)
{
    // Only a reference to the services is kept, so they must outlive every call the window makes
    // to this factory.
    window.setJournalScreenFactory([&services](Session &s, MainWindow &w) {
        return createJournalScreen(s, w, services);
    });
}

} // namespace omra::app
