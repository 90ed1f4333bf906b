#include "statements/aid_computations.h"

#include "store/open_year.h"

namespace omra::statements {

totals::Totals yearTotals(const store::OpenYear &year)
{
    // The last argument is the index of the last record, which is -1 for an empty table.
    return totals::computeTotals(year.omra(), year.ucpok(), year.omra().recordCount() - 1);
}

} // namespace omra::statements
