// What lives for the whole desktop run and the menu entries share: the calculator, the printer
// side, the two denomination sheets and the registry of every printout.
#pragma once

#include "platform/report/printouts.h"

#include <memory>

namespace omra { struct Session; }
namespace omra::access {
class DenominationList;
}
namespace omra::desk {
class DeskCalculator;
}

namespace omra::app {

struct RunServices
{
    // With `session` the printouts' previews build on its open year (installPrintouts).
    explicit RunServices(Session *session = nullptr);
    ~RunServices();
    std::unique_ptr<desk::DeskCalculator> calculator;
    std::unique_ptr<report::PrinterPort> printer;
    std::unique_ptr<access::DenominationList> euroSheet, crownSheet;
    report::PrintoutRegistry printouts;   // every printout, see installPrintouts
};

} // namespace omra::app
