// The entries of the journal: Záznam (new, copy, correct, delete, insert, sort, renumber, move)
// and the journal's overview grid.
#include "app/menu_actions.h"
#include "app/run_services.h"

#include "journal/gui/journal_screen.h"
#include "journal/gui/overview.h"
#include "journal/line_history.h"
#include "journal/reorder.h"
#include "shell/gui/main_window.h"
#include "print/gui/period_dialog.h"
#include "session/session.h"
#include "print/listings/change_listing.h"
#include "shell/gui/menu_bar.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

void wireJournalMenu(const MenuWiring &w)
{
    using journal::NavButton;
    shell::gui::MainMenu &menu = w.menu;
    journal::gui::JournalScreen &screen = w.screen;
    Session &s = w.s;

    menu.setHandler(u"journal.new"_s, [&screen] { screen.startAdd(); });
    menu.setHandler(u"journal.copy"_s, [&screen] { screen.startCopy(); });
    menu.setHandler(u"journal.correct"_s, [&screen] { screen.startGuidedCorrection(); });
    menu.setHandler(u"journal.correctFree"_s, [&screen] { screen.startFreeCorrection(); });
    menu.setHandler(u"journal.delete"_s, w.onJournal(journal::deleteCurrentLine));
    menu.setHandler(u"journal.insert"_s, w.onJournal(journal::insertBlankLine));
    menu.setHandler(u"journal.sort.date"_s, w.onJournal(journal::sortByDate));
    menu.setHandler(u"journal.sort.number"_s, w.onJournal(journal::sortByLineNumber));
    menu.setHandler(u"journal.renumber.lines"_s, w.onJournal(journal::renumberLines));
    menu.setHandler(u"journal.renumber.documents"_s, w.onJournal(journal::renumberRegisterDocuments));
    menu.setHandler(u"journal.renumber.all"_s, w.onJournal(journal::renumberEverything));
    menu.setHandler(u"journal.sortRenumber"_s, [&screen, &s] {
        journal::sortByDateAndRenumber(s, [&screen] { screen.refresh(); });
        screen.refresh();
    });
    menu.setHandler(u"journal.previous"_s, [&screen] { screen.moveTo(NavButton::Previous); });
    menu.setHandler(u"journal.next"_s, [&screen] { screen.moveTo(NavButton::Next); });
    menu.setHandler(u"journal.first"_s, [&screen] { screen.moveTo(NavButton::First); });
    menu.setHandler(u"journal.last"_s, [&screen] { screen.moveTo(NavButton::Last); });

    menu.setHandler(u"journal.history"_s, w.overJournal([&s] { journal::showLineHistory(s); }));
    menu.setHandler(u"overview.changes"_s, w.overJournal([&s, &services = w.services, &window = w.window] {
        if (!s.year)
            return;
        // The period of the changes, asked as the listings ask their selection of lines.
        const auto [from, to] = journal::changesPeriod(s);
        print::Period period{from, to};
        print::gui::QtPeriodAsker periods(&window);
        periods.ask(print::PeriodDialog::Selection, period, {});
        if (!journal::showChanges(s, period.from, period.to))
            return;
        print::printChanges(s, services.printouts, *services.printer, period.from, period.to);
    }));
    menu.setHandler(u"overview.grid"_s, w.overJournal([&s, &window = w.window] { journal::gui::showOverview(s, &window); }));
}

} // namespace omra::app
