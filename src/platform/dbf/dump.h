// A table as CSV in UTF-8: its structure (name, type, width, decimals of each field), an empty
// line, then a header row and one row per record, each value as Table::text() reads it.
#pragma once

#include <QByteArray>

namespace omra::dbf {

class Table;

// Appends the whole dump to `out`; with `withDeleted` deleted records are included, marked
// with "*" in a first column of their own.
void dumpCsv(const Table &table, bool withDeleted, QByteArray &out);

} // namespace omra::dbf
