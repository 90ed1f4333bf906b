// "omra print NAME --pdf FILE [--text FILE] [--option value ...]": writes a printout to PDF
// without a window, through the same preparation as the menu entry (records, the user's layout
// copy, the engine); --text writes the laid-out pages in their readable text form as well or
// instead (see platform/report/document_text.h). A printout of a year (one that takes --year)
// builds on that year opened as every year command opens it: locked, with --today.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/run_folder.h"
#include "app/printouts.h"
#include "app/year_command.h"
#include "platform/core/dates.h"
#include "platform/core/files.h"

#include "platform/report/document_text.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/printouts.h"
#include "print/printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

report::PrintoutRegistry &printouts()
{
    static report::PrintoutRegistry registry = [] {
        report::PrintoutRegistry r;
        installPrintouts(r);
        return r;
    }();
    return registry;
}

QList<Option> optionsOf(const report::Printout &p)
{
    QList<Option> options;
    for (const report::PrintOption &o : p.options)
        options.append({o.name, o.value, o.help});
    return options;
}

// The printouts and what each takes, for the help.
QString printoutHelp()
{
    QString s = u"Zostavy a ich voľby:\n"_s;
    for (const auto &[n, p] : printouts().all()) {
        s += u"  %1  %2\n"_s.arg(n, p.title);
        QStringList words;
        for (const report::PrintOption &o : p.options)
            words << u"--%1 %2"_s.arg(o.name, o.value);
        if (!words.isEmpty())
            s += u"      "_s + words.join(u"  "_s) + u'\n';
    }
    return s;
}

// A printout of a year: it takes --year (and then --today, as "omra print" reads it).
bool worksOnAYear(const report::Printout &p)
{
    return std::any_of(p.options.begin(), p.options.end(), [](const report::PrintOption &o) { return o.name == u"year"_s; });
}

// The year of the options and the day of --today; nothing, with the reason on `err`, when one of
// them is missing or wrong.
std::optional<YearRun> yearOfOptions(const QVariantMap &options, QTextStream &err)
{
    YearRun run;
    const QString text = options.value(u"year"_s).toString().trimmed();
    bool ok = false;
    run.year = text.toInt(&ok);
    if (text.isEmpty()) {
        err << u"Chýba voľba --year (rok, napríklad --year 2025).\n"_s;
        return std::nullopt;
    }
    if (!ok || run.year < 1000 || run.year > 9999) {
        err << u"Voľba --year: „%1“ nie je rok (napríklad 2025).\n"_s.arg(text);
        return std::nullopt;
    }
    if (options.contains(u"today"_s)) {
        const QString day = options.value(u"today"_s).toString();
        const std::optional<QDate> d = parseDate(day);
        if (!d || d->isNull()) {
            err << u"Voľba --today: „%1“ nie je dátum (dd.mm.rrrr).\n"_s.arg(day);
            return std::nullopt;
        }
        run.today = *d;
    }
    return run;
}

// Copies a written file to the standard output (--pdf -).
bool copyToStandardOutput(const QString &path, QTextStream &out, QTextStream &err)
{
    QFile file(path);
    QFile stdoutFile;
    out.flush();
    if (!file.open(QIODevice::ReadOnly) || !stdoutFile.open(stdout, QIODevice::WriteOnly)
        || stdoutFile.write(file.readAll()) != file.size() || !stdoutFile.flush()) {
        err << u"Zostavu sa nepodarilo zapísať na štandardný výstup.\n"_s;
        return false;
    }
    return true;
}

// Where "omra print" writes: --pdf (its own file, or "-" through a file of its own) and --text.
struct Targets
{
    QString pdf, pdfPath, text;
};

