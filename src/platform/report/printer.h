// Where a finished printout's pages go: the preview, the printer dialog or the default printer.
// Which of them comes first is the program's print mode (print/print_mode.h).
#pragma once

#include "platform/report/document.h"

namespace omra::report {

// The Qt implementation shows the preview window and the printer dialog; the batch command
// writes PDF files; tests use a stand-in that records the calls.
class PrinterPort
{
public:
    virtual ~PrinterPort() = default;
    // Shows the preview (modal); its print button opens the printer dialog when
    // `printWithDialog`, else prints on the default printer.
    virtual void preview(const Document &doc, bool printWithDialog) = 0;
    // The printer dialog, then printing; false when cancelled or failed.
    virtual bool printWithDialog(const Document &doc) = 0;
    // Printing on the default printer without a dialog; false when it failed.
    virtual bool printDirect(const Document &doc) = 0;
};

} // namespace omra::report
