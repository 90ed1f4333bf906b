// The entries of the accessories: the denomination lists in euro and in crowns.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "access/gui/denomination_dialog.h"
#include "access/print/denomination_printout.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireAccessMenu(const MenuWiring &w)
{
    Session &s = w.s;
    shell::gui::MainWindow &window = w.window;
    RunServices &services = w.services;
    // The sheets live for the run, so the counts are there at the next opening.
    auto sheet = [&s, &window, &printer = *services.printer](access::DenominationList &list) {
        return [&s, &window, &printer, &list] {
            access::gui::runDenominationList(
                list, [&s, &printer](const access::DenominationList &l) { access::printDenominationList(s, l, printer); },
                &window);
        };
    };
    w.menu.setHandler(u"system.denomination.eur"_s, sheet(*services.euroSheet));
    w.menu.setHandler(u"system.denomination.skk"_s, sheet(*services.crownSheet));
}

} // namespace omra::app