// Lays the printout out and writes it; the exit status. `report` takes the report lines.
int writePrintout(const report::Printout &p, const report::PrintoutRegistry &registry, const report::PrintRequest &req,
                  const Targets &to, QTextStream &out, QTextStream &err, QTextStream &report)
{
    const QString &name = p.name, &pdf = to.pdf, &pdfPath = to.pdfPath, &text = to.text;
    const bool pdfToOutput = pdf == u"-"_s, textToOutput = text == u"-"_s;
    // PDF alone: each page is written as soon as it is laid out, so that a long listing needs
    // no more memory than a page.
    std::unique_ptr<report::PdfFileSink> sink;
    // A progress line of the pages written, on a terminal only (never into a pipe).
    ui::ScriptedUi progressUi(true);
    if (standardErrorIsTerminal())
        progressUi.progressLine = [&err](const QString &line) {
            err << line;
            err.flush();
        };
    std::optional<ui::Progress> progress;
    const QString writing = u"Zostava %1: zapisujú sa strany"_s.arg(name);
    if (!pdf.isEmpty() && text.isEmpty() && !p.laidOutWhole) {
        sink = std::make_unique<report::PdfFileSink>(pdfPath);
        progress.emplace(progressUi, writing, 0);
        sink->progress = progress->report();
    }
    report::PrintOutcome o = print::makeDocument(p, req, sink.get());
    progress.reset();
    // A printout that another one precedes (the tax worksheet before the annual statement): its
    // pages first, in the same file.
    if (const report::Printout *first = o.ok ? registry.find(o.precededBy) : nullptr) {
        report::PrintOutcome before = print::makeDocument(*first, req);
        for (const QString &m : before.messages)
            err << m << u'\n';
        if (!before.ok) {
            err << u"Zostava %1 sa netlačí: %2, ktorá sa tlačí pred ňou, sa nepodarila.\n"_s.arg(name, first->title);
            return kExitFailed;
        }
        const int n = int(before.document.pages.size());
        report << (n == 1 ? u"Prvá strana: %2 (%3).\n"_s.arg(first->title, first->name)
                          : u"Prvé %1 %2: %3 (%4).\n"_s.arg(n).arg(n <= 4 ? u"strany"_s : u"strán"_s, first->title, first->name));
        o.document.pages.insert(o.document.pages.begin(), std::make_move_iterator(before.document.pages.begin()),
                                std::make_move_iterator(before.document.pages.end()));
        o.messages += before.messages;
    }
    for (const QString &n : o.notices)
        report << n << u'\n';
    for (const QString &m : o.messages)
        err << m << u'\n';
    const QString target = pdf.isEmpty() ? text : pdf;
    if (!o.ok) {
        if (o.messages.isEmpty())   // the printout chose to print nothing (a voucher setting)
            err << u"Zostava %1: nič sa netlačí, súbor %2 nebol zapísaný.\n"_s.arg(name, target);
        return o.wrongOption ? kExitUsage : kExitFailed;
    }
    int pages = int(o.document.pages.size());
    if (sink) {
        if (!sink->written()) {
            err << sink->error() << u'\n';
            return kExitFailed;
        }
        pages = sink->pages();
    } else if (!pdf.isEmpty()) {
        report::PdfPrinter printer(pdfPath);
        progress.emplace(progressUi, writing, int(o.document.pages.size()));
        printer.progress = progress->report();
        const bool written = printer.printDirect(o.document);
        progress.reset();
        if (!written) {
            err << printer.error() << u'\n';
            return kExitFailed;
        }
    }
    if (pdfToOutput && !copyToStandardOutput(pdfPath, out, err))
        return kExitFailed;
    if (!text.isEmpty()) {
        const QString pages = report::documentText(o.document, app::runFolder());
        if (textToOutput) {
            out << pages;
            out.flush();
        } else if (const QString e = writeFileAtomically(QFileInfo(text).absoluteFilePath(), pages.toUtf8()); !e.isEmpty()) {
            err << e << u'\n';
            return kExitFailed;
        }
    }
    const QString word = pages == 1 ? u"strana"_s : pages >= 2 && pages <= 4 ? u"strany"_s : u"strán"_s;
    const QString shown = target == u"-"_s ? u"na štandardný výstup"_s : u"do "_s + target;
    report << u"Zostava %1: %2 %3 %4\n"_s.arg(name).arg(pages).arg(word, shown);
    // Written, but with faults the user must see (an element printed empty): not a success.
    return o.messages.isEmpty() ? kExitDone : kExitFailed;
}

