// The catalogue of years (the years whose journal exists in DBF) and the creation of a year's
// three tables from the shipped templates.
#pragma once

#include "store/program_folder.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace omra::store {

inline constexpr int kFirstYear = 1111;
inline constexpr int kLastYear = 2099;

// The ascending list of the years 1111 to 2099 whose journal DBF/omraYYYY.dbf exists.
QList<int> yearCatalogue(const ProgramFolder &folder);

// Whether the journal of `year` exists in DBF (the sample year's tables in the program folder
// do not count).
bool yearInDataDirectory(const ProgramFolder &folder, int year);

// Creates the year's tables from the templates: the journal empty with the structure of
// omra.db0, the cash-and-account table and the code table as copies of ucpok.db0 and nast.db0
// with their rows. The journal is written last, so that a year exists only when it is whole.
// Files of the year that are still in DBF (the other tables of a year whose journal is gone)
// are first moved into a backup folder (setAsideYearFiles), never written over; the result
// says where they went, for the message that the year was created.
struct CreatedYear
{
    QString setAsideFolder;     // empty when nothing had to be moved
    QStringList setAsideFiles;
};
CreatedYear createYearFromTemplates(const ProgramFolder &folder, int year, const QDate &today);

// The message that the year was created, with where its earlier files went.
QString yearCreatedMessage(int year, const CreatedYear &created);

} // namespace omra::store
