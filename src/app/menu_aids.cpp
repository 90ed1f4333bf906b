// The entries of the menu Tlač for the tax-return worksheets and the financial statements aid.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "session/session.h"
#include "shell/gui/menu_bar.h"
#include "statements/print/aid_printouts.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

// Pairs each menu entry with the name of the layout it prints, so "print.dppo2025" ends in
// printAid with "dp25", and one shared handler body serves the whole table; a further aid of this
// kind needs only another row.
void wireAidsMenu(const MenuWiring &w)
{
    const std::pair<const char16_t *, const char16_t *> entries[] = {
        {u"print.dppo2025", u"dp25"}, {u"print.dppo2024", u"dp24"}, {u"print.uzno", u"uzno22"}};
    for (const auto &[action, layout] : entries) {
        // The layout name is captured as a QString of its own, because the loop variables are gone
        // when the entry is chosen.
        w.menu.setHandler(QString::fromUtf16(action), [&s = w.s, &services = w.services, &screen = w.screen,
                                                       layout = QString::fromUtf16(layout)] {
            statements::printAid(s, services.printouts, layout, *services.printer);
            screen.refresh();
        });
    }
}

} // namespace omra::app
