// The operations behind the main menu's entries: each action id of the menu tree connected to
// the operation that exists for it, around the journal screen. Entries whose operation is not
// in the program yet get no handler and therefore stay disabled.
#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace omra {
struct Session;
}
namespace omra::access {
class DenominationList;
}
namespace omra::desk {
class DeskCalculator;
}
namespace omra::journal::gui {
class JournalScreen;
}
namespace omra::report {
class PrinterPort;
}

namespace omra::shell::gui {

class MainMenu;
class MainWindow;

// What lives for the whole run and the menu entries use.
struct RunServices
{
    RunServices();
    ~RunServices();
    std::unique_ptr<desk::DeskCalculator> calculator;
    std::unique_ptr<report::PrinterPort> printer;
    std::unique_ptr<access::DenominationList> euroSheet, crownSheet;
};

// Connects every entry that has its operation. `screen` is the journal screen the menu serves.
void wireMainMenu(MainMenu &menu, Session &s, MainWindow &window, journal::gui::JournalScreen &screen,
                  RunServices &services);

// What a setup screen of the menu System leaves behind.
enum class AfterSetup { Refresh, ShowAnew };

// The frame around a setup screen of the menu System: the page keys are released, the journal's
// current line is remembered, `screen` runs (it positions or filters its own table and shows
// itself modally), the journal returns to the remembered line when it has lines, and the journal
// screen is refreshed or closed and shown anew (picking up changed names, captions, settings).
void runSetupScreen(Session &s, MainWindow &window, journal::gui::JournalScreen &journalScreen, AfterSetup after,
                    const std::function<void()> &screen);

// Creates the journal screen of the open year and installs the main menu over `window` (any
// menu installed before is retired). The window shows the returned screen.
QWidget *createJournalScreen(Session &s, MainWindow &window, RunServices &services);

} // namespace omra::shell::gui
