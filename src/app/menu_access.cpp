// The entries of the accessories: the denomination lists in euro and in crowns, the passwords.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "access/cash_book.h"
#include "session/session.h"
#include "access/gui/denomination_dialog.h"
#include "access/password_front.h"
#include "access/print/denomination_printout.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireAccessMenu(const MenuWiring &w)
{
    Session &s = w.s;
    shell::gui::MainWindow &window = w.window;
    RunServices &services = w.services;
    // The sheets live for the run, so the counts are there at the next opening.
    auto sheet = [&s, &window, &printer = *services.printer](access::DenominationList &list) {
        return [&s, &window, &printer, &list] {
            access::gui::CashBookSource book;
            if (s.year) {
                // Only a book of the sheet's own currency is compared; none leaves the sheet without.
                book.registers = access::cashRegisters(
                    *s.year, list.variant() == access::DenominationVariant::Euro ? u"EUR"_s : u"SKK"_s);
                book.day = s.today();
                book.balance = [&s, day = book.day](const QString &naz) { return access::cashBookBalance(*s.year, naz, day); };
            }
            access::gui::runDenominationList(
                list, [&s, &printer](const access::DenominationList &l) { access::printDenominationList(s, l, printer); },
                &window, book);
        };
    };
    w.menu.setHandler(u"system.denomination.eur"_s, sheet(*services.euroSheet));
    w.menu.setHandler(u"system.denomination.skk"_s, sheet(*services.crownSheet));

    // Heslá: the menu ignores the front's answer.
    auto password = [&s](access::PasswordAction a) { return [&s, a] { access::passwordFront(s, 1, a); }; };
    w.menu.setHandler(u"system.password.change"_s, password(access::PasswordAction::Change));
    w.menu.setHandler(u"system.password.add"_s, password(access::PasswordAction::Add));
    w.menu.setHandler(u"system.password.delete"_s, password(access::PasswordAction::Delete));
    w.menu.setHandler(u"system.password.toggle"_s, password(access::PasswordAction::TogglePrompt));
}

} // namespace omra::app
