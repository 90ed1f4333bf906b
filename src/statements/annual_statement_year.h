// The annual statement of the open year: reads the year's tables into plain inputs, takes the
// year's computed tax, and runs annualStatement(). The menu's printout, the export, the creation
// of a new year and the "omra values" command come through here.
#pragma once

#include "statements/annual_statement.h"
#include "session/named_values.h"
#include "statements/tax_return.h"

namespace omra {
struct Session;
}
namespace omra::dbf {
class Table;
}
namespace omra::store {
class OpenYear;
}

namespace omra::statements {

// The plain inputs of `year`'s statement; `journal` (its lines summed), `codes` and `registers`
// hold what the inputs point into and must outlive them.
struct YearData
{
    YearData() = default;
    YearData(const YearData &) = delete;
    YearData &operator=(const YearData &) = delete;
    int year = 0;
    JournalSummary journal;
    std::vector<CodeRow> codes;
    std::vector<RegisterRow> registers;
    AnnualStatementInputs inputs;
    StatementTax tax;                  // set by annualStatementOf: the tax run of its first step
};
void readYearData(const store::OpenYear &year, YearData &data);
// The same from the tables themselves (a batch command opens them read-only).
struct YearTables
{
    int year = 0;
    const dbf::Table *omra = nullptr, *nast = nullptr, *ucpok = nullptr, *vykaz = nullptr, *udaje = nullptr;
};
void readYearData(const YearTables &tables, YearData &data);

// The statement of the year read into `data` for the period `from` to `to` (the heading only),
// compiled on `today`. Its first step is the tax of the year (left in data.tax), which row L
// states unless the statement data give another.
AnnualStatement annualStatementOf(YearData &data, const QDate &from, const QDate &to, const QDate &today);

// Every value the statement sets, the tax-return values of its first step included, under their
// names (what "omra values rocnyvykaz" prints).
NamedValues annualNamedValues(const AnnualStatement &s, const StatementTax &tax);

// The column totals of the lines, as the tax computations take them.
totals::Totals columnTotals(std::span<const JournalLine> journal);
totals::Totals columnTotals(const JournalSummary &journal);

// The year of the program's version text ("2026.03" -> 2026): the statement computes the tax of
// the years before it.
int versionYear();

// The statement of the open year for the period `from` to `to` (the heading only), compiled on
// the session's today. Leaves the opening totals of cash and bank in the program state and the
// journal on its last line; no stored data changes.
// `tax`, when given, receives the tax run of the first step.
AnnualStatement runAnnualStatement(Session &session, const QDate &from, const QDate &to, StatementTax *tax = nullptr);
// The same, keeping what was read in `data` (its summary of the journal serves more than the statement).
AnnualStatement runAnnualStatement(Session &session, YearData &data, const QDate &from, const QDate &to);


// The computed tax that the statement data screen shows ("vypočítaná:"): the tax the annual
// statement's row L takes when no other is ticked, for the year read into `data`, to the cent.
// It is the tax of the statement's first step (statementTax): the preliminary computation, the
// year's own rules for a year before the program's version year, and 0 for the version year and
// after, whose tax is not computed yet.
Money computedTaxOf(const YearData &data);

} // namespace omra::statements
