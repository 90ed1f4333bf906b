// "omra log [--last N]": the session log of the program folder, one line
// per entry: name, whether the login succeeded, date, time and the time the program ended.
#include "access/session_log.h"
#include "app/commands.h"
#include "app/run_folder.h"
#include "platform/dbf/table.h"
#include "store/program_folder.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUsage = u"Použitie: omra log [--last N]\n"_s;

int runLog(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace omra;
    qsizetype last = -1;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == u"--last"_s && i + 1 < args.size())
            last = args[++i].toInt(&ok);
        if (!ok || last < 0) {
            err << u"Neznámy alebo chybný argument: "_s << args[i] << u'\n' << kUsage;
            return 2;
        }
    }
    QList<access::LogEntry> entries;
    try {
        entries = access::readLog(store::ProgramFolder(app::runFolder()));
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        return 1;
    }
    if (last >= 0 && entries.size() > last)
        entries = entries.mid(entries.size() - last);
    out << u"Meno             Prihlásenie  Dátum       Čas       Koniec\n"_s;
    for (const access::LogEntry &e : entries)
        out << e.name.leftJustified(15) << u"  "_s << (e.success ? u"áno"_s : u"nie"_s).leftJustified(11) << u"  "_s
            << (e.date.isValid() ? e.date.toString(u"dd.MM.yyyy"_s) : QString()).leftJustified(10) << u"  "_s
            << e.time.leftJustified(8) << u"  "_s << e.end << u'\n';
    if (entries.isEmpty())
        out << u"(záznam o prihláseniach je prázdny)\n"_s;
    return 0;
}

} // namespace

namespace omra::app {

Command logCommand()
{
    return {.name = u"log"_s,
            .usage = u"[--last N]"_s,
            .summary = u"Vypíše záznam o prihláseniach (meno, úspech, dátum, čas, koniec programu)."_s,
            .options = {{u"last"_s, u"N"_s, u"len posledných N záznamov"_s}},
            .run = runLog};
}

} // namespace omra::app
