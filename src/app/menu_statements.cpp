// The entries of the statements: the statement data of the year and the annual statement.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "print/gui/period_dialog.h"
#include "session/session.h"
#include "settings/gui/statement_data_screen.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "statements/annual_statement_year.h"
#include "statements/print/annual_printout.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireStatementsMenu(const MenuWiring &w)
{
    w.menu.setHandler(u"system.statementData"_s, [&s = w.s, &window = w.window, &screen = w.screen] {
        runSetupScreen(s, window, screen, AfterSetup::ShowAnew, [&] {
            if (!s.year)
                return;
            statements::YearData data;
            statements::readYearData(*s.year, data);
            settings::gui::showStatementData(s, statements::computedTaxOf(data), &window);
        });
    });
    // The statement leaves the journal on its last line; the screen shows it there.
    w.menu.setHandler(u"print.statement"_s, [&s = w.s, &window = w.window, &services = w.services, &screen = w.screen] {
        print::gui::QtPeriodAsker periods(&window);
        statements::runAnnualStatementPrint(s, periods, *services.printer, &services.printouts);
        screen.refresh();
    });
}

} // namespace omra::app
