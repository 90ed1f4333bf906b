#include "charts/goals.h"

#include "platform/dbf/table.h"
#include "statements/annual_statement_year.h"
#include "statements/year_inputs.h"
#include "store/open_year.h"
#include "store/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace omra::charts {

namespace {

constexpr int kNameLength = 40;
constexpr int kCodesLength = 60;

void store(dbf::Table &t, int rec, const Goal &g)
{
    t.setText(rec, u"nazov"_s, g.name.trimmed());
    t.setMoney(rec, u"suma"_s, g.target);
    t.setText(rec, u"kody"_s, g.codes.join(u' '));
    t.setInteger(rec, u"od_roku"_s, g.fromYear);
    t.commit(rec);
}

// The record number of the `index`-th goal not marked deleted, -1 when there is none.
int recordOf(const dbf::Table &t, int index)
{
    for (int r = 0; r < t.recordCount(); ++r)
        if (!t.isDeleted(r) && index-- == 0)
            return r;
    return -1;
}

Money incomeOfCodes(std::span<const statements::JournalLine> journal, const QStringList &codes)
{
    std::vector<statements::JournalLine> lines;
    for (const statements::JournalLine &l : journal)
        if (codes.contains(l.stlp.trimmed()))
            lines.push_back(l);
    return statements::columnTotals(lines).income();
}

} // namespace

QString goalsPath(const store::ProgramFolder &folder) { return folder.path(u"DBF/ciele.dbf"_s); }

std::unique_ptr<dbf::Table> openGoalsTable(const store::ProgramFolder &folder)
{
    const QString path = goalsPath(folder);
    if (!QFileInfo::exists(path))
        dbf::Table::create(path, {dbf::FieldDef::text(u"nazov"_s, kNameLength), dbf::FieldDef::number(u"suma"_s, 12, 2),
                                  dbf::FieldDef::text(u"kody"_s, kCodesLength), dbf::FieldDef::number(u"od_roku"_s, 4)});
    auto t = dbf::Table::open(path);
    if (t->isReadOnly())
        throw dbf::Error(t->damageMessage());
    return t;
}

QList<Goal> readGoals(const store::ProgramFolder &folder)
{
    QList<Goal> out;
    const QString path = goalsPath(folder);
    if (!QFileInfo::exists(path))
        return out;
    const auto t = dbf::Table::open(path, dbf::Table::Mode::ReadOnly);
    for (int r = 0; r < t->recordCount(); ++r) {
        if (t->isDeleted(r))
            continue;
        out.append({t->text(r, u"nazov"_s).trimmed(), t->money(r, t->requireField(u"suma"_s)), parseCodes(t->text(r, u"kody"_s)),
                    int(t->integer(r, t->requireField(u"od_roku"_s)))});
    }
    return out;
}

QStringList parseCodes(const QString &text)
{
    return text.split(QRegularExpression(u"[\\s,;]+"_s), Qt::SkipEmptyParts);
}

