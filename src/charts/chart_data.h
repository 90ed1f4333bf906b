// The figures of the year's charts: receipts and payments per month, the balance of each cash
// register and bank account at every month's end, this year against the year before by the
// annual statement's main groups, the collections received against those sent on, and the fund
// goals. Each chart takes its figures from the function that computes them for the totals, the
// balances, the statement or the collections overview; nothing here sums a journal of its own.
#pragma once

#include "platform/core/money.h"
#include "session/named_values.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace omra::store { class OpenYear; }

namespace omra::charts {

// One series of a chart: a value per category.
struct Series
{
    QString key;                 // the values' name part: "prijmy", "P1"
    QString label;               // the legend's text: "Príjmy", "P1 Pokladňa"
    std::vector<Money> values;   // one per category
};

struct Chart
{
    enum class Kind { Bars, Lines };
    QString name;                // "mesacne"
    QString title;               // "Príjmy a výdavky po mesiacoch"
    QString subtitle;            // "Rok 2026"
    Kind kind = Kind::Bars;
    QStringList categoryKeys;    // the values' name part: "01" ... "12", "A", "1410"
    QStringList categories;      // the axis texts
    std::vector<Series> series;
    QStringList notes;           // lines printed under the chart
    QStringList categoryNotes;   // a line for each category, under the chart on its category's page
};

// The names of the charts, in the order the window offers them.
QStringList chartNames();
// The Slovak title of a chart name, empty for an unknown name.
QString chartTitle(const QString &name);

// The bound of each month: the position of the last journal line dated in that month or
// earlier (the journal is kept in the order of its days), -1 before the first line.
std::vector<int> monthBounds(const store::OpenYear &year);

Chart monthlyChart(const store::OpenYear &year);
Chart balancesChart(const store::OpenYear &year);
// `today` is the day the statements are compiled on (it only names the day on the statement).
Chart comparisonChart(const store::OpenYear &year, const QDate &today);
Chart collectionsChart(const store::OpenYear &year);

// The chart of `name` ("mesacne", "zostatky", "porovnanie", "zbierky", "ciele"); the goals
// chart is built from the goals table (see goals.h).
Chart chartOf(const QString &name, const store::OpenYear &year, const QDate &today);

// Every figure of a chart as SERIES_CATEGORY=amount ("prijmy_01", "P1_12", "tento_A").
NamedValues chartValues(const Chart &chart);

} // namespace omra::charts
