// What the tax-return family and the financial statements aid compute from: the column totals of
// the open year.
#pragma once

#include "session/named_values.h"
#include "totals/totals.h"

namespace omra::store {
class OpenYear;
}

namespace omra::statements {

// The column totals of every line of the open year (lines marked deleted left out).
totals::Totals yearTotals(const store::OpenYear &year);

} // namespace omra::statements
