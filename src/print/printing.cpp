// Running printouts.
#include "print/printing.h"

#include "platform/dbf/table.h"
#include "print/form_customization.h"
#include "print/layout_files.h"
#include "print/parish_values.h"
#include "store/program_folder.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

namespace {

report::PrintOutcome make(const report::Printout &p, const report::PrintRequest &request, report::PageSink *sink,
                          bool paged)
{
    QString layoutName, path;
    // The parish of the program folder is the author, unless the printout names one itself.
    report::DocumentInfo info;
    const QString udaje = store::ProgramFolder(request.programDir).path(u"DBF/udaje.dbf"_s);
    if (!request.programDir.isEmpty() && QFileInfo::exists(udaje)) {
        try {
            const auto t = dbf::Table::open(udaje, dbf::Table::Mode::ReadOnly);
            const QVariantMap v = parishValues(*t);
            info.author = v.value(u"farnost"_s).toString().trimmed();
            if (info.author.isEmpty())
                info.author = v.value(u"nazov1"_s).toString().trimmed();
        } catch (const std::exception &) {
            // An unreadable table leaves the PDF without an author; the printout says the rest.
        }
    }
    if (const int year = request.options.value(u"year"_s).toString().toInt(); year > 0)
        info.subject = u"Rok %1"_s.arg(year);
    const auto locate = [&](const QString &name) {
        layoutName = name;
        path = layoutToRun(request.programDir, name);
        return path;
    };
    report::PrintOutcome out = paged ? report::makePagedDocument(p, request, locate, info)
                                     : report::makeDocument(p, request, locate, sink, info);
    const bool stopped = paged ? out.paged && out.paged->frame().stopped : out.document.stopped;
    const bool usersCopy = !path.isEmpty() && path != standardLayoutPath(request.programDir, layoutName);
    if (usersCopy && !out.messages.isEmpty() && !stopped)
        out.messages << restoreAdvice(request.programDir, layoutName, path, out.ok);
    return out;
}

} // namespace

report::PrintOutcome makeDocument(const report::Printout &p, const report::PrintRequest &request,
                                  report::PageSink *sink)
{
    return make(p, request, sink, false);
}

report::PrintOutcome makePagedDocument(const report::Printout &p, const report::PrintRequest &request)
{
    return make(p, request, nullptr, true);
}

report::PrintOutcome runPrintout(const report::Printout &p, const report::PrintRequest &request,
                                 PrintMode mode, report::PrinterPort &printer, const ShowMessages &show)
{
    const bool previews = p.alwaysPreview || mode == PrintMode::PreviewThenDialog || mode == PrintMode::Preview;
    report::PrintOutcome out = previews && printer.laysOutAsShown() ? makePagedDocument(p, request) : makeDocument(p, request);
    if (!out.messages.isEmpty() && show)
        show(out.messages);
    if (!out.ok)
        return out;
    if (out.paged)
        printer.previewPages(*out.paged, p.alwaysPreview ? mode == PrintMode::PreviewThenDialog || mode == PrintMode::Dialog
                                                         : mode == PrintMode::PreviewThenDialog);
    else
        sendToPrinter(out.document, mode, printer, p.alwaysPreview);
    out.printed = true;
    return out;
}

} // namespace omra::print
