// "omra export --year Y [--from D --to D] [--today D]": the annual statement of a year written
// as the spreadsheet for the diocesan office, as the menu entry of the Export pad writes it;
// prints the path of the file.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/year_command.h"

#include "platform/dbf/table.h"
#include "statements/annual_export.h"
#include "statements/tax_return.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage = u"Použitie: omra export --year ROK [--from DÁTUM --to DÁTUM] [--today DÁTUM]\n"_s;

int runExport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const std::optional<YearRun> run = parseYearRun(args, err, kUsage);
    if (!run)
        return 2;
    if (!run->positional.isEmpty()) {
        err << u"Nadbytočný argument: %1\n"_s.arg(run->positional.first()) << kUsage;
        return 2;
    }
    // The boxes go to the error stream, so that the output is the path alone.
    BatchSession batch(err);
    if (const int status = openYearRun(batch, *run, err))
        return status;
    return batch.run(err, [&] {
        statements::announceAnnualExport(batch.session);
        // The menu prints the tax worksheet of the years that have one before it writes the
        // file; without a printer the command says where to get it.
        const QString path = statements::exportAnnualStatement(batch.session, run->from, run->to, [&](const statements::StatementTax &tax) {
            if (!tax.worksheetLayout.isEmpty())
                err << u"Pomôcku k daňovému priznaniu (%1), ktorú menu tlačí pred exportom, vytlačí omra print %1 --year %2 --pdf SÚBOR; "
                       "omra print rocvyk2 ju dá na prvé strany výkazu.\n"_s.arg(tax.worksheetLayout).arg(run->year);
        });
        if (path.isEmpty())
            return 1;
        out << path << u'\n';
        return 0;
    });
}

} // namespace

Command exportCommand()
{
    return {.name = u"export"_s,
            .usage = u"--year ROK [--from DÁTUM --to DÁTUM] [--today DÁTUM]"_s,
            .summary = u"Vyexportuje ročný výkaz o hospodárení roku ROK do súboru XLS v adresári Exporty a vypíše jeho cestu."_s,
            .options = {{u"year"_s, u"ROK"_s, u"rok, na ktorom príkaz pracuje"_s}, {u"from"_s, u"DÁTUM"_s, u"začiatok obdobia (dd.mm.rrrr), inak 1. január roka"_s}, {u"to"_s, u"DÁTUM"_s, u"koniec obdobia (dd.mm.rrrr), inak 31. december roka"_s}, {u"today"_s, u"DÁTUM"_s, u"dnešný deň, ak má byť iný ako v kalendári počítača (dd.mm.rrrr)"_s}},
            .run = runExport};
}

} // namespace omra::app
