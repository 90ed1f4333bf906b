// The registry of every printout of the program, put together once at start by the desktop
// program and by "omra print", and handed to whoever looks a printout up by its name.
#pragma once

namespace omra { struct Session; }
namespace omra::report {
class PrintoutRegistry;
}

namespace omra::app {

// Adds every printout to `registry`; with `session` their layout editor's previews and the
// builds of "omra print" work on its open year.
void installPrintouts(report::PrintoutRegistry &registry, Session *session = nullptr);

} // namespace omra::app
