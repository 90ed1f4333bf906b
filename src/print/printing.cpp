// Running printouts.
#include "print/printing.h"

#include "print/layout_files.h"

namespace omra::print {

report::PrintOutcome makeDocument(const report::Printout &p, const report::PrintRequest &request)
{
    return report::makeDocument(p, request, [&request](const QString &name) {
        return layoutToRun(request.programDir, name);
    });
}

report::PrintOutcome runPrintout(const report::Printout &p, const report::PrintRequest &request,
                                 PrintMode mode, report::PrinterPort &printer)
{
    report::PrintOutcome out = makeDocument(p, request);
    if (!out.ok)
        return out;
    sendToPrinter(out.document, mode, printer, p.alwaysPreview);
    out.printed = true;
    return out;
}

} // namespace omra::print
