// Whether an output of the process is a terminal (a person watching) rather than a pipe or file.
#pragma once

namespace omra {

bool standardErrorIsTerminal();

} // namespace omra
