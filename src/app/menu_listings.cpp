// The journal listings of the menu Tlač: the overviews, the breakdowns and summaries by column
// and by register, the thematic listings and the pages of the money journal.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "print/gui/period_dialog.h"
#include "print/listings/listing_print.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

namespace omra::app {

void wireListingsMenu(const MenuWiring &w)
{
    for (const print::ListingEntry &entry : print::listingEntries()) {
        w.menu.setHandler(entry.menuId, [&s = w.s, &window = w.window, &services = w.services, &screen = w.screen,
                                         &entry] {
            print::gui::QtPeriodAsker periods(&window);
            print::runListing(s, entry, periods, *services.printer, services.printouts);
            screen.refresh();
        });
    }
}

} // namespace omra::app
