// The registration of every named computation of the statements, called by "omra values".
#pragma once

namespace omra::statements {
class ComputationRegistry;
}

namespace omra::app {

// Adds every computation to `registry`.
void installComputations(statements::ComputationRegistry &registry);

} // namespace omra::app
