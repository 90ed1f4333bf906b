// What the printouts of a year share in "omra print NAME --year Y": the command opens year Y (with
// --today as its day) in its batch session and builds the printout on it, from the printout
// registry installed with that session.
#pragma once

#include <QList>

namespace omra::report { struct PrintJob; struct PrintOption; }

namespace omra::print {

// --year and --today, the options "omra print" reads itself as it opens the year.
QList<report::PrintOption> yearOptions();

// The job of a printout of a year asked for with no year open. A registry installed without a
// session builds only this, after the printout has checked its options: "omra print" refuses a
// wrong option so before it opens the year.
report::PrintJob noOpenYear();

} // namespace omra::print
