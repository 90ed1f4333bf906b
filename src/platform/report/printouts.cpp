// Running registered printouts.
#include "platform/report/printouts.h"

#include "platform/report/engine.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

const Printout *PrintoutRegistry::find(const QString &name) const
{
    auto it = m_all.find(name);
    return it == m_all.end() ? nullptr : &it->second;
}

const Printout *PrintoutRegistry::findByLayout(const QString &layout) const
{
    QString base = layout;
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

PrintOutcome makeDocument(const Printout &p, const PrintRequest &request, const LayoutLocator &locate, PageSink *sink)
{
    PrintOutcome out;
    PrintJob job;
    try {
        job = p.build ? p.build(request) : PrintJob{};
    } catch (const std::exception &e) {
        out.messages << u"Zostavu %1 nemožno pripraviť: %2"_s.arg(p.name, QString::fromUtf8(e.what()));
        return out;
    }
    if (!job.error.isEmpty()) {
        out.messages << job.error;
        return out;
    }
    out.notices = job.notices;
    if (job.nothingToPrint)
        return out;
    const QString name = job.layout.isEmpty() ? p.layout : job.layout;
    const QString path = locate(name);
    Layout layout;
    try {
        layout = Layout::fromFile(path);
    } catch (const LayoutError &e) {
        // The file named as the user sees it in the program folder (tlac/doklad_.xml).
        QString message = e.message();
        const QString rel = request.programDir.isEmpty() ? QString() : QDir(request.programDir).relativeFilePath(path);
        if (!rel.isEmpty() && !rel.startsWith(u".."_s) && !QDir::isAbsolutePath(rel))
            message.replace(path, rel);
        out.messages << message;
        return out;
    }
    static const RowsSource oneEmpty({}, {QVariantList{}});
    const RecordSource &records = job.records ? *job.records : static_cast<const RecordSource &>(oneEmpty);
    try {
        out.document = sink ? runLayout(layout, records, job.values, {request.programDir}, *sink)
                            : runLayout(layout, records, job.values, {request.programDir});
    } catch (const std::exception &e) {
        // A record source over a damaged table may fail while it is read.
        out.messages << u"Zostavu %1 nemožno vytlačiť: %2"_s.arg(layout.name, QString::fromUtf8(e.what()));
        return out;
    }
    out.messages << out.document.messages;
    out.ok = !out.document.stopped;
    return out;
}

bool PdfPrinter::write(const Document &doc)
{
    m_error = writePdf(doc, m_path);
    m_written = m_error.isEmpty();
    return m_written;
}

} // namespace omra::report
