#include "charts/chart_data.h"

#include "charts/goals.h"
#include "platform/dbf/table.h"
#include "statements/annual_statement_year.h"
#include "store/open_year.h"
#include "store/program_folder.h"
#include "totals/collections.h"
#include "totals/totals.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::charts {

namespace {

const QStringList kMonths = {u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"máj"_s, u"jún"_s,
                             u"júl"_s, u"aug"_s, u"sep"_s, u"okt"_s, u"nov"_s, u"dec"_s};

QStringList monthKeys()
{
    QStringList keys;
    for (int m = 1; m <= 12; ++m)
        keys << u"%1"_s.arg(m, 2, 10, QChar(u'0'));
    return keys;
}

Chart frame(const QString &name, const store::OpenYear &year)
{
    Chart c;
    c.name = name;
    c.title = chartTitle(name);
    c.subtitle = u"Rok %1"_s.arg(year.year());
    return c;
}

} // namespace

QStringList chartNames() { return {u"mesacne"_s, u"zostatky"_s, u"porovnanie"_s, u"zbierky"_s, u"ciele"_s}; }

QString chartTitle(const QString &name)
{
    if (name == u"mesacne") return u"Príjmy a výdavky po mesiacoch"_s;
    if (name == u"zostatky") return u"Zostatky v pokladniach a na účtoch"_s;
    if (name == u"porovnanie") return u"Porovnanie s minulým rokom"_s;
    if (name == u"zbierky") return u"Zbierky - prijaté a odoslané"_s;
    if (name == u"ciele") return u"Ciele zbierok"_s;
    return {};
}

std::vector<int> monthBounds(const store::OpenYear &year)
{
    const dbf::Table &j = year.omra();
    const int datum = j.requireField(u"datum"_s);
    std::vector<int> bounds(12, -1);
    int last = -1;       // the last line so far
    int month = 0;       // the month whose bound is being sought (0-based)
    for (int r = 0; r < j.recordCount(); ++r) {
        if (j.isDeleted(r))
            continue;
        const QDate d = j.date(r, datum);
        // A line of a later month closes the months before it; a line without a day, or of
        // another year, belongs to the month it stands in.
        const int m = d.isValid() && d.year() == year.year() ? d.month() - 1 : month;
        while (month < m)
            bounds[size_t(month++)] = last;
        last = r;
    }
    while (month < 12)
        bounds[size_t(month++)] = last;
    return bounds;
}

Chart monthlyChart(const store::OpenYear &year)
{
    Chart c = frame(u"mesacne"_s, year);
    c.kind = Chart::Kind::Bars;
    c.categoryKeys = monthKeys();
    c.categories = kMonths;
    Series in{u"prijmy"_s, u"Príjmy"_s, {}}, out{u"vydavky"_s, u"Výdavky"_s, {}};
    totals::Totals before;   // up to the month before: nothing
    for (int bound : monthBounds(year)) {
        const totals::Totals upTo = totals::computeTotals(year.omra(), year.ucpok(), bound);
        in.values.push_back(upTo.leftReceipts() - before.leftReceipts());
        out.values.push_back(upTo.leftPayments() - before.leftPayments());
        before = upTo;
    }
    c.series = {in, out};
    if (year.omra().recordCount() == 0)
        c.notes << u"Denník roka je prázdny."_s;
    return c;
}

Chart balancesChart(const store::OpenYear &year)
{
    Chart c = frame(u"zostatky"_s, year);
    c.kind = Chart::Kind::Lines;
    c.categoryKeys = QStringList{u"00"_s} + monthKeys();
    c.categories = QStringList{u"1.1."_s} + kMonths;
    const totals::BalanceTable opening = totals::registerTotals(year.omra(), year.ucpok(), -1);
    for (const totals::BalanceRow &row : opening)
        c.series.push_back({row.naz.trimmed(), QString(row.naz.trimmed() + u' ' + row.nazov.trimmed()).trimmed(), {row.kon_zost}});
    for (int bound : monthBounds(year)) {
        const totals::BalanceTable xc = totals::registerTotals(year.omra(), year.ucpok(), bound);
        for (size_t i = 0; i < xc.size() && i < c.series.size(); ++i)
            c.series[i].values.push_back(xc[i].kon_zost);
    }
    return c;
}

