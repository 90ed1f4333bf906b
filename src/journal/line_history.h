// The history of a journal line and of the whole year, as the journal screen and the menu
// show them: the year's history of changes (store/change_history.h) read for the user.
#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

namespace omra { struct Session; }

namespace omra::journal {

// The headers and rows of the changes that reached the tables: of the journal line numbered
// `line`, or of every change of the days `from` to `to`.
QStringList changeHeaders();
QList<QStringList> changeRows(const Session &s, const QDate &from, const QDate &to, std::optional<qint64> line);

// The days the list of the open year's changes takes unless told otherwise: from 1 January (or
// the first change, when it was made earlier, as a new year's carry-over in December is) up to
// today or the year's last day (or the last change, when it was made later, as a correction of
// a past year is).
std::pair<QDate, QDate> changesPeriod(const Session &s);

// "História riadku": the changes of the current line in a list, or a box that there are none.
void showLineHistory(Session &s);

// "Zmeny v denníku": the changes of the year (changesPeriod) in a list; true when the user asks
// to print them.
bool showChanges(Session &s);
// The same for the changes made from `from` to `to`.
bool showChanges(Session &s, const QDate &from, const QDate &to);

} // namespace omra::journal
