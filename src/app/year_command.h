// What the batch commands that work on one year share: the options --year, --from, --to and
// --today, and opening that year in a locked batch session as the menu opens it.
#pragma once

#include "app/batch_session.h"

#include <QDate>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace omra::app {

struct YearRun
{
    int year = 0;
    QDate from, to;           // the period: by default the first and last day of the year
    QDate today;              // null: the real calendar
    QStringList positional;   // the arguments that are no option
};

// Reads the options; on a mistake prints it and `usage` on `err` and gives no value (status 2).
std::optional<YearRun> parseYearRun(const QStringList &args, QTextStream &err, const QString &usage);

// Takes the data lock and opens the year; 0 when it is open, else the exit status, with the
// reason printed on `err`.
int openYearRun(BatchSession &batch, const YearRun &run, QTextStream &err);

} // namespace omra::app
