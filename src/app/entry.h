// The two ways the program runs: the desktop program, and a batch command without a window.
#pragma once

namespace omra::app {

// The desktop program on the program folder it is started in.
int runDesktop(int argc, char **argv);
// The batch command named by argv[1] (see commands.h).
int runBatch(int argc, char **argv);

} // namespace omra::app
