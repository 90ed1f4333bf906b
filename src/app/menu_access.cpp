// The entries of the accessories: the denomination lists in euro and in crowns.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "access/gui/denomination_print.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireAccessMenu(const MenuWiring &w)
{
    Session &s = w.s;
    shell::gui::MainWindow &window = w.window;
    RunServices &services = w.services;
    w.menu.setHandler(u"system.denomination.eur"_s, [&s, &window, &services] {
        access::runDenominationSheet(s, *services.euroSheet, *services.printer, &window);
    });
    w.menu.setHandler(u"system.denomination.skk"_s, [&s, &window, &services] {
        access::runDenominationSheet(s, *services.crownSheet, *services.printer, &window);
    });
}

} // namespace omra::app
