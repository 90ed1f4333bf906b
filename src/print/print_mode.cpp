// Print modes.
#include "print/print_mode.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

PrintMode printModeFrom(int stored)
{
    // The range is checked before the cast, so a stored 0 or 7 cannot become a PrintMode without
    // an enumerator.
    if (stored >= 1 && stored <= 4)
        return PrintMode(stored);
    return PrintMode::PreviewThenDialog;
}

QString printModeText(PrintMode mode)
{
    switch (mode) {
    case PrintMode::PreviewThenDialog: return u"náhľad + nastavenia tlače"_s;
    case PrintMode::Preview: return u"náhľad"_s;
    case PrintMode::Dialog: return u"nastavenia tlače"_s;
    case PrintMode::Direct: return u"hneď tlačiť"_s;
    }
    return {};
}

void sendToPrinter(const report::Document &doc, PrintMode mode, report::PrinterPort &printer, bool alwaysPreview)
{
    // Matters only for the forced preview: modes 1 and 3 pass true, modes 2 and 4 false.
    const bool asks = mode == PrintMode::PreviewThenDialog || mode == PrintMode::Dialog;
    // Returns before the switch, so even Direct shows a preview here and does not print at once.
    if (alwaysPreview) {
        printer.preview(doc, asks);
        return;
    }
    switch (mode) {
    case PrintMode::PreviewThenDialog: printer.preview(doc, true); break;
    case PrintMode::Preview: printer.preview(doc, false); break;
    case PrintMode::Dialog: printer.printWithDialog(doc); break;
    case PrintMode::Direct: printer.printDirect(doc); break;
    }
}

} // namespace omra::print
