// "omra print NAME --pdf FILE [--text FILE] [--option value ...]": writes a printout to PDF
// without a window, through the same preparation as the menu entry (records, the user's layout
// copy, the engine); --text writes the laid-out pages in their readable text form as well or
// instead (see platform/report/document_text.h).
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/run_folder.h"
#include "app/printouts.h"
#include "platform/core/files.h"

#include "platform/report/document_text.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/printouts.h"
#include "print/printing.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

int runPrint(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString name, pdf, text;
    QVariantMap options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(u"--"_s)) {
            if (i + 1 >= args.size()) {
                err << u"Voľbe %1 chýba hodnota.\n"_s.arg(a);
                return 2;
            }
            const QString key = a.mid(2), value = args[++i];
            if (key == u"pdf"_s) pdf = value;
            else if (key == u"text"_s) text = value;
            else options.insert(key, value);
        } else if (name.isEmpty()) {
            name = a;
        } else {
            err << u"Nadbytočný argument: %1\n"_s.arg(a);
            return 2;
        }
    }
    if (name.isEmpty() || (pdf.isEmpty() && text.isEmpty())) {
        err << u"Použitie: omra print ZOSTAVA --pdf SÚBOR [--text SÚBOR] [--voľba hodnota ...]\n"_s;
        return 2;
    }
    // A printout may read the data directory: not while another program works with it.
    shell::ProgramLock lock(app::runFolder());
    if (QFileInfo(store::ProgramFolder(app::runFolder()).dataDir()).isDir() && !lock.acquire()) {
        err << lock.failureMessage() << u'\n';
        return kExitLocked;
    }
    report::PrintoutRegistry registry;
    installPrintouts(registry);
    // Only a printout of the program: a name is never taken for a path of a layout file.
    const report::Printout *p = registry.find(name);
    if (!p) {
        QStringList known;
        for (const auto &[n, printout] : registry.all())
            known << n;
        err << u"Neznáma zostava: %1. Zostavy programu: %2.\n"_s.arg(name, known.join(u", "_s));
        return 1;
    }
    report::PrintRequest req{app::runFolder(), options, {}};
    // PDF alone: each page is written as soon as it is laid out, so that a long listing needs
    // no more memory than a page.
    std::unique_ptr<report::PdfFileSink> sink;
    if (!pdf.isEmpty() && text.isEmpty())
        sink = std::make_unique<report::PdfFileSink>(QFileInfo(pdf).absoluteFilePath());
    const report::PrintOutcome o = print::makeDocument(*p, req, sink.get());
    for (const QString &n : o.notices)
        out << n << u'\n';
    for (const QString &m : o.messages)
        err << m << u'\n';
    const QString target = pdf.isEmpty() ? text : pdf;
    if (!o.ok) {
        if (o.messages.isEmpty())   // the printout chose to print nothing (a voucher setting)
            err << u"Zostava %1: nič sa netlačí, súbor %2 nebol zapísaný.\n"_s.arg(name, target);
        return 1;
    }
    int pages = int(o.document.pages.size());
    if (sink) {
        if (!sink->written()) {
            err << sink->error() << u'\n';
            return 1;
        }
        pages = sink->pages();
    } else if (!pdf.isEmpty()) {
        report::PdfPrinter printer(QFileInfo(pdf).absoluteFilePath());
        if (!printer.printDirect(o.document)) {
            err << printer.error() << u'\n';
            return 1;
        }
    }
    if (!text.isEmpty()) {
        const QString e = writeFileAtomically(QFileInfo(text).absoluteFilePath(),
                                              report::documentText(o.document, app::runFolder()).toUtf8());
        if (!e.isEmpty()) {
            err << e << u'\n';
            return 1;
        }
    }
    const QString word = pages == 1 ? u"strana"_s : pages >= 2 && pages <= 4 ? u"strany"_s : u"strán"_s;
    out << u"Zostava %1: %2 %3 do %4\n"_s.arg(name).arg(pages).arg(word, target);
    // Written, but with faults the user must see (an element printed empty): not a success.
    return o.messages.isEmpty() ? 0 : 1;
}

} // namespace

Command printCommand()
{
    return {u"print"_s, u"print ZOSTAVA --pdf SÚBOR [--text SÚBOR] [--voľba hodnota ...]"_s,
            u"Vytlačí zostavu do súboru PDF bez okna (pokladničný doklad: --year ROK --register P1 --from N --to M; zostavy denníka: --year ROK, podľa zostavy --from D --to D, --code K, --register R)."_s, runPrint};
}

} // namespace omra::app
