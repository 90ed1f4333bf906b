// The readable text form of a shipped table: its field list and its records, one a line.
//
//   # a comment line
//   kod C(4) | typ C(1) | min N(3,0) | zdan L | datum D | popis2 M     the field list
//   1300 | P | 3 | F | 01.01.2026 | text                                a record, by position
//   1300 | zdan=T                                                       cells may name their field
//
// A line ending in "\" goes on in the next line, the break counting as one "|". A cell is trimmed;
// a cell in double quotes keeps its blanks and may hold "|" ("" stands for one quote). Cells
// left out take the empty value of their type: blanks, 0, false, the empty date. Numbers are
// written with a decimal point, dates as dd.mm.yyyy, logicals as T or F, and "\n" in a memo
// cell starts a new line. Two directives:
//   @fields other.txt     take the field list from another source (path relative to this one)
//   @columns a | b | c    the fields that positional cells fill, in this order (default: all)
#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace omra::mktables {

// A mistake in a source, with the file and line it is on.
class SourceError : public std::runtime_error
{
public:
    explicit SourceError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Throws the mistake `what` found at `line` of the source `path`.
[[noreturn]] void failAt(const QString &path, int line, const QString &what);

// The lines of the UTF-8 text file `path`, without their line ends.
QStringList readSourceLines(const QString &path);

struct SourceCell
{
    int field = 0;     // index into SourceTable::fields
    QString value;     // as written, trimmed and unquoted
};

struct SourceRow
{
    int line = 0;
    QList<SourceCell> cells;
};

struct SourceTable
{
    QString path;
    QList<dbf::FieldDef> fields;
    QList<SourceRow> rows;
};

SourceTable readSource(const QString &path);

// Writes the table to `output` (its memo file beside it), replacing what is there only once
// the whole table is written.
void writeTable(const SourceTable &source, const QString &output);

} // namespace omra::mktables
