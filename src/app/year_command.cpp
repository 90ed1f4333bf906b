/*
 * Turns command arguments into a checked YearRun, then opens that year in a batch session.
 * parseYearRun touches only its arguments and `err`; openYearRun uses its result, taking the data
 * lock before it changes the session.
 */
#include "app/year_command.h"

#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "shell/startup.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

std::optional<YearRun> parseYearRun(const QStringList &args, QTextStream &err, const QString &usage)
{
    YearRun run;
    QString yearText;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(u"--"_s)) {
            run.positional << a;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << u"Voľbe %1 chýba hodnota.\n"_s.arg(a);
            return std::nullopt;
        }
        // The word after an option is taken as its value even when it begins with "--", and ++i
        // keeps the loop from reading it again.
        const QString key = a.mid(2), value = args[++i];
        if (key == u"year"_s) {
            yearText = value;
            continue;
        }
        if (key != u"from"_s && key != u"to"_s && key != u"today"_s) {
            err << u"Neznáma voľba: %1\n"_s.arg(a) << usage;
            return std::nullopt;
        }
        const std::optional<QDate> d = parseDate(value);
        if (!d || d->isNull()) {
            err << u"Voľba %1: „%2“ nie je dátum (dd.mm.rrrr).\n"_s.arg(a, value);
            return std::nullopt;
        }
        (key == u"from"_s ? run.from : key == u"to"_s ? run.to : run.today) = *d;
    }
    if (yearText.isEmpty()) {
        err << usage;
        return std::nullopt;
    }
    bool ok = false;
    run.year = yearText.trimmed().toInt(&ok);
    if (!ok || run.year < 1000 || run.year > 9999) {
        err << u"Voľba --year: „%1“ nie je rok (napríklad 2025).\n"_s.arg(yearText);
        return std::nullopt;
    }
    // The defaults wait until here because --from and --to may stand before --year; with 2025 and
    // no dates the period is 01.01.2025 to 31.12.2025.
    if (!run.from.isValid())
        run.from = QDate(run.year, 1, 1);
    if (!run.to.isValid())
        run.to = QDate(run.year, 12, 31);
    return run;
}

int openYearRun(BatchSession &batch, const YearRun &run, QTextStream &err)
{
    shell::applyEnvironment();
    if (!batch.lockData(err))
        return kExitLocked;
    Session &s = batch.session;
    // Set before the year opens, so that opening already sees the given day.
    if (run.today.isValid())
        s.clock = [today = run.today] { return today; };
    try {
        if (batch.openYear(run.year, err))
            return 0;
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
    }
    // Reached after a refusal and after an exception, so no half-opened year stays in the session.
    s.year.reset();
    return 1;
}

} // namespace omra::app
