// Running a registered printout in the program: the layout file it runs (the user's copy in
// tlac wins over the standard layout), then the print mode decides where the pages go.
#pragma once

#include "platform/report/printouts.h"
#include "print/print_mode.h"

#include <functional>

namespace omra::print {

// Builds the printout's records and runs its layout (see layoutToRun). When the user's copy of
// the layout cannot be read or has faulty expressions, the last message says how to bring the
// standard form back.
report::PrintOutcome makeDocument(const report::Printout &p, const report::PrintRequest &request,
                                  report::PageSink *sink = nullptr);
// The same with the pages laid out as they are shown (report::makePagedDocument).
report::PrintOutcome makePagedDocument(const report::Printout &p, const report::PrintRequest &request);

// Shows the messages of a printout (in the window: one warning box).
using ShowMessages = std::function<void(const QStringList &messages)>;

// makeDocument, then the document goes to `printer` in `mode`. The messages go to `show`
// first, before any preview or printer dialog, so that the user knows what is wrong with the
// pages about to be shown; the caller shows them no more. A preview on a printer that lays pages
// out as they are shown gets them so; what later pages report, the preview shows itself.
report::PrintOutcome runPrintout(const report::Printout &p, const report::PrintRequest &request,
                                 PrintMode mode, report::PrinterPort &printer, const ShowMessages &show = {});

} // namespace omra::print
