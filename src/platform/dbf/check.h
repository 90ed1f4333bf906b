// Checking a table file as a whole: what opening it found, and every stored value that does
// not read as its field's type (a number overflowed into asterisks, an impossible date).
#pragma once

#include <QString>
#include <QStringList>

namespace omra::dbf {

class Table;

struct CheckResult
{
    QStringList problems;   // damage or unreadable values; empty when the table is sound
    QStringList notes;      // oddities that lose nothing
    int records = -1;       // records read, -1 when the file could not be opened at all
    qint64 uncounted = 0;   // bytes of an interrupted append past the counted records
    bool inUse = false;     // held open by another program: not checked, not known to be damaged
};

// Records whose deletion byte is neither blank nor '*', and values of the table that do not
// read as their field's type, one line per field.
QStringList checkValues(const Table &table);

// Opens the file read-only and checks it; never throws.
CheckResult checkTableFile(const QString &path);

} // namespace omra::dbf
