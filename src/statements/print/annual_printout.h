// The annual statement on finances as a registered printout ("rocvyk2") and the menu action
// Tlač -> "Ročný výkaz o hospodárení".
#pragma once

#include <QDate>

namespace omra {
struct Session;
}
namespace omra::print {
class PeriodAsker;
}
namespace omra::report {
class PrintoutRegistry;
class PrinterPort;
struct Printout;
}

namespace omra::statements {

struct AnnualStatement;
struct StatementTax;

// Registers "rocvyk2", printed from an AnnualStatement of the open year: the menu's for the
// period of its dialog, the layout editor's preview (on `session` when given) over the last period
// chosen, and "omra print rocvyk2" on the year of `session` that the command opened with
// --year YYYY and --today D (the day compiled and approved), over --from D and --to D (the period
// of the heading; by default the whole year, or up to today when that is earlier).
void addAnnualStatementPrintout(report::PrintoutRegistry &registry, Session *session = nullptr);
report::Printout annualStatementPrintout(Session *session = nullptr);

// The menu action: the date dialog "Účtovné obdobie" (the period of the heading), then the
// statement of the open year for that period, printed the layout (or the user's copy in tlac) in the print mode `prn`. For the years whose
// tax computation prints its worksheet, that printout of `registry` comes first. Messages go to
// the session's UI. The journal is left on its last line.
void runAnnualStatementPrint(Session &session, print::PeriodAsker &periods, report::PrinterPort &printer,
                             const report::PrintoutRegistry *registry = nullptr);

// The worksheet of the tax return that the years 2012 to 2021 print with their statement (the
// printout of `registry` named by `tax`); nothing for the other years. The journal is left on its
// last line.
void printTaxWorksheet(Session &session, const StatementTax &tax, report::PrinterPort &printer,
                       const report::PrintoutRegistry *registry);

} // namespace omra::statements
