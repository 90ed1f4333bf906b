// The journal listings as registered printouts, and the menu action that runs one: remember the
// current line, the entry's dialog or list, the lines and values, the layout (the user's copy in
// tlac first) in the print mode, and the current line again. "omra print NAME" builds the same
// run from options instead of dialogs.
#pragma once

#include "print/listings/listing_entries.h"

namespace omra { struct Session; }
namespace omra::report {
class PrintoutRegistry;
class PrinterPort;
}

namespace omra::print {

// Registers the eighteen listings under their entry names. Every listing is built from a
// ListingRun on the open year's tables: the menu's dialogs make it, the layout editor's preview
// (on `session` when given) the dialogs' defaults, and "omra print" (on the year of `session`
// that the command opened with --year YYYY) those defaults with the options applied: --from D
// --to D for the entries with a date dialog (default: the year, up to today); --code K for the
// column picker (an income code; a base row K00 takes the column); --register R for the register
// picker. "polozky" with --code is the chosen-column listing, "poklad" with --register the
// one-register breakdown.
void addListingPrintouts(report::PrintoutRegistry &registry, Session *session = nullptr);

// A menu entry of a listing on the session's open year. `periods` shows the date dialogs; the
// lists of codes and registers go through the session's UI. The journal is not changed; the
// line current before is current again.
void runListing(Session &session, const ListingEntry &entry, PeriodAsker &periods,
                report::PrinterPort &printer, const report::PrintoutRegistry &registry);

} // namespace omra::print
