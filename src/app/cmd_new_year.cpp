// "omra new-year A|B --from ROK [--year NOVÝ]": the menu's creation of a new year without a
// window. Opens the year ROK, creates NOVÝ (ROK + 1 when not given) by way A or B, prints every
// message and answers the questions with their default button. Status 0 when the new year was
// created and opened, 1 when it was refused, 2 for bad arguments.
#include "app/batch_session.h"
#include "app/commands.h"

#include "platform/dbf/table.h"
#include "shell/startup.h"
#include "years/new_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage = u"Použitie: omra new-year A|B --from ROK [--year NOVÝ]\n"_s;

int runNewYear(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString way, from, target;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == u"--from"_s || a == u"--year"_s) && i + 1 < args.size())
            (a == u"--from"_s ? from : target) = args[++i];
        else if (way.isEmpty() && (a.compare(u"A"_s, Qt::CaseInsensitive) == 0 || a.compare(u"B"_s, Qt::CaseInsensitive) == 0))
            way = a.toUpper();
        else {
            err << kUsage;
            return 2;
        }
    }
    bool fromOk = false;
    const int fromYear = from.toInt(&fromOk);
    if (way.isEmpty() || !fromOk) {
        err << kUsage;
        return 2;
    }
    shell::applyEnvironment();
    BatchSession batch(out, err);
    if (!batch.lockData(err))
        return kExitLocked;
    return batch.run(err, [&] {
        if (!batch.openYear(fromYear, err))
            return 1;
        batch.ui.answerInput(target.isEmpty() ? QString::number(fromYear + 1) : target);
        const years::NewYearResult r = years::createNewYear(
            batch.session, way == u"A"_s ? years::NewYearWay::CarryOver : years::NewYearWay::Templates);
        return r == years::NewYearResult::Created ? 0 : 1;
    });
}

} // namespace

Command newYearCommand()
{
    return {.name = u"new-year"_s,
            .usage = u"A|B --from ROK [--year NOVÝ]"_s,
            .summary = u"Vytvorí databázu nového roka (A: nastavenia a zostatky podľa roka ROK, B: základné nastavenia a nulové zostatky) a otvorí ju."_s,
            .options = {{u"from"_s, u"ROK"_s, u"rok, z ktorého sa nový rok zakladá"_s},
                        {u"year"_s, u"NOVÝ"_s, u"nový rok, inak ROK + 1"_s}},
            .run = runNewYear,
            .firstWords = [] { return QStringList{u"A"_s, u"B"_s}; }};
}

} // namespace omra::app
