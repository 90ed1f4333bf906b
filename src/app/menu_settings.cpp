// The entries of the setup screens of the year and of the installation (menu System).
#include "app/menu_actions.h"

#include "charts/gui/goals_screen.h"
#include "platform/dbf/table.h"
#include "settings/gui/setup_screens.h"
#include "session/session.h"
#include "store/open_year.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireSettingsMenu(const MenuWiring &w)
{
    auto setup = [&s = w.s, &window = w.window, &screen = w.screen](AfterSetup after,
                                                                     void (*screenOf)(Session &, QWidget *)) {
        return [&s, &window, &screen, after, screenOf] {
            runSetupScreen(s, window, screen, after, [&s, &window, screenOf] { screenOf(s, &window); });
        };
    };
    using namespace settings::gui;
    // Names, captions and settings show on the journal screen only when it is shown anew.
    w.menu.setHandler(u"system.identification"_s, setup(AfterSetup::ShowAnew, runIdentificationScreen));
    w.menu.setHandler(u"system.registers"_s, setup(AfterSetup::Refresh, runRegistersScreen));
    w.menu.setHandler(u"system.columns.codes"_s, setup(AfterSetup::Refresh, runCodesScreen));
    w.menu.setHandler(u"system.columns.captions"_s, setup(AfterSetup::ShowAnew, runCaptionsScreen));
    w.menu.setHandler(u"system.collections"_s, setup(AfterSetup::Refresh, runCollectionsScreen));
    w.menu.setHandler(u"system.settings"_s, setup(AfterSetup::ShowAnew, runSettingsScreen));
    w.menu.setHandler(u"system.goals"_s, setup(AfterSetup::Refresh, [](Session &s, QWidget *parent) {
                          try {
                              const auto table = charts::openGoalsTable(s.year->folder());
                              charts::GoalsSetup goals(*table, s.year->year(), *s.ui);
                              charts::gui::GoalsScreen screen(goals, parent);
                              screen.exec();
                          } catch (const dbf::Error &e) {
                              s.ui->error(u"Ciele zbierok"_s, e.message());
                          }
                      }));
}

} // namespace omra::app
