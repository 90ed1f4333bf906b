// The tax-return family on the open year, by name for "omra values": dp12 ... dp25 and the
// preliminary computation dp00.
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

} // namespace omra::statements
