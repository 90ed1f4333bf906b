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

QString monthNameOfDay(int month)
{
    static const QStringList names{u"januára"_s, u"februára"_s, u"marca"_s, u"apríla"_s, u"mája"_s, u"júna"_s,
                                   u"júla"_s, u"augusta"_s, u"septembra"_s, u"októbra"_s, u"novembra"_s, u"decembra"_s};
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

namespace {

// The holidays and the years in which each is a day of rest, as the law on state holidays, days
// of rest and memorial days sets them: zákon č. 241/1993 Z. z. o štátnych sviatkoch, dňoch
// pracovného pokoja a pamätných dňoch, in the wording of its amendments — 28 October a state
// holiday without a day of rest from 2021; zákon č. 530/2023 Z. z. (1 September no day of rest
// from 2024); the consolidation amendment of 2025 (17 November no day of rest from 2025, 8 May and
// 15 September none in 2026). A change of the law is one row here: the years a rule holds, from
// and to inclusive (0 for no bound). A day whose rows all leave its year out is an ordinary working day; a state
// holiday stays a holiday by name in the years it is no day of rest.
struct HolidayRule
{
    int month, day;     // 0, 0 with an Easter offset
    int easterOffset;   // days from Easter Sunday, for the moving days
    const char16_t *name;
    int from, to;       // years
    bool dayOfRest;
};

constexpr HolidayRule kHolidays[] = {
    {1, 1, 0, u"Deň vzniku Slovenskej republiky", 0, 0, true},                        // state holiday
    {1, 6, 0, u"Zjavenie Pána (Traja králi)", 0, 0, true},
    {0, 0, -2, u"Veľký piatok", 0, 0, true},
    {0, 0, 1, u"Veľkonočný pondelok", 0, 0, true},
    {5, 1, 0, u"Sviatok práce", 0, 0, true},
    {5, 8, 0, u"Deň víťazstva nad fašizmom", 0, 2025, true},
    {5, 8, 0, u"Deň víťazstva nad fašizmom", 2026, 2026, false},                       // in 2026 only
    {5, 8, 0, u"Deň víťazstva nad fašizmom", 2027, 0, true},
    {7, 5, 0, u"Sviatok svätého Cyrila a Metoda", 0, 0, true},                         // state holiday
    {8, 29, 0, u"Výročie Slovenského národného povstania", 0, 0, true},                // state holiday
    {9, 1, 0, u"Deň Ústavy Slovenskej republiky", 0, 2023, true},                      // state holiday
    {9, 1, 0, u"Deň Ústavy Slovenskej republiky", 2024, 0, false},                     // no day of rest from 2024
    {10, 28, 0, u"Deň vzniku samostatného česko-slovenského štátu", 2021, 0, false},    // state holiday
    {9, 15, 0, u"Sedembolestná Panna Mária", 0, 2025, true},
    {9, 15, 0, u"Sedembolestná Panna Mária", 2026, 2026, false},                       // in 2026 only
    {9, 15, 0, u"Sedembolestná Panna Mária", 2027, 0, true},
    {11, 1, 0, u"Sviatok všetkých svätých", 0, 0, true},
    {11, 17, 0, u"Deň boja za slobodu a demokraciu", 0, 2024, true},                   // state holiday
    {11, 17, 0, u"Deň boja za slobodu a demokraciu", 2025, 0, false},                  // no day of rest from 2025
    {12, 24, 0, u"Štedrý deň", 0, 0, true},
    {12, 25, 0, u"Prvý sviatok vianočný", 0, 0, true},
    {12, 26, 0, u"Druhý sviatok vianočný", 0, 0, true},
};

} // namespace

Holiday holidayOf(const QDate &date)
{
    if (!date.isValid())
        return {};
    const int y = date.year();
    QDate easter;
    for (const HolidayRule &r : kHolidays) {
        if ((r.from && y < r.from) || (r.to && y > r.to))
            continue;
        bool match = false;
        if (r.month) {
            match = date.month() == r.month && date.day() == r.day;
        } else {
            if (!easter.isValid())
                easter = easterSunday(y);
            match = date == easter.addDays(r.easterOffset);
        }
        if (match)
            return {QString::fromUtf16(r.name), r.dayOfRest};
    }
    return {};
}

QString holidayName(const QDate &date)
{
    const Holiday h = holidayOf(date);
    return h.dayOfRest ? h.name : QString();
}

} // namespace omra::desk
