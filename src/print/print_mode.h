// The print mode (tlac_prn, prn): what the user is offered before a page goes to the printer.
#pragma once

#include "platform/report/printer.h"

#include <QString>

namespace omra::print {

enum class PrintMode {
    PreviewThenDialog = 1,   // a preview; printing from it opens the printer dialog
    Preview = 2,             // a preview; printing from it goes to the default printer
    Dialog = 3,              // the printer dialog, then printing
    Direct = 4,              // printing at once on the default printer
};

// The mode of a stored number; anything but 1 to 4 (an unset or damaged setting) is mode 1,
// the one that asks most before paper is used.
PrintMode printModeFrom(int stored);

// The option text of a mode in the dialog "Nastavenie tlače" ("náhľad + nastavenia tlače", ...).
QString printModeText(PrintMode mode);

// Sends a document on its way in a mode. `alwaysPreview` is for the printouts that show a
// preview whatever the mode (the denomination lists); printing from that preview asks with the
// printer dialog in modes 1 and 3.
void sendToPrinter(const report::Document &doc, PrintMode mode, report::PrinterPort &printer,
                   bool alwaysPreview = false);

} // namespace omra::print
