// The annual statement as a spreadsheet for the diocesan office: the file's name, its two rows
// (the column names, then the values of one statement run) and writing it into Exporty.
#pragma once

#include "platform/xls/workbook.h"
#include "session/named_values.h"

#include <QDate>
#include <QString>
#include <functional>

namespace omra { struct Session; }
namespace omra::dbf { class Table; }

namespace omra::statements {

struct StatementTax;

// The fields of the identification record that the spreadsheet shows besides the statement.
struct ExportIdentity
{
    QString farnost, ucet, tel0, filialky, verzia;
    QString ico, dic;   // the numbers as digits, empty when blank or 0
};
ExportIdentity readExportIdentity(const dbf::Table &udaje);

// "RocnyVykaz-" + the parish name without blanks + "-" + year + ".XLS". The name is typed by the
// user, so whatever a file name cannot hold or that would lead out of the folder (path
// separators, the characters Windows refuses, control characters, leading dots) is left out too.
QString annualExportFileName(const QString &farnost, int year);

// Row 1 the 161 column names in capitals, row 2 the values of `values` (the named results of the
// annual statement for the period from-to), compiled and approved on `today`.
xls::Workbook annualExportWorkbook(const ExportIdentity &id, const NamedValues &values,
                                   const QDate &from, const QDate &to, const QDate &today);

// The first box of the export: what is about to happen.
void announceAnnualExport(Session &session);

// Computes the open year's statement for the period from-to, writes it into Exporty (made when
// missing, an existing file replaced) and says where. `afterStatement` is handed the statement's
// tax run before the file is written (the menu prints the tax worksheet of the years that have
// one there). Returns the file's path, or an empty text when it could not be written; then the
// reason has been shown and nothing else changed.
QString exportAnnualStatement(Session &session, const QDate &from, const QDate &to,
                              const std::function<void(const StatementTax &)> &afterStatement = {});

} // namespace omra::statements
