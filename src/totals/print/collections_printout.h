// The printout "Zbierky - prehľad odoslania" (layout zbodosl): one row per collection of the
// open year with what it collected, sent on and still has to send; those with money left first
// and marked.
#pragma once

namespace omra { struct Session; }
namespace omra::report { class PrintoutRegistry; class PrinterPort; }

namespace omra::totals {

// Registers "zbodosl" on the open year of `session` when given: the layout editor's preview, and
// "omra print zbodosl --year Y" on the year Y that the command opened. The menu prints the
// session's open year.
void addCollectionPrintouts(report::PrintoutRegistry &registry, Session *session = nullptr);

// The menu's print: the session's print mode, messages to its UI.
void printCollections(Session &session, const report::PrintoutRegistry &registry, report::PrinterPort &printer);

} // namespace omra::totals
