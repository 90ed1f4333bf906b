// Running printouts.
#include "print/printing.h"

#include "print/form_customization.h"
#include "print/layout_files.h"

#include <QFileInfo>

namespace omra::print {

report::PrintOutcome makeDocument(const report::Printout &p, const report::PrintRequest &request,
                                  report::PageSink *sink)
{
    QString layoutName, path;
    report::PrintOutcome out = report::makeDocument(p, request, [&](const QString &name) {
        layoutName = name;
        path = layoutToRun(request.programDir, name);
        return path;
    }, sink);
    const bool usersCopy = !path.isEmpty() && path != standardLayoutPath(request.programDir, layoutName);
    if (usersCopy && !out.messages.isEmpty() && !out.document.stopped)
        out.messages << restoreAdvice(request.programDir, layoutName, path, out.ok);
    return out;
}

report::PrintOutcome runPrintout(const report::Printout &p, const report::PrintRequest &request,
                                 PrintMode mode, report::PrinterPort &printer, const ShowMessages &show)
{
    report::PrintOutcome out = makeDocument(p, request);
    if (!out.messages.isEmpty() && show)
        show(out.messages);
    if (!out.ok)
        return out;
    sendToPrinter(out.document, mode, printer, p.alwaysPreview);
    out.printed = true;
    return out;
}

} // namespace omra::print
