// The registration of every printout of the program, called once at start by the desktop
// program and by "omra print".
#pragma once

namespace omra::report {
class PrintoutRegistry;
}

namespace omra::app {

// Adds every printout to `registry` (only once, however often it is called).
void installPrintouts(report::PrintoutRegistry &registry);

} // namespace omra::app
