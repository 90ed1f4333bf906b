// The cash voucher as a registered printout ("doklad", "doklad3") and the menu action
// Tlač -> "Pokladničný doklad".
#pragma once

#include "platform/report/printer.h"
#include "print/voucher/print_flow.h"

namespace omra { struct Session; }
namespace omra::report { class PrintoutRegistry; }

namespace omra::print {

// Registers "doklad" (the layout that `tlac2` chooses) and "doklad3" (always three to a sheet).
// Every voucher print is the vouchers of a VoucherPrintJob: the menu's range dialog makes it, the
// layout editor's preview (on `session` when given) every voucher of the current line's cash
// register, and "omra print doklad" (on the year of `session` that the command opened with
// --year YYYY) the options: --register P1 (default P), --from N and --to M (default every
// document number), --dual 1, --tlac2 1|2 (default the stored setting).
void addVoucherPrintouts(report::PrintoutRegistry &registry, Session *session = nullptr);

// The menu action: the range dialog from the journal's current line, the vouchers, the layout of
// `tlac2` (or the user's copy in tlac) in the print mode `prn`. Prints nothing when cancelled or
// when `tlac2` is neither 1 nor 2. Messages of the printout go to the session's UI. The journal
// and its current line are left as they were.
void runVoucherPrint(Session &session, VoucherDialogs &dialogs, report::PrinterPort &printer);

} // namespace omra::print