int runPrint(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString name, pdf, text;
    QVariantMap options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(u"--"_s) && i + 1 < args.size()) {
            const QString key = a.mid(2), value = args[++i];
            if (key == u"pdf"_s) pdf = value;
            else if (key == u"text"_s) text = value;
            else options.insert(key, value);
        } else if (name.isEmpty()) {
            name = a;
        } else {
            err << u"Nadbytočný argument: %1\n"_s.arg(a);
            return kExitUsage;
        }
    }
    if (name.isEmpty() || (pdf.isEmpty() && text.isEmpty()) || (pdf == u"-"_s && text == u"-"_s)) {
        if (pdf == u"-"_s && text == u"-"_s)
            err << u"Na štandardný výstup (-) môže ísť len jeden z --pdf a --text.\n"_s;
        err << u"Použitie: omra print ZOSTAVA --pdf SÚBOR [--text SÚBOR] [voľby zostavy]\nZostavy a ich voľby vypíše omra help print.\n"_s;
        return kExitUsage;
    }
    // Only a printout of the program: a name is never taken for a path of a layout file.
    const report::Printout *p = printouts().find(name);
    if (!p) {
        QStringList known;
        for (const auto &[n, printout] : printouts().all())
            known << n;
        err << u"Neznáma zostava: %1. Zostavy programu: %2.\n"_s.arg(name, known.join(u", "_s));
        return kExitUsage;
    }
    report::PrintRequest req{app::runFolder(), options, {}};
    // "-": the standard output. The PDF is written to a file of its own first, so that a failed
    // printout sends nothing down the pipe.
    QTemporaryDir scratch;
    const bool pdfToOutput = pdf == u"-"_s, textToOutput = text == u"-"_s;
    const QString pdfPath = pdfToOutput ? scratch.filePath(u"zostava.pdf"_s) : pdf.isEmpty() ? QString() : QFileInfo(pdf).absoluteFilePath();
    // The report line goes beside what the standard output carries.
    QTextStream &report = pdfToOutput || textToOutput ? err : out;

    // A printout of a year builds on the year opened in the batch session, through the printouts
    // installed on it. (Declared after it, the printouts and what they build go before it.)
    std::optional<BatchSession> batch;
    std::optional<report::PrintoutRegistry> onTheYear;
    const report::PrintoutRegistry *registry = &printouts();
    // Any other printout may read the data directory: not while another program works with it.
    shell::ProgramLock lock(app::runFolder());
    if (worksOnAYear(*p)) {
        const std::optional<YearRun> run = yearOfOptions(options, err);
        if (!run)
            return kExitUsage;
        // Without a year the printout checks its options only: a wrong one is refused before the
        // year is opened (the opening brings the year's tables up to date).
        if (const report::PrintJob check = p->build(req); check.wrongOption) {
            err << check.error << u'\n';
            return kExitUsage;
        }
        batch.emplace(report, err);
        if (const int status = openYearRun(*batch, *run, err))
            return batch->finish(status);
        installPrintouts(onTheYear.emplace(), &batch->session);
        registry = &*onTheYear;
        p = registry->find(name);
    } else if (QFileInfo(store::ProgramFolder(app::runFolder()).dataDir()).isDir() && !lock.acquire()) {
        err << lock.failureMessage() << u'\n';
        return kExitLocked;
    }
    const int status = writePrintout(*p, *registry, req, {pdf, pdfPath, text}, out, err, report);
    return batch ? batch->finish(status) : status;
}

} // namespace

Command printCommand()
{
    return {.name = u"print"_s,
            .usage = u"ZOSTAVA --pdf SÚBOR [--text SÚBOR] [voľby zostavy]"_s,
            .summary = u"Vytlačí zostavu do súboru PDF bez okna, rovnako ako ju tlačí menu."_s,
            .options = {{u"pdf"_s, u"SÚBOR"_s, u"súbor PDF (- je štandardný výstup)"_s},
                        {u"text"_s, u"SÚBOR"_s, u"strany zostavy ako text (- je štandardný výstup)"_s}},
            .run = runPrint,
            .details = u"Každá zostava berie len svoje voľby; inú voľbu a hodnotu, ktorá nič nevyberie (pokladňa, ktorá "
                       "nie je, obrátené obdobie), odmietne so stavom 2."_s,
            .firstWords = [] {
                QStringList names;
                for (const auto &[n, p] : printouts().all())
                    names << n;
                return names;
            },
            .optionsFor = [](const QString &first) -> std::optional<QList<Option>> {
                if (const report::Printout *p = printouts().find(first))
                    return optionsOf(*p);
                return std::nullopt;
            },
            .moreHelp = printoutHelp};
}

} // namespace omra::app
