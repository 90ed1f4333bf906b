/*
 * Supplies the Slovak words for the calendar and works out which days are holidays. The name
 * lookups count from 1 and return an empty string outside their range. holidayName tries a table
 * of fixed dates first, then two dates counted from easterSunday, so an empty result means an
 * ordinary day or an invalid date.
 */
#include "platform/desk/calendar_days.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace omra::desk {

QString monthName(int month)
{
    static const QStringList names{u"január"_s, u"február"_s, u"marec"_s, u"apríl"_s, u"máj"_s, u"jún"_s,
                                   u"júl"_s, u"august"_s, u"september"_s, u"október"_s, u"november"_s, u"december"_s};
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString dayName(int d)
{
    static const QStringList names{u"pondelok"_s, u"utorok"_s, u"streda"_s, u"štvrtok"_s, u"piatok"_s, u"sobota"_s, u"nedeľa"_s};
    return d >= 1 && d <= 7 ? names[d - 1] : QString();
}

QString shortDayName(int d)
{
    static const QStringList names{u"po"_s, u"ut"_s, u"st"_s, u"št"_s, u"pi"_s, u"so"_s, u"ne"_s};
    return d >= 1 && d <= 7 ? names[d - 1] : QString();
}

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
QDate easterSunday(int year)
{
    // All divisions are whole-number ones. For 2024: a=10, b=20, c=24, d=5, e=0, f=1, g=6, h=4,
    // i=6, k=0, l=5, m=0; then h+l-7m+114 is 123, which gives month 3 and day 30+1, so 31 March.
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QString holidayName(const QDate &date)
{
    if (!date.isValid())
        return {};
    struct Fixed { int month, day; const char16_t *name; };
    static const Fixed fixed[] = {
        {1, 1, u"Deň vzniku Slovenskej republiky"},
        {1, 6, u"Zjavenie Pána (Traja králi)"},
        {5, 1, u"Sviatok práce"},
        {5, 8, u"Deň víťazstva nad fašizmom"},
        {7, 5, u"Sviatok svätého Cyrila a Metoda"},
        {8, 29, u"Výročie Slovenského národného povstania"},
        {9, 1, u"Deň Ústavy Slovenskej republiky"},
        {9, 15, u"Sedembolestná Panna Mária"},
        {11, 1, u"Sviatok všetkých svätých"},
        {11, 17, u"Deň boja za slobodu a demokraciu"},
        {12, 24, u"Štedrý deň"},
        {12, 25, u"Prvý sviatok vianočný"},
        {12, 26, u"Druhý sviatok vianočný"},
    };
    for (const Fixed &f : fixed)
        if (date.month() == f.month && date.day() == f.day)
            return QString::fromUtf16(f.name);
    // Easter Sunday lies between 22 March and 25 April, so neither day derived from it can meet a
    // date of the table. For 2024 they are 29 March and 1 April.
    const QDate easter = easterSunday(date.year());
    if (date == easter.addDays(-2))
        return u"Veľký piatok"_s;
    if (date == easter.addDays(1))
        return u"Veľkonočný pondelok"_s;
    return {};
}

} // namespace omra::desk
