#include "platform/core/terminal.h"

#include <unistd.h>

namespace omra {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

} // namespace omra
