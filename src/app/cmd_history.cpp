// "omra history --year Y [--from D --to D] [--line N]": the year's history of changes of
// journal lines, registers and codes, one entry per line: number, date and time, who, what,
// the line and record, the values before and after. Opening the year first settles the entries
// of a change that an interruption left unfinished.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/year_command.h"

#include "platform/dbf/table.h"
#include "store/change_history.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage = u"Použitie: omra history --year ROK [--from DÁTUM --to DÁTUM] [--line ČÍSLO]\n"_s;

int runHistory(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest;
    std::optional<qint64> line;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] != u"--line"_s) {
            rest << args[i];
            continue;
        }
        bool ok = false;
        const qint64 n = i + 1 < args.size() ? args[i + 1].trimmed().toLongLong(&ok) : 0;
        if (!ok || n <= 0) {
            err << u"Voľba --line: „%1“ nie je číslo riadku.\n"_s.arg(i + 1 < args.size() ? args[i + 1] : QString()) << kUsage;
            return 2;
        }
        line = n;
        ++i;
    }
    const std::optional<YearRun> run = parseYearRun(rest, err, kUsage);
    if (!run)
        return 2;
    // Without a period every change of the year's history, also those made after its end (a
    // correction of a past year) or before its start (the carry-over into a new year).
    const QDate from = rest.contains(u"--from"_s) ? run->from : QDate(), to = rest.contains(u"--to"_s) ? run->to : QDate();
    if (!run->positional.isEmpty()) {
        err << u"Nadbytočný argument: %1\n"_s.arg(run->positional.first()) << kUsage;
        return 2;
    }
    BatchSession batch(err);
    if (const int status = openYearRun(batch, *run, err))
        return status;
    return batch.run(err, [&] {
        Session &s = batch.session;
        const store::ChangeHistory h(s.folder, run->year, s.historyKey ? s.historyKey() : QByteArray());
        int shown = 0;
        for (const store::StoredChange &c : h.entries(from, to, line)) {
            if (c.state != u'A')
                continue;   // a change that never reached the tables
            ++shown;
            out << QString::number(c.number).rightJustified(5) << u"  "_s << c.author.date.toString(u"dd.MM.yyyy"_s)
                << u' ' << c.author.time << u"  "_s << c.author.who << u"  "_s << c.entry.action << u"  "_s
                << c.entry.table;
            if (c.entry.line > 0)
                out << u"  riadok "_s << c.entry.line;
            out << u"  záznam "_s << c.entry.record << u'\n';
            if (!c.entry.before.isEmpty())
                out << u"       pred: "_s << c.entry.before << u'\n';
            if (!c.entry.after.isEmpty())
                out << u"       po:   "_s << c.entry.after << u'\n';
        }
        if (shown == 0)
            out << u"(v zadanom období nie sú žiadne zmeny)\n"_s;
        const QStringList broken = h.verify();
        for (const QString &p : broken)
            err << u"CHYBA: "_s << p << u'\n';
        return broken.isEmpty() ? 0 : 1;
    });
}

} // namespace

Command historyCommand()
{
    return {.name = u"history"_s,
            .usage = u"--year ROK [--from DÁTUM --to DÁTUM] [--line ČÍSLO]"_s,
            .summary = u"Vypíše históriu zmien roku ROK: opravy, vymazania, vloženia, zoradenia a prečíslovania riadkov denníka, zmeny účtov, kódov, popisov a identifikačných údajov a úpravy, ktoré urobil program sám."_s,
            .options = {{u"year"_s, u"ROK"_s, u"rok, na ktorom príkaz pracuje"_s},
                        {u"from"_s, u"DÁTUM"_s, u"začiatok obdobia (dd.mm.rrrr), inak od prvej zmeny"_s},
                        {u"to"_s, u"DÁTUM"_s, u"koniec obdobia (dd.mm.rrrr), inak po poslednú zmenu"_s},
                        {u"line"_s, u"ČÍSLO"_s, u"len zmeny riadku denníka s týmto poradovým číslom"_s}},
            .run = runHistory};
}

} // namespace omra::app
