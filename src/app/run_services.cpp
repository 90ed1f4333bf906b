#include "app/run_services.h"

#include "access/denomination.h"
#include "app/printouts.h"
#include "platform/desk/gui/calculator_window.h"
#include "platform/report/gui/qt_printer.h"
#include "session/session.h"

namespace omra::app {

RunServices::RunServices(Session *session)
    : calculator(std::make_unique<desk::DeskCalculator>()),
      printer(std::make_unique<report::gui::QtPrinter>(nullptr, session ? session->ui : nullptr)),
      euroSheet(std::make_unique<access::DenominationList>(access::DenominationVariant::Euro)),
      crownSheet(std::make_unique<access::DenominationList>(access::DenominationVariant::Crown))
{
    installPrintouts(printouts, session);
}

// Defined here because the header only forward-declares DeskCalculator and DenominationList, and
// unique_ptr needs complete types to delete.
RunServices::~RunServices() = default;

} // namespace omra::app
