// The days of the calendar accessory: Slovak names of days and months, Monday first, the state
// holidays and other holidays of the Slovak Republic with the years in which each is a day of
// rest (Easter computed for Veľký piatok and Veľkonočný pondelok).
#pragma once

#include <QDate>
#include <QString>

namespace omra::desk {

QString monthName(int month);          // "január" ... "december"
QString monthNameOfDay(int month);     // after a day's number: "januára" ... "decembra" ("26. marca")
QString dayName(int dayOfWeek);        // 1 = "pondelok" ... 7 = "nedeľa"
QString shortDayName(int dayOfWeek);   // "po" ... "ne"

// Easter Sunday of a Gregorian year.
QDate easterSunday(int year);
// A holiday of the day: its name, and whether it is a day of rest (a day off) in its year.
struct Holiday
{
    QString name;
    bool dayOfRest = false;
};
// The day's state holiday or other holiday; an empty name on an ordinary day.
Holiday holidayOf(const QDate &date);
// The name of the holiday that is a day of rest on `date`, empty on another day.
QString holidayName(const QDate &date);

} // namespace omra::desk
