// "omra chart NAME --year Y --pdf FILE | --png FILE | --text FILE": one chart of the year laid
// out as the window shows it and written to PDF (the engine's own writer), to PNG, or as the
// laid-out page in its readable text form.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/year_command.h"

#include "charts/chart_data.h"
#include "charts/print/chart_page.h"
#include "platform/core/files.h"
#include "platform/report/document_text.h"
#include "platform/report/renderer.h"
#include "settings/identification_values.h"
#include "store/open_year.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage = u"Použitie: omra chart NÁZOV --year ROK --pdf SÚBOR | --png SÚBOR | --text SÚBOR [--today DÁTUM]\n"
                       "Grafy: mesacne zostatky porovnanie zbierky ciele\n"_s;

int runChart(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest;
    QString pdf, png, text;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--pdf"_s || a == u"--png"_s || a == u"--text"_s) {
            if (i + 1 >= args.size()) {
                err << u"Voľba %1 potrebuje názov súboru.\n"_s.arg(a) << kUsage;
                return 2;
            }
            (a == u"--pdf"_s ? pdf : a == u"--png"_s ? png : text) = args[++i];
        } else {
            rest << a;
        }
    }
    const std::optional<YearRun> run = parseYearRun(rest, err, kUsage);
    if (!run)
        return 2;
    if (run->positional.size() != 1 || (pdf.isEmpty() && png.isEmpty() && text.isEmpty())) {
        if (run->positional.size() > 1)
            err << u"Nadbytočný argument: %1\n"_s.arg(run->positional.at(1));
        err << kUsage;
        return 2;
    }
    const QString name = run->positional.first();
    if (!charts::chartNames().contains(name)) {
        err << u"Neznámy graf: %1\n"_s.arg(name) << kUsage;
        return 2;
    }

    BatchSession batch(err);
    if (const int status = openYearRun(batch, *run, err))
        return status;
    return batch.run(err, [&] {
        const charts::Chart chart = charts::chartOf(name, *batch.session.year, batch.session.today());
        const QString parish = settings::readIdentification(batch.session.year->udaje()).nazov1.trimmed();
        const report::Document doc = charts::chartDocument(chart, parish);
        int status = 0;
        if (!pdf.isEmpty()) {
            if (const QString e = report::writePdf(doc, QFileInfo(pdf).absoluteFilePath()); !e.isEmpty()) {
                err << e << u'\n';
                status = 1;
            } else {
                out << u"Graf je v súbore %1.\n"_s.arg(pdf);
            }
        }
        if (!png.isEmpty()) {
            // A chart of several pages: the first page in the file named, the others beside it
            // with their page number ("zbierky.png", "zbierky-2.png").
            const QFileInfo first(png);
            QStringList written;
            for (int i = 0; i < int(doc.pages.size()); ++i) {
                const QString path = i == 0 ? png
                                            : first.dir().filePath(u"%1-%2.%3"_s.arg(first.completeBaseName()).arg(i + 1)
                                                                       .arg(first.suffix().isEmpty() ? u"png"_s : first.suffix()));
                if (!report::writePng(doc, i, QFileInfo(path).absoluteFilePath())) {
                    err << u"Súbor %1 nemožno zapísať.\n"_s.arg(path);
                    status = 1;
                    break;
                }
                written << path;
            }
            if (written.size() == 1)
                out << u"Graf je v súbore %1.\n"_s.arg(written.first());
            else if (!written.isEmpty())
                out << u"Graf má %1 %2, sú v súboroch %3.\n"_s.arg(written.size())
                           .arg(written.size() <= 4 ? u"strany"_s : u"strán"_s, written.join(u", "_s));
        }
        if (!text.isEmpty()) {
            if (const QString e = writeFileAtomically(QFileInfo(text).absoluteFilePath(), report::documentText(doc).toUtf8());
                !e.isEmpty()) {
                err << e << u'\n';
                status = 1;
            }
        }
        return status;
    });
}

} // namespace

Command chartCommand()
{
    return {.name = u"chart"_s,
            .usage = u"NÁZOV --year ROK --pdf SÚBOR | --png SÚBOR | --text SÚBOR [--today DÁTUM]"_s,
            .summary = u"Nakreslí graf roka ROK (mesacne, zostatky, porovnanie, zbierky, ciele) do PDF alebo PNG; jeho čísla vypíše omra values NÁZOV."_s,
            .options = {{u"year"_s, u"ROK"_s, u"rok, na ktorom príkaz pracuje"_s},
                        {u"pdf"_s, u"SÚBOR"_s, u"graf ako PDF (strana A4 na šírku)"_s},
                        {u"png"_s, u"SÚBOR"_s, u"graf ako obrázok PNG"_s},
                        {u"text"_s, u"SÚBOR"_s, u"strana grafu ako text"_s},
                        {u"today"_s, u"DÁTUM"_s, u"dnešný deň, ak má byť iný ako v kalendári počítača (dd.mm.rrrr)"_s}},
            .run = runChart,
            .firstWords = [] { return charts::chartNames(); }};
}

} // namespace omra::app
