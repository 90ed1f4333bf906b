// The tax-return family and the financial statements aid on the open year, by name for
// "omra values": dp12 ... dp25, the preliminary computation dp00, and uzno.
#pragma once

#include "statements/named_values.h"
#include "totals/totals.h"

namespace omra::store {
class OpenYear;
}

namespace omra::statements {

class ComputationRegistry;

// The column totals of every line of the open year (lines marked deleted left out).
totals::Totals yearTotals(const store::OpenYear &year);

void addTaxComputations(ComputationRegistry &registry);
void addFinancialStatementsComputation(ComputationRegistry &registry);

} // namespace omra::statements
