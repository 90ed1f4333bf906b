// The days of the calendar accessory: Slovak names of days and months, Monday first, the public
// holidays and days of rest of the Slovak Republic (Easter computed for Veľký piatok and
// Veľkonočný pondelok).
#pragma once

#include <QDate>
#include <QString>

namespace omra::desk {

QString monthName(int month);          // "január" ... "december"
QString dayName(int dayOfWeek);        // 1 = "pondelok" ... 7 = "nedeľa"
QString shortDayName(int dayOfWeek);   // "po" ... "ne"

// Easter Sunday of a Gregorian year.
QDate easterSunday(int year);
// The name of the holiday or day of rest, empty on another day.
QString holidayName(const QDate &date);

} // namespace omra::desk
