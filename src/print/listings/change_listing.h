// "Zmeny v denníku": the year's history of changes of a period as a printout (layout "zmeny"),
// for the menu and for "omra print zmeny --year Y [--from D --to D]".
#pragma once

#include <QDate>

namespace omra { struct Session; }
namespace omra::report { class PrintoutRegistry; class PrinterPort; }

namespace omra::print {

// With `session`, the layout editor's preview and "omra print zmeny" (on the year the command
// opened) build on its open year.
void addChangeListingPrintout(report::PrintoutRegistry &registry, Session *session);

// The menu's print: the open year's changes (journal::changesPeriod).
void printChanges(Session &session, const report::PrintoutRegistry &registry, report::PrinterPort &printer);
// The same for the changes made from `from` to `to`.
void printChanges(Session &session, const report::PrintoutRegistry &registry, report::PrinterPort &printer,
                  const QDate &from, const QDate &to);

} // namespace omra::print
