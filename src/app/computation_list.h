// The list of every named computation that "omra values" runs: the one place that knows which
// subsystem computes what (as app/command_list.cpp is for the batch commands).
#pragma once

namespace omra {
class ComputationRegistry;
}

namespace omra::app {

// Adds every computation to `registry`.
void installComputations(ComputationRegistry &registry);

} // namespace omra::app
