// The operations behind the main menu's entries: each action id of the menu tree connected to
// the operation that exists for it, around the journal screen. Entries whose operation is not
// in the program yet get no handler and therefore stay disabled. Each subsystem connects its
// own entries in its file menu_SUBSYSTEM.cpp; wireMainMenu calls them all.
#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace omra {
struct Session;
}
namespace omra::journal::gui {
class JournalScreen;
}
namespace omra::shell::gui {
class MainMenu;
class MainWindow;
}

namespace omra::app {

struct RunServices;

// What a subsystem's wiring works with, and the frames its entries run in.
struct MenuWiring
{
    shell::gui::MainMenu &menu;
    Session &s;
    shell::gui::MainWindow &window;
    journal::gui::JournalScreen &screen;   // the journal screen the menu serves
    RunServices &services;

    // An operation that closes the year's tables: it runs with the journal screen closed, and
    // the screen is shown anew afterwards (with a new menu) for the year then open.
    std::function<void()> closedScreen(std::function<void()> op) const;
    // An operation on the journal; afterwards the screen shows the line it left current.
    std::function<void()> onJournal(void (*op)(Session &)) const;
    // A window over the journal screen: the page keys are released while `show` runs, and the
    // journal screen is refreshed after.
    std::function<void()> overJournal(std::function<void()> show) const;
};

// The entries of each subsystem (keep the list in the order of the subsystems).
void wireShellMenu(const MenuWiring &w);        // backup, calculator, end
void wireJournalMenu(const MenuWiring &w);      // Záznam, the journal's overview
void wireYearMenu(const MenuWiring &w);         // Rok
void wireTotalsMenu(const MenuWiring &w);       // totals and balances
void wireSettingsMenu(const MenuWiring &w);     // the setup screens of the menu System
void wirePrintMenu(const MenuWiring &w);        // voucher, print settings, layouts
void wireListingsMenu(const MenuWiring &w);     // the journal listings and the printed journal
void wireStatementsMenu(const MenuWiring &w);   // statement data, annual statement
void wireAccessMenu(const MenuWiring &w);       // denomination lists, passwords
void wireToolsMenu(const MenuWiring &w);        // Pomôcky: help, news, web pages; the calendar
const QStringList &addressEntries();            // the entries of Pomôcky that open an address of adresy.ini
void wireAidsMenu(const MenuWiring &w);         // the tax-return and financial statements aids
void wireExportMenu(const MenuWiring &w);       // the annual statement as a spreadsheet
void wireBankMenu(const MenuWiring &w);         // the bank statement import of Záznam

// Connects every entry that has its operation.
void wireMainMenu(const MenuWiring &w);

// What a setup screen of the menu System leaves behind.
enum class AfterSetup { Refresh, ShowAnew };

// The frame around a setup screen of the menu System: the page keys are released, the journal's
// current line is remembered, `screen` runs (it positions or filters its own table and shows
// itself modally), the journal returns to the remembered line when it has lines, and the journal
// screen is refreshed or closed and shown anew (picking up changed names, captions, settings).
void runSetupScreen(Session &s, shell::gui::MainWindow &window, journal::gui::JournalScreen &journalScreen,
                    AfterSetup after, const std::function<void()> &screen);

// Creates the journal screen of the open year and installs the main menu over `window` (any
// menu installed before is retired). The window shows the returned screen.
QWidget *createJournalScreen(Session &s, shell::gui::MainWindow &window, RunServices &services);

// Makes `window` build its journal screen with createJournalScreen every time it shows one.
void attachJournalScreen(shell::gui::MainWindow &window, RunServices &services);

} // namespace omra::app
