/*
 * Fills one registry with the computations of the statements and collections by passing it to four
 * registration functions in turn; callers can then find a computation by name.
 */
#include "app/computations.h"

#include "statements/annual_statement_year.h"
#include "statements/computations.h"
#include "statements/aid_computations.h"
#include "totals/collections.h"

namespace omra::app {

void installComputations(statements::ComputationRegistry &registry)
{
    // Each statement module adds its registration call here.
    statements::addTaxComputations(registry);
    statements::addFinancialStatementsComputation(registry);
    statements::addAnnualComputations(registry);
    totals::addCollectionComputations(registry);
}

} // namespace omra::app
