// The entries of the start-up and shutdown part: backup, the calculator, the end of the program.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "platform/desk/gui/calculator_window.h"
#include "shell/gui/backup_media_dialogs.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "shell/manual_backup.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireShellMenu(const MenuWiring &w)
{
    w.menu.setHandler(u"system.calculator"_s, [&w = w.window, &services = w.services] { services.calculator->open(&w); });
    w.menu.setHandler(u"system.backup"_s, w.closedScreen([&s = w.s] { shell::backUpData(s); }));
    w.menu.setHandler(u"system.backup.external"_s,
                      w.closedScreen([&s = w.s, &window = w.window] { shell::gui::showExternalBackup(s, &window); }));
    w.menu.setHandler(u"system.restore"_s, w.closedScreen([&s = w.s, &window = w.window] { shell::gui::showRestore(s, &window); }));
    w.menu.setHandler(u"system.quit"_s, [&window = w.window] { window.endProgram(shell::EndPath::Koniec); });
}

} // namespace omra::app
