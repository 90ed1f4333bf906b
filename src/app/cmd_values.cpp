// "omra values NAME --year Y [--from D --to D] [--today D]": runs a statement computation on a
// year through the same code as its menu entry and prints every value it sets, one
// "name=value" a line, sorted by name.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/computation_list.h"
#include "app/year_command.h"

#include "platform/dbf/table.h"
#include "session/computation_registry.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage = u"Použitie: omra values NÁZOV --year ROK [--from DÁTUM --to DÁTUM] [--today DÁTUM]\n"_s;

int runValues(const QStringList &args, QTextStream &out, QTextStream &err)
{
    ComputationRegistry registry;
    installComputations(registry);
    auto listComputations = [&] {
        err << u"Výpočty:"_s;
        for (const auto &[n, c] : registry.all())
            err << u' ' << n;
        err << u'\n';
    };

    const std::optional<YearRun> run = parseYearRun(args, err, kUsage);
    if (!run || run->positional.size() != 1) {
        if (run && run->positional.size() > 1)
            err << u"Nadbytočný argument: %1\n"_s.arg(run->positional.at(1)) << kUsage;
        else if (run)
            err << kUsage;
        listComputations();
        return 2;
    }
    const Computation *c = registry.find(run->positional.first());
    if (!c) {
        err << u"Neznámy výpočet: %1\n"_s.arg(run->positional.first());
        return 2;
    }

    BatchSession batch(err);
    if (const int status = openYearRun(batch, *run, err))
        return status;
    return batch.run(err, [&] {
        const NamedValues values = c->run({batch.session, run->from, run->to});
        for (const QString &line : values.lines())
            out << line << u'\n';
        return 0;
    });
}

} // namespace

Command valuesCommand()
{
    return {.name = u"values"_s,
            .usage = u"NÁZOV --year ROK [--from DÁTUM --to DÁTUM] [--today DÁTUM]"_s,
            .summary = u"Vypočíta výkaz (napríklad dp25, uzno, rocnyvykaz) za rok ROK a vypíše každú jeho hodnotu ako názov=hodnota."_s,
            .options = {{u"year"_s, u"ROK"_s, u"rok, na ktorom príkaz pracuje"_s}, {u"from"_s, u"DÁTUM"_s, u"začiatok obdobia (dd.mm.rrrr), inak 1. január roka"_s}, {u"to"_s, u"DÁTUM"_s, u"koniec obdobia (dd.mm.rrrr), inak 31. december roka"_s}, {u"today"_s, u"DÁTUM"_s, u"dnešný deň, ak má byť iný ako v kalendári počítača (dd.mm.rrrr)"_s}},
            .run = runValues,
            .firstWords = [] {
                ComputationRegistry registry;
                installComputations(registry);
                QStringList names;
                for (const auto &[n, c] : registry.all())
                    names << n;
                return names;
            }};
}

} // namespace omra::app
