// The desktop program's journal screen with its main menu: every time the main window shows the
// journal screen (at start and after operations that reopen tables), it is created here with a
// fresh menu bar whose entries are connected to their operations.
#pragma once

namespace omra::shell::gui {
class MainWindow;
struct RunServices;
}

namespace omra::app {

void attachJournalScreen(shell::gui::MainWindow &window, shell::gui::RunServices &services);

} // namespace omra::app
