// "omra values NAME --year Y [--from D --to D] [--today D]": runs a statement computation on a
// year through the same code as its menu entry and prints every value it sets, one
// "name=value" a line, sorted by name.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/computations.h"

#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "shell/startup.h"
#include "statements/computations.h"
#include "session/year_opening.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage = u"Použitie: omra values NÁZOV --year ROK [--from DÁTUM --to DÁTUM] [--today DÁTUM]\n"_s;

int runValues(const QStringList &args, QTextStream &out, QTextStream &err)
{
    statements::ComputationRegistry registry;
    installComputations(registry);

    QString name, yearText;
    QDate from, to, today;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(u"--"_s)) {
            if (!name.isEmpty()) {
                err << u"Nadbytočný argument: %1\n"_s.arg(a) << kUsage;
                return 2;
            }
            name = a;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << u"Voľbe %1 chýba hodnota.\n"_s.arg(a);
            return 2;
        }
        const QString key = a.mid(2), value = args[++i];
        if (key == u"year"_s) {
            yearText = value;
            continue;
        }
        if (key != u"from"_s && key != u"to"_s && key != u"today"_s) {
            err << u"Neznáma voľba: %1\n"_s.arg(a) << kUsage;
            return 2;
        }
        const std::optional<QDate> d = parseDate(value);
        if (!d || d->isNull()) {
            err << u"Voľba %1: „%2“ nie je dátum (dd.mm.rrrr).\n"_s.arg(a, value);
            return 2;
        }
        (key == u"from"_s ? from : key == u"to"_s ? to : today) = *d;
    }
    if (name.isEmpty() || yearText.isEmpty()) {
        err << kUsage << u"Výpočty:"_s;
        for (const auto &[n, c] : registry.all())
            err << u' ' << n;
        err << u'\n';
        return 2;
    }
    const statements::Computation *c = registry.find(name);
    if (!c) {
        err << u"Neznámy výpočet: %1\n"_s.arg(name);
        return 2;
    }
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    if (!ok || year < 1000 || year > 9999) {
        err << u"Voľba --year: „%1“ nie je rok (napríklad 2025).\n"_s.arg(yearText);
        return 2;
    }

    shell::applyEnvironment();
    BatchSession batch(err);
    if (!batch.lockData(err))
        return kExitLocked;
    Session &s = batch.session;
    if (today.isValid())
        s.clock = [today] { return today; };
    try {
        if (!batch.openYear(year, err))
            return 1;
        statements::ComputationRequest req{s, from.isValid() ? from : QDate(year, 1, 1),
                                           to.isValid() ? to : QDate(year, 12, 31)};
        const statements::NamedValues values = c->run(req);
        for (const QString &line : values.lines())
            out << line << u'\n';
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        s.year.reset();
        return 1;
    }
    s.year.reset();
    return 0;
}

} // namespace

Command valuesCommand()
{
    return {u"values"_s, u"values NÁZOV --year ROK [--from DÁTUM --to DÁTUM] [--today DÁTUM]"_s,
            u"Vypočíta výkaz (napríklad dp25, uzno, rocnyvykaz) za rok ROK a vypíše každú jeho hodnotu ako názov=hodnota."_s,
            runValues};
}

} // namespace omra::app
