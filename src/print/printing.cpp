// Running printouts.
#include "print/printing.h"

#include "platform/dbf/table.h"
#include "print/form_customization.h"
#include "print/layout_files.h"
#include "print/parish_values.h"
#include "store/program_folder.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::print {

namespace {

report::PrintOutcome make(const report::Printout &p, const report::PrintRequest &request, report::PageSink *sink,
                          bool paged, const report::PageReport &countFirst = {})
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
    report::PrintOutcome out = paged ? report::makePagedDocument(p, request, locate, info, countFirst)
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

namespace {

// The pages of a run gathered as the document would hold them, each told to `progress`.
struct GatheringSink : report::PageSink
{
    std::vector<report::Page> pages;
    report::PageReport progress;
    void begin(const report::Document &) override { pages.clear(); }
    void page(const report::Page &page) override
    {
        pages.push_back(page);
        if (progress)
            progress(int(pages.size()));
    }
    void end(const QStringList &, bool) override {}
};

// The printout laid out whole, the pages counted on the printer's progress as they come (how
// many there will be is known only at the end). Not to be stopped: nothing is changed yet, and
// what follows (the printer dialog, the preview) can still be left.
report::PrintOutcome laidOutWhole(const report::Printout &p, const report::PrintRequest &request,
                                  report::PrinterPort &printer)
{
    ui::UiPort *ui = printer.progressUi();
    if (!ui || p.laidOutWhole)
        return makeDocument(p, request);
    GatheringSink sink;
    report::PrintOutcome out;
    {
        ui::Progress progress(*ui, u"Pripravujú sa strany zostavy %1"_s.arg(p.title.isEmpty() ? p.name : p.title), 0);
        sink.progress = progress.report();
        out = makeDocument(p, request, &sink);
    }
    out.document.pages = std::move(sink.pages);
    return out;
}

// The printout to be printed as its pages are laid out, so that a long one is never held whole:
// its run goes to the end once first, the pages counted on the printer's progress, so that the
// printer dialog knows the pages to offer, every message is told before a page is printed, and a
// run that stops prints nothing. Not to be stopped, as above.
report::PrintOutcome laidOutAsPrinted(const report::Printout &p, const report::PrintRequest &request,
                                      report::PrinterPort &printer)
{
    ui::UiPort *ui = printer.progressUi();
    std::optional<ui::Progress> progress;
    if (ui)
        progress.emplace(*ui, u"Pripravujú sa strany zostavy %1"_s.arg(p.title.isEmpty() ? p.name : p.title), 0);
    const report::PageReport count = progress ? progress->report() : report::PageReport([](int) { return true; });
    return make(p, request, nullptr, true, count);
}

} // namespace

report::PrintOutcome runPrintout(const report::Printout &p, const report::PrintRequest &request,
                                 PrintMode mode, report::PrinterPort &printer, const ShowMessages &show)
{
    const bool previews = p.alwaysPreview || mode == PrintMode::PreviewThenDialog || mode == PrintMode::Preview;
    report::PrintOutcome out = !printer.laysOutAsShown() ? laidOutWhole(p, request, printer)
                               : previews                ? makePagedDocument(p, request)
                               : p.laidOutWhole          ? laidOutWhole(p, request, printer)
                                                         : laidOutAsPrinted(p, request, printer);
    if (!out.messages.isEmpty() && show)
        show(out.messages);
    if (!out.ok)
        return out;
    if (out.paged && previews)
        printer.previewPages(*out.paged, p.alwaysPreview ? mode == PrintMode::PreviewThenDialog || mode == PrintMode::Dialog
                                                         : mode == PrintMode::PreviewThenDialog);
    else if (out.paged)
        printer.printPages(*out.paged, mode == PrintMode::Dialog);
    else
        sendToPrinter(out.document, mode, printer, p.alwaysPreview);
    out.printed = true;
    return out;
}

} // namespace omra::print
