// What happens to a finished printout: the four print modes and the printer they lead to
// (preview, printer dialog, default printer), and which layout file a printout runs.
#pragma once

#include "platform/report/document.h"

#include <QString>

namespace omra::report {

// The stored print mode (tlac_prn, prn).
enum class PrintMode {
    PreviewThenDialog = 1,   // a preview; printing from it opens the printer dialog
    Preview = 2,             // a preview; printing from it goes to the default printer
    Dialog = 3,              // the printer dialog, then printing
    Direct = 4,              // printing at once on the default printer
};

// The mode of a stored number; anything but 1 to 4 (an unset or damaged setting) is mode 1,
// the one that asks most before paper is used.
PrintMode printModeFrom(int stored);

// Where pages go. The Qt implementation shows the preview window and the printer dialog;
// tests use a stand-in that records the calls.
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

// Sends a document on its way in a mode. `alwaysPreview` is for the printouts that show a
// preview whatever the mode (the denomination lists); printing from that preview asks with the
// printer dialog in modes 1 and 3.
void sendToPrinter(const Document &doc, PrintMode mode, PrinterPort &printer, bool alwaysPreview = false);

// Layout files in the program folder (see layout.h for the arrangement). Names are looked up
// without regard to letter case.
QString standardLayoutPath(const QString &programDir, const QString &name);     // layouts/NAME.xml
QString customCopyPath(const QString &programDir, const QString &copyName);     // tlac/COPY.xml
QString factoryCopyPath(const QString &programDir, const QString &copyName);    // tlac0/COPY.xml

// The file a printout of layout `name` runs: the user's copy tlac/NAME_.xml when it exists,
// else the standard layout.
QString layoutToRun(const QString &programDir, const QString &name);

// Makes sure the user's copy `copyName` (e.g. "doklad_") exists in tlac, copying the factory
// copy from tlac0 when it is missing (an existing copy is never overwritten). Gives the copy's
// path, or an empty path and a Slovak message naming the layout when it cannot be made.
struct CopyResult
{
    QString path;
    QString error;
};
CopyResult prepareCustomCopy(const QString &programDir, const QString &copyName);

} // namespace omra::report
