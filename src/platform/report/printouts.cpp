// Running registered printouts.
#include "platform/report/printouts.h"

#include "platform/report/engine.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"

#include <QDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

// Looks printouts up and turns one into a finished document. The registry gives pointers into its
// own map, so they are good only while it lives. makeDocument runs the stages in order (build the
// job, load the layout, run it over the records), and a failure at one stage ends the run with a
// message in the outcome. PdfPrinter then stands at the printer end and writes the document to its
// path.
const Printout *PrintoutRegistry::find(const QString &name) const
{
    auto it = m_all.find(name);
    return it == m_all.end() ? nullptr : &it->second;
}

const Printout *PrintoutRegistry::findByLayout(const QString &layout) const
{
    QString base = layout;
    // A trailing underscore marks the user's copy, so "doklad_" is looked up as "doklad".
    if (base.endsWith(u'_')) base.chop(1);
    // Several printouts may run one layout (the thematic listings run "polozky"): the one of
    // the layout's own name stands for it.
    if (const Printout *own = find(base.toLower()); own && own->layout.compare(base, Qt::CaseInsensitive) == 0)
        return own;
    for (const auto &[n, p] : m_all)
        if (p.layout.compare(base, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

namespace {

QString textOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v.toString().trimmed() : QString();
}

// "Rok 2025", or "Obdobie 01.03.2025 – 30.06.2025" for a part of the year.
QString periodOf(const QVariantMap &values)
{
    for (const auto &[fromName, toName] : {std::pair{u"ved_od"_s, u"ved_do"_s}, std::pair{u"obdobie_od"_s, u"obdobie_do"_s}}) {
        const QDate from = values.value(fromName).toDate(), to = values.value(toName).toDate();
        if (!from.isValid() || !to.isValid())
            continue;
        if (from == QDate(from.year(), 1, 1) && to == QDate(from.year(), 12, 31))
            return u"Rok %1"_s.arg(from.year());
        return u"Obdobie %1 – %2"_s.arg(from.toString(u"dd.MM.yyyy"_s), to.toString(u"dd.MM.yyyy"_s));
    }
    for (const QString &name : {u"nrocn"_s, u"rok"_s})
        if (const int year = values.value(name).toInt(); year > 0)
            return u"Rok %1"_s.arg(year);
    return {};
}

QString parishOf(const QVariantMap &values, const RecordSource *records)
{
    for (const char16_t *name : {u"farnost", u"nazov1", u"nazov"}) {
        const QString n = QString::fromUtf16(name);
        if (const QString t = textOf(values.value(n)); !t.isEmpty())
            return t;
        if (records && records->count() > 0 && records->fieldNames().contains(u"udaje."_s + n))
            if (const QString t = textOf(records->value(0, u"udaje."_s + n)); !t.isEmpty())
                return t;
    }
    return {};
}

} // namespace

namespace {

// What a run needs: the job's records and values, the layout read, and the document's info.
struct Prepared
{
    PrintJob job;
    Layout layout;
    RunOptions options;
};

std::optional<Prepared> prepare(const Printout &p, const PrintRequest &request, const LayoutLocator &locate,
                                DocumentInfo info, PrintOutcome &out)
{
    Prepared r;
    PrintJob &job = r.job;
    try {
        job = request.prepared ? request.prepared() : p.build ? p.build(request) : PrintJob{};
    } catch (const std::exception &e) {
        out.messages << u"Zostavu %1 nemožno pripraviť: %2"_s.arg(p.name, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    if (!job.error.isEmpty()) {
        out.messages << job.error;
        out.wrongOption = job.wrongOption;
        return std::nullopt;
    }
    out.notices = job.notices;
    out.precededBy = job.precededBy;
    if (job.nothingToPrint)
        return std::nullopt;
    const QString name = job.layout.isEmpty() ? p.layout : job.layout;
    const QString path = locate(name);
    try {
        r.layout = Layout::fromFile(path);
    } catch (const LayoutError &e) {
        // The file named as the user sees it in the program folder (tlac/doklad_.xml).
        QString message = e.message();
        const QString rel = request.programDir.isEmpty() ? QString() : QDir(request.programDir).relativeFilePath(path);
        if (!rel.isEmpty() && !rel.startsWith(u".."_s) && !QDir::isAbsolutePath(rel))
            message.replace(path, rel);
        out.messages << message;
        return std::nullopt;
    }
    info.title = p.title.isEmpty() ? r.layout.name : p.title;
    if (const QString parish = parishOf(job.values, job.records.get()); !parish.isEmpty())
        info.author = parish;
    if (const QString period = periodOf(job.values); !period.isEmpty())
        info.subject = period;
    r.options = RunOptions{request.programDir, info};
    return r;
}

} // namespace

PrintOutcome makeDocument(const Printout &p, const PrintRequest &request, const LayoutLocator &locate, PageSink *sink,
                          DocumentInfo info)
{
    PrintOutcome out;
    const std::optional<Prepared> run = prepare(p, request, locate, std::move(info), out);
    if (!run)
        return out;
    static const RowsSource oneEmpty({}, {QVariantList{}});
    const RecordSource &records = run->job.records ? *run->job.records : static_cast<const RecordSource &>(oneEmpty);
    try {
        out.document = sink ? runLayout(run->layout, records, run->job.values, run->options, *sink)
                            : runLayout(run->layout, records, run->job.values, run->options);
    } catch (const std::exception &e) {
        // A record source over a damaged table may fail while it is read.
        out.messages << u"Zostavu %1 nemožno vytlačiť: %2"_s.arg(run->layout.name, QString::fromUtf8(e.what()));
        return out;
    }
    out.messages << out.document.messages;
    out.ok = !out.document.stopped;
    return out;
}

PrintOutcome makePagedDocument(const Printout &p, const PrintRequest &request, const LayoutLocator &locate,
                               DocumentInfo info, const PageReport &countFirst)
{
    PrintOutcome out;
    std::optional<Prepared> run = prepare(p, request, locate, std::move(info), out);
    if (!run)
        return out;
    std::shared_ptr<const RecordSource> records = run->job.records;
    if (!records)
        records = std::make_shared<RowsSource>(QStringList{}, std::vector<QVariantList>{QVariantList{}});
    try {
        out.paged = std::make_shared<PagedDocument>(run->layout, std::move(records), run->job.values, run->options,
                                                    run->job.keepAlive);
        out.paged->page(0);
        if (countFirst)
            out.paged->pageCount([&countFirst](int pages) {
                countFirst(pages);
                return true;
            });
    } catch (const std::exception &e) {
        out.messages << u"Zostavu %1 nemožno vytlačiť: %2"_s.arg(run->layout.name, QString::fromUtf8(e.what()));
        out.paged.reset();
        return out;
    }
    out.messages << out.paged->frame().messages;
    out.ok = !out.paged->frame().stopped;
    if (!out.ok)
        out.paged.reset();
    return out;
}

bool PdfPrinter::write(const Document &doc)
{
    m_error = writePdf(doc, m_path, progress);
    m_written = m_error.isEmpty();
    return m_written;
}

} // namespace omra::report
