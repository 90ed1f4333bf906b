// Running a registered printout in the program: the layout file it runs (the user's copy in
// tlac wins over the standard layout), then the print mode decides where the pages go.
#pragma once

#include "platform/report/printouts.h"
#include "print/print_mode.h"

namespace omra::print {

// Builds the printout's records and runs its layout (see layoutToRun).
report::PrintOutcome makeDocument(const report::Printout &p, const report::PrintRequest &request);

// makeDocument, then the document goes to `printer` in `mode`.
report::PrintOutcome runPrintout(const report::Printout &p, const report::PrintRequest &request,
                                 PrintMode mode, report::PrinterPort &printer);

} // namespace omra::print
