// The entries of the running totals and the balances.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "charts/goals.h"
#include "charts/gui/chart_window.h"
#include "charts/print/chart_page.h"
#include "journal/gui/journal_screen.h"
#include "print/print_mode.h"
#include "settings/identification_values.h"
#include "store/open_year.h"
#include "shell/gui/main_window.h"
#include "session/session.h"
#include "shell/gui/menu_bar.h"
#include "totals/gui/balances_screen.h"
#include "totals/gui/totals_screen.h"
#include "totals/gui/collections_screen.h"
#include "totals/print/collections_printout.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireTotalsMenu(const MenuWiring &w)
{
    Session &s = w.s;
    shell::gui::MainWindow &window = w.window;
    w.menu.setHandler(u"overview.totals"_s, w.overJournal([&s, &window] { totals::gui::showTotals(s, &window); }));
    w.menu.setHandler(u"overview.balances"_s, [&screen = w.screen, show = w.overJournal([&s, &window] {
                                                  totals::gui::showBalances(s, &window);
                                              })] {
        // The balances table takes the place of the editing summary.
        screen.discardEditingSummary();
        show();
    });
    w.menu.setHandler(u"overview.collections"_s,
                      w.overJournal([&s, &window, &services = w.services] {
                          QStringList goals;
                          try {
                              for (const charts::GoalProgress &p : charts::goalsProgress(*s.year))
                                  goals << charts::goalLine(p);
                          } catch (const dbf::Error &e) {
                              goals << e.message();
                          }
                          totals::gui::showCollections(
                              totals::collectionBalances(*s.year),
                              [&s, &services] { totals::printCollections(s, services.printouts, *services.printer); }, &window,
                              goals);
                      }));
    w.menu.setHandler(u"overview.charts"_s, w.overJournal([&s, &window, &services = w.services] {
                          const QString parish = settings::readIdentification(s.year->udaje()).nazov1.trimmed();
                          charts::gui::ChartWindow chart(
                              [&s, parish](const QString &name) {
                                  try {
                                      return charts::chartDocument(charts::chartOf(name, *s.year, s.today()), parish);
                                  } catch (const dbf::Error &e) {
                                      charts::Chart empty;
                                      empty.name = name;
                                      empty.title = charts::chartTitle(name);
                                      empty.notes << e.message();
                                      return charts::chartDocument(empty, parish);
                                  }
                              },
                              [&s, &services](const report::Document &doc) {
                                  print::sendToPrinter(doc, print::printModeFrom(s.state.prn), *services.printer, false);
                              },
                              &window);
                          chart.exec();
                      }));
}

} // namespace omra::app