Chart comparisonChart(const store::OpenYear &year, const QDate &today)
{
    Chart c = frame(u"porovnanie"_s, year);
    c.kind = Chart::Kind::Bars;
    c.subtitle = u"Rok %1 a rok %2"_s.arg(year.year()).arg(year.year() - 1);
    c.categoryKeys = {u"A"_s, u"B"_s, u"C"_s, u"E1"_s, u"E2"_s};
    c.categories = {u"Príjmy"_s, u"Výdavky"_s, u"Finančný majetok"_s, u"Zbierky prijaté"_s, u"Zbierky odoslané"_s};
    auto groups = [](const statements::AnnualStatement &s) {
        return std::vector<Money>{s.ra[12], s.rb[22], s.rcb[6], s.re[10].a, s.re[10].b};
    };
    auto statementOf = [&](statements::YearData &data, int y) {
        return statements::annualStatementOf(data, QDate(y, 1, 1), QDate(y, 12, 31), today);
    };
    statements::YearData now;
    statements::readYearData(year, now);
    c.series.push_back({u"tento"_s, u"Rok %1"_s.arg(year.year()), groups(statementOf(now, year.year()))});

    // The year before from its own tables, with the statement data and identification shared
    // by the years; a missing year counts as zeros.
    const int prev = year.year() - 1;
    const store::ProgramFolder &folder = year.folder();
    Series before{u"minuly"_s, u"Rok %1"_s.arg(prev), std::vector<Money>(5)};
    if (QFileInfo::exists(folder.journalPath(prev)) && QFileInfo::exists(folder.codesPath(prev))
        && QFileInfo::exists(folder.registersPath(prev))) {
        try {
            const auto omra = dbf::Table::open(folder.journalPath(prev), dbf::Table::Mode::ReadOnly);
            const auto nast = dbf::Table::open(folder.codesPath(prev), dbf::Table::Mode::ReadOnly);
            const auto ucpok = dbf::Table::open(folder.registersPath(prev), dbf::Table::Mode::ReadOnly);
            statements::YearData old;
            statements::readYearData({prev, omra.get(), nast.get(), ucpok.get(), &year.vykaz(), &year.udaje()}, old);
            before.values = groups(statementOf(old, prev));
        } catch (const dbf::Error &e) {
            c.notes << u"Rok %1 nemožno prečítať: %2"_s.arg(prev).arg(e.message());
        }
    } else {
        c.notes << u"Rok %1 nie je v programe, jeho stĺpce sú nulové."_s.arg(prev);
    }
    c.series.push_back(before);
    return c;
}

Chart collectionsChart(const store::OpenYear &year)
{
    Chart c = frame(u"zbierky"_s, year);
    c.kind = Chart::Kind::Bars;
    Series in{u"prijate"_s, u"Prijaté"_s, {}}, out{u"odoslane"_s, u"Odoslané"_s, {}};
    for (const totals::CollectionBalance &b : totals::collectionBalances(year)) {
        if (b.collected.isZero() && b.sent.isZero() && b.opening.isZero())
            continue;
        const QString code = b.receivedCode.isEmpty() ? b.sentCode : b.receivedCode;
        c.categoryKeys << code.trimmed();
        c.categories << QString(code.trimmed() + u' ' + b.name.trimmed()).trimmed();
        in.values.push_back(b.opening + b.collected);
        out.values.push_back(b.sent);
    }
    c.series = {in, out};
    if (c.categories.isEmpty())
        c.notes << u"V roku nie je žiadna zbierka s pohybom."_s;
    else
        c.notes << u"Prijaté zahŕňa aj to, čo zostalo odoslať z minulého roka."_s;
    return c;
}

Chart chartOf(const QString &name, const store::OpenYear &year, const QDate &today)
{
    if (name == u"mesacne") return monthlyChart(year);
    if (name == u"zostatky") return balancesChart(year);
    if (name == u"porovnanie") return comparisonChart(year, today);
    if (name == u"zbierky") return collectionsChart(year);
    if (name == u"ciele") return goalsChart(year);
    return {};
}

NamedValues chartValues(const Chart &chart)
{
    NamedValues v;
    for (const Series &s : chart.series)
        for (int i = 0; i < chart.categoryKeys.size() && size_t(i) < s.values.size(); ++i)
            v.setMoney(s.key + u'_' + chart.categoryKeys[i], s.values[size_t(i)]);
    return v;
}

} // namespace omra::charts
