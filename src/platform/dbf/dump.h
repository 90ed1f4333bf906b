// A table as CSV in UTF-8: its structure (name, type, width, decimals of each field), an empty
// line, then a header row and one row per record, each value as Table::text() reads it.
#pragma once

#include <QByteArray>
#include <functional>

namespace omra::dbf {

class Table;

// Hands the dump to `write` in pieces of about a megabyte; with `withDeleted` deleted records
// are included, marked with "*" in a first column of their own.
void dumpCsv(const Table &table, bool withDeleted, const std::function<void(const char *bytes, qint64 n)> &write);
// The whole dump appended to `out`.
void dumpCsv(const Table &table, bool withDeleted, QByteArray &out);

} // namespace omra::dbf
