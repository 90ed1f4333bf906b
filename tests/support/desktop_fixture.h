// The desktop program as the menu tests drive it: the year 2026 with two cash lines, the run's
// services, and the main window showing the journal screen under the main menu.
#pragma once

#include "app/menu_actions.h"
#include "app/run_services.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "support/journal_builder.h"

#include <gtest/gtest.h>
#include <memory>

namespace omra::testing {

struct DesktopFixture : ::testing::Test
{
    ProgramFixture fx{2026};
    ui::ScriptedUi ui{true};
    Session s{fx.root(), ui};
    app::RunServices services;
    std::unique_ptr<shell::gui::MainWindow> window;

    void SetUp() override
    {
        s.year = store::OpenYear::open(s.folder, 2026);
        s.state.nrocn = 2026;
        addRecord(s.year->omra(), {{u"por_c", 1}, {u"ucet", u"P"}, {u"pokl_p", eur(1000)}, {u"p14", eur(1000)}});
        addRecord(s.year->omra(), {{u"por_c", 2}, {u"ucet", u"P"}, {u"pokl_v", eur(300)}, {u"v25", eur(300)}});
        s.year->goLast();
        window = std::make_unique<shell::gui::MainWindow>(s);
        app::attachJournalScreen(*window, services);
        window->showJournalScreen();
        window->show();
    }

    // The menu over the journal screen on show (a retired one may linger until deleted).
    shell::gui::MainMenu *menu() const
    {
        for (auto *m : window->findChildren<shell::gui::MainMenu *>(Qt::FindDirectChildrenOnly))
            if (m->menuBar() == window->menuWidget())
                return m;
        return nullptr;
    }
};

} // namespace omra::testing
