// The main window of the menu tests: over a session, its journal screen the program's own made
// with `services` (a test's printer among them), and the menu bar's menu.
#pragma once

#include "app/menu_actions.h"
#include "app/run_services.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

namespace omra::testing {

struct MenuWindow
{
    MenuWindow(Session &s, app::RunServices &services) : window(s)
    {
        window.setJournalScreenFactory([&services](Session &ss, shell::gui::MainWindow &w) {
            return app::createJournalScreen(ss, w, services);
        });
        window.showJournalScreen();
        for (auto *m : window.findChildren<shell::gui::MainMenu *>(Qt::FindDirectChildrenOnly))
            if (m->menuBar() == window.menuWidget())
                menu = m;
    }

    shell::gui::MainWindow window;
    shell::gui::MainMenu *menu = nullptr;   // null when the window has none, which a test asserts
};

} // namespace omra::testing
