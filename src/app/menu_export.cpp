// The entry of the menu Export: the annual statement as a spreadsheet for the diocesan office.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "print/gui/period_dialog.h"
#include "print/period.h"
#include "session/session.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "statements/annual_export.h"
#include "statements/print/annual_printout.h"
#include "statements/tax_return.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

// Connects the export entry to a fixed sequence: announcement, question for the period, export,
// refresh of the journal screen. The handler dereferences s.year, so it needs an open year.
void wireExportMenu(const MenuWiring &w)
{
    w.menu.setHandler(u"export.statementXls"_s, [&s = w.s, &window = w.window, &services = w.services, &screen = w.screen] {
        statements::announceAnnualExport(s);
        print::gui::QtPeriodAsker periods(&window);
        // The period is asked on each run, with the session's current day and the open journal at
        // hand.
        const print::Period period = print::askPeriod(print::PeriodDialog::TitlePage, s.state, s.today(), periods,
                                                      &s.year->omra(), s.ui);
        // The export gets the worksheet printing as a callback, which keeps the printer and the
        // printout registry out of its own parameters.
        statements::exportAnnualStatement(s, period.from, period.to, [&](const statements::StatementTax &tax) {
            statements::printTaxWorksheet(s, tax, *services.printer, &services.printouts);
        });
        screen.refresh();
    });
}

} // namespace omra::app
