// Fund goals: what a parish collects for over years (a roof, an organ). Each goal names a text,
// a target amount, the movement codes whose lines feed it and the year it starts; the table
// `ciele.dbf` lives in the program's DBF folder, beside the other tables that span the years,
// so that every backup holds it.
#pragma once

#include "charts/chart_data.h"
#include "platform/core/money.h"

#include <QList>
#include <memory>
#include <QString>
#include <QStringList>

namespace omra::dbf { class Table; }
namespace omra::store { class OpenYear; class ProgramFolder; }

namespace omra::charts {

struct Goal
{
    QString name;          // "Oprava strechy"
    Money target;
    QStringList codes;     // movement codes, "1420"
    int fromYear = 0;
};

// The path of the table and its fields (nazov C40, suma N12.2, kody C60, od_roku N4).
QString goalsPath(const store::ProgramFolder &folder);
// The goals of the table in stored order; none when the table is not there yet. A damaged
// table is a dbf::Error.
QList<Goal> readGoals(const store::ProgramFolder &folder);
// The table open for writing, made empty when it is not there yet; a damaged one is a dbf::Error.
std::unique_ptr<dbf::Table> openGoalsTable(const store::ProgramFolder &folder);

// Checks a goal as the setup screen and the batch command take it: an empty Slovak text when
// it can be stored, else the reason.
QString goalProblem(const Goal &goal, int openYear);
// Adds a goal, replaces the one at `index`, or deletes it; creates the table when needed.
void addGoal(const store::ProgramFolder &folder, const Goal &goal);
void replaceGoal(const store::ProgramFolder &folder, int index, const Goal &goal);
void deleteGoal(const store::ProgramFolder &folder, int index);
// "1420 1421" -> {"1420", "1421"}: codes split at blanks and commas.
QStringList parseCodes(const QString &text);

// What a goal has gathered: per year from its start year to the open year, the income of the
// lines on its codes (the statement's income columns, as the totals sum them).
struct GoalProgress
{
    Goal goal;
    QList<int> years;
    QList<Money> perYear;
    Money collected;
    Money missing() const { return goal.target > collected ? goal.target - collected : Money(); }
    QStringList unreadYears;   // years whose journal is missing or cannot be read
};
GoalProgress goalProgress(const store::OpenYear &year, const Goal &goal);
QList<GoalProgress> goalsProgress(const store::OpenYear &year);

// One line for the collections overview: "Oprava strechy: vyzbierané 1 200,00 z 5 000,00,
// chýba 3 800,00".
QString goalLine(const GoalProgress &p);

// The goals chart: collected and still missing per goal.
Chart goalsChart(const store::OpenYear &year);

} // namespace omra::charts
