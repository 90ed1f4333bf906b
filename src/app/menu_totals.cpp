// The entries of the running totals and the balances.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "shell/gui/main_window.h"
#include "session/session.h"
#include "shell/gui/menu_bar.h"
#include "totals/gui/balances_screen.h"
#include "totals/gui/totals_screen.h"
#include "totals/gui/collections_screen.h"
#include "totals/print/collections_printout.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

// Opens the totals, balances and collections windows over the journal screen, all through
// overJournal, so the page keys are released before and the screen is refreshed after. Balances
// adds a step of its own in front of that frame.
void wireTotalsMenu(const MenuWiring &w)
{
    Session &s = w.s;
    shell::gui::MainWindow &window = w.window;
    w.menu.setHandler(u"overview.totals"_s, w.overJournal([&s, &window] { totals::gui::showTotals(s, &window); }));
    // The framed operation is built once here and stored in the outer handler, which can then act
    // before the page keys are released.
    w.menu.setHandler(u"overview.balances"_s, [&screen = w.screen, show = w.overJournal([&s, &window] {
                                                  totals::gui::showBalances(s, &window);
                                              })] {
        // The balances table takes the place of the editing summary.
        screen.discardEditingSummary();
        show();
    });
    // The balances are computed anew at each opening and need an open year; printing starts from
    // the session again and does not receive the list shown in the window.
    w.menu.setHandler(u"overview.collections"_s,
                      w.overJournal([&s, &window, &services = w.services] {
                          totals::gui::showCollections(
                              totals::collectionBalances(*s.year),
                              [&s, &services] { totals::printCollections(s, services.printouts, *services.printer); }, &window);
                      }));
}

} // namespace omra::app
