// The entries of the menu Tlač: the cash voucher, the print settings, the customized layouts.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "platform/dbf/table.h"
#include "print/gui/form_customization_dialog.h"
#include "print/gui/print_settings_dialog.h"
#include "print/voucher/gui/dialogs.h"
#include "session/session.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wirePrintMenu(const MenuWiring &w)
{
    Session &s = w.s;
    shell::gui::MainWindow &window = w.window;
    RunServices &services = w.services;
    w.menu.setHandler(u"print.voucher"_s, [&s, &window, &services, &screen = w.screen] {
        print::gui::runVoucherPrint(s, *services.printer, &window);
        screen.refresh();
    });
    w.menu.setHandler(u"print.layouts"_s, [&s, &window, &services] {
        print::gui::FormCustomizationDialog dialog(s.folder.root(), {}, &window, &services.printouts);
        dialog.exec();
    });
    w.menu.setHandler(u"print.settings"_s, [&s, &window] {
        dbf::Table &udaje = s.year->udaje();
        const int stored = udaje.recordCount() > 0 ? int(udaje.integer(0, u"tlac_prn"_s)) : 1;
        const auto mode = print::gui::PrintSettingsDialog::ask(stored, &window);
        if (!mode)
            return;
        try {
            if (udaje.recordCount() > 0) {
                udaje.setInteger(0, u"tlac_prn"_s, *mode);
                udaje.commit(0);
            }
            s.state.prn = *mode;
        } catch (const dbf::Error &e) {
            udaje.revert(0);
            s.ui->error(u"Chyba"_s, e.message());
        }
    });
}

} // namespace omra::app
