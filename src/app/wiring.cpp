/*
 * Installs the factory for the journal screen; it captures the services by reference, so they must
 * outlive its last call.
 */
#include "app/wiring.h"

#include "shell/gui/main_window.h"
#include "shell/gui/menu_actions.h"

namespace omra::app {

void attachJournalScreen(shell::gui::MainWindow &window, shell::gui::RunServices &services)
{
    window.setJournalScreenFactory([&services](Session &s, shell::gui::MainWindow &w) {
        return shell::gui::createJournalScreen(s, w, services);
    });
}

} // namespace omra::app