QString goalProblem(const Goal &g, int openYear)
{
    if (g.name.trimmed().isEmpty())
        return u"Cieľ musí mať názov."_s;
    if (g.name.trimmed().size() > kNameLength)
        return u"Názov cieľa môže mať najviac %1 znakov."_s.arg(kNameLength);
    if (g.target <= Money())
        return u"Cieľová suma musí byť väčšia ako nula."_s;
    if (g.target >= Money::fromUnits(1'000'000'000))
        return u"Cieľová suma je príliš veľká."_s;
    if (g.codes.isEmpty())
        return u"Zadajte aspoň jeden kód pohybu, z ktorého sa cieľ napĺňa."_s;
    for (const QString &c : g.codes)
        if (c.size() > 4)
            return u"Kód pohybu %1 je dlhší ako štyri znaky."_s.arg(c);
    if (g.codes.join(u' ').size() > kCodesLength)
        return u"Kódov pohybu je priveľa."_s;
    if (g.fromYear < 1 || g.fromYear > openYear)
        return u"Rok začiatku musí byť najneskôr otvorený rok %1."_s.arg(openYear);
    return {};
}

void addGoal(const store::ProgramFolder &folder, const Goal &goal)
{
    auto t = openGoalsTable(folder);
    store(*t, t->appendBlank(), goal);
}

void replaceGoal(const store::ProgramFolder &folder, int index, const Goal &goal)
{
    auto t = openGoalsTable(folder);
    const int rec = recordOf(*t, index);
    if (rec < 0)
        throw dbf::Error(u"Cieľ č. %1 neexistuje."_s.arg(index + 1));
    store(*t, rec, goal);
}

void deleteGoal(const store::ProgramFolder &folder, int index)
{
    auto t = openGoalsTable(folder);
    const int rec = recordOf(*t, index);
    if (rec < 0)
        throw dbf::Error(u"Cieľ č. %1 neexistuje."_s.arg(index + 1));
    t->markDeleted(rec);
}

GoalProgress goalProgress(const store::OpenYear &year, const Goal &goal)
{
    GoalProgress p;
    p.goal = goal;
    const store::ProgramFolder &folder = year.folder();
    for (int y = goal.fromYear; y <= year.year(); ++y) {
        Money m;
        if (y == year.year()) {
            m = incomeOfCodes(statements::readJournal(year.omra()), goal.codes);
        } else if (QFileInfo::exists(folder.journalPath(y))) {
            try {
                const auto j = dbf::Table::open(folder.journalPath(y), dbf::Table::Mode::ReadOnly);
                m = incomeOfCodes(statements::readJournal(*j), goal.codes);
            } catch (const dbf::Error &) {
                p.unreadYears << QString::number(y);
                continue;
            }
        } else {
            p.unreadYears << QString::number(y);
            continue;
        }
        p.years << y;
        p.perYear << m;
        p.collected += m;
    }
    return p;
}

QList<GoalProgress> goalsProgress(const store::OpenYear &year)
{
    QList<GoalProgress> out;
    for (const Goal &g : readGoals(year.folder()))
        out.append(goalProgress(year, g));
    return out;
}

namespace {

// "2019, 2021–2024": the years in runs.
QString yearRuns(const QStringList &years)
{
    QStringList runs;
    for (int i = 0; i < years.size();) {
        int j = i;
        while (j + 1 < years.size() && years[j + 1].toInt() == years[j].toInt() + 1)
            ++j;
        runs << (j == i ? years[i] : years[i] + u'–' + years[j]);
        i = j + 1;
    }
    return runs.join(u", "_s);
}

} // namespace

QString goalLine(const GoalProgress &p)
{
    QString line = u"%1: vyzbierané %2 z %3, chýba %4"_s.arg(p.goal.name, p.collected.toString(), p.goal.target.toString(),
                                                             p.missing().toString());
    if (!p.unreadYears.isEmpty())
        line += u" (bez rokov %1)"_s.arg(yearRuns(p.unreadYears));
    return line;
}

Chart goalsChart(const store::OpenYear &year)
{
    Chart c;
    c.name = u"ciele"_s;
    c.title = chartTitle(c.name);
    c.subtitle = u"Stav k roku %1"_s.arg(year.year());
    c.kind = Chart::Kind::Bars;
    Series got{u"vyzbierane"_s, u"Vyzbierané"_s, {}}, missing{u"chyba"_s, u"Chýba"_s, {}};
    Series target{u"ciel"_s, u"Cieľová suma"_s, {}};
    int n = 0;
    for (const GoalProgress &p : goalsProgress(year)) {
        c.categoryKeys << QString::number(++n);
        c.categories << p.goal.name;
        got.values.push_back(p.collected);
        missing.values.push_back(p.missing());
        target.values.push_back(p.goal.target);
        c.categoryNotes << goalLine(p);
    }
    c.series = {got, missing, target};
    if (n == 0)
        c.notes << u"Nie je zadaný žiadny cieľ (System → Ciele zbierok)."_s;
    return c;
}

} // namespace omra::charts
