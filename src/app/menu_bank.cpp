// The bank statement import of the pad Záznam: the journal shows the first imported line.
#include "app/menu_actions.h"

#include "bank/gui/statement_import_dialog.h"
#include "journal/gui/journal_screen.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireBankMenu(const MenuWiring &w)
{
    w.menu.setHandler(u"journal.bankImport"_s, [&s = w.s, &window = w.window, &screen = w.screen] {
        screen.unbindPageKeys();
        const int first = bank::gui::runStatementImport(s, &window);
        if (first >= 0)
            screen.goTo(first);
        screen.refresh();
    });
}

} // namespace omra::app
