// The annual statement of the open year: reads the year's tables into plain inputs, takes the
// year's computed tax, and runs annualStatement(). The menu's printout, the export, the creation
// of a new year and the "omra values" command come through here.
#pragma once

#include "statements/annual_statement.h"

namespace omra {
struct Session;
}
namespace omra::store {
class OpenYear;
}

namespace omra::statements {

// The plain inputs of `year`'s statement; `journal`, `codes` and `registers` hold the lines the
// returned spans point into and must outlive them.
struct YearData
{
    std::vector<JournalLine> journal;
    std::vector<CodeRow> codes;
    std::vector<RegisterRow> registers;
    AnnualStatementInputs inputs;
};
void readYearData(const store::OpenYear &year, YearData &data);

// The statement of the open year for the period `from` to `to` (the heading only), compiled on
// the session's today. Leaves the opening totals of cash and bank in the program state and the
// journal on its last line; no stored data changes.
AnnualStatement runAnnualStatement(Session &session, const QDate &from, const QDate &to);

// The tax the statement states unless the statement data give another: the computed tax of the
// open year.
Money computedTaxOf(Session &session);

} // namespace omra::statements
