// The session log (kontr.dbo in the program folder): one entry per login attempt, one per refused
// action of the menu Heslá, the end time of the run on the last entry.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace omra { struct Session; }
namespace omra::store { class ProgramFolder; }

namespace omra::access {

struct LogEntry
{
    QString name;
    bool success = false;
    QDate date;        // null on entries of a refused action of the menu Heslá
    QString time;      // hh:mm:ss
    QString end;       // the time the program ended, on the last entry of a run
};

enum class LogWrite { Attempt = 1, Refused = 2, End = 3 };

// Opens the log, writes, closes it. Attempt: a new entry with today's date; Refused: a new entry
// without a date, written only when the log exists; End: the end time on the last entry.
void writeLog(Session &s, LogWrite kind);
QList<LogEntry> readLog(const store::ProgramFolder &folder);

} // namespace omra::access
