/*
 * Ties menu entries to the operations behind them and builds the journal screen together with its
 * menu. createJournalScreen() retires the old menu, makes the new pair and connects their signals;
 * wireMainMenu() gives the entries their handlers. Operations that close the tables run through
 * withScreenClosed(), while those passed to onJournal work beside the live screen and are followed
 * by refresh(). The handlers hold references to the session, window, services and screen, so these
 * must outlive them; that is why the menu is retired when its screen is destroyed.
 */
#include "shell/gui/menu_actions.h"

#include "access/denomination.h"
#include "access/gui/denomination_print.h"
#include "journal/gui/journal_screen.h"
#include "journal/gui/overview.h"
#include "journal/reorder.h"
#include "platform/desk/calculator_window.h"
#include "platform/report/gui/qt_printer.h"
#include "print/gui/form_customization_dialog.h"
#include "print/gui/print_settings_dialog.h"
#include "print/gui/voucher_dialogs.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "shell/manual_backup.h"
#include "session/session.h"
#include "session/year_opening.h"
#include "totals/gui/balances_screen.h"
#include "totals/gui/totals_screen.h"

#include <QPushButton>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell::gui {

RunServices::RunServices()
    : calculator(std::make_unique<desk::DeskCalculator>()),
      printer(std::make_unique<report::gui::QtPrinter>()),
      euroSheet(std::make_unique<access::DenominationList>(access::DenominationVariant::Euro)),
      crownSheet(std::make_unique<access::DenominationList>(access::DenominationVariant::Crown))
{
}

// Defined here, where the held types are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
RunServices::~RunServices() = default;

void runSetupScreen(Session &s, MainWindow &window, journal::gui::JournalScreen &journalScreen, AfterSetup after,
                    const std::function<void()> &screen)
{
    journalScreen.unbindPageKeys();
    // -1 stands for no open year and skips the return to the line below. s.year is tested again
    // afterwards, as the screen runs in between.
    const int remembered = s.year ? s.year->current() : -1;
    screen();
    if (s.year && s.year->omra().recordCount() > 0 && remembered >= 0)
        s.year->setCurrent(remembered);
    if (after == AfterSetup::ShowAnew)
        window.showJournalScreen();   // the journal screen shows the last line
    else
        journalScreen.refresh();
}

void wireMainMenu(MainMenu &menu, Session &s, MainWindow &window, journal::gui::JournalScreen &screen,
                  RunServices &services)
{
    using journal::NavButton;
    // Operations that close the year's tables run with the journal screen closed; it is shown
    // anew afterwards (with a new menu), for the year then open.
    auto closedScreen = [&window](std::function<void()> op) {
        // The operation is moved into the handler because closedScreen's parameter ends with the
        // call. It must not use `screen`: withScreenClosed() has replaced that screen by the time
        // it runs.
        return [&window, op = std::move(op)] { window.withScreenClosed(op); };
    };
    // The others work on the journal, then the screen shows the line they left current.
    auto onJournal = [&screen](void (*op)(Session &), Session &s) {
        return [&screen, op, &s] {
            op(s);
            screen.refresh();
        };
    };

    // System
    menu.setHandler(u"system.calculator"_s, [&services, &window] { services.calculator->open(&window); });
    // [&] captures what the reference parameters refer to, so the handler still works after this
    // function has returned; a local such as closedScreen or onJournal must not be used inside it.
    menu.setHandler(u"system.denomination.eur"_s, [&] {
        access::runDenominationSheet(s, *services.euroSheet, *services.printer, &window);
    });
    menu.setHandler(u"system.denomination.skk"_s, [&] {
        access::runDenominationSheet(s, *services.crownSheet, *services.printer, &window);
    });
    menu.setHandler(u"system.backup"_s, closedScreen([&s] { shell::backUpData(s); }));
    menu.setHandler(u"system.quit"_s, [&window] { window.endProgram(EndPath::Koniec); });

    // Záznam
    menu.setHandler(u"journal.new"_s, [&screen] { screen.startAdd(); });
    menu.setHandler(u"journal.copy"_s, [&screen] { screen.startCopy(); });
    menu.setHandler(u"journal.correct"_s, [&screen] { screen.startGuidedCorrection(); });
    menu.setHandler(u"journal.correctFree"_s, [&screen] { screen.startFreeCorrection(); });
    menu.setHandler(u"journal.delete"_s, onJournal(journal::deleteCurrentLine, s));
    menu.setHandler(u"journal.insert"_s, onJournal(journal::insertBlankLine, s));
    menu.setHandler(u"journal.sort.date"_s, onJournal(journal::sortByDate, s));
    menu.setHandler(u"journal.sort.number"_s, onJournal(journal::sortByLineNumber, s));
    menu.setHandler(u"journal.renumber.lines"_s, onJournal(journal::renumberLines, s));
    menu.setHandler(u"journal.renumber.documents"_s, onJournal(journal::renumberRegisterDocuments, s));
    menu.setHandler(u"journal.renumber.all"_s, onJournal(journal::renumberEverything, s));
    // Does not fit onJournal, which takes functions of the session alone: this one also gets a
    // callback that refreshes the screen.
    menu.setHandler(u"journal.sortRenumber"_s, [&screen, &s] {
        journal::sortByDateAndRenumber(s, [&screen] { screen.refresh(); });
        screen.refresh();
    });
    menu.setHandler(u"journal.previous"_s, [&screen] { screen.moveTo(NavButton::Previous); });
    menu.setHandler(u"journal.next"_s, [&screen] { screen.moveTo(NavButton::Next); });
    menu.setHandler(u"journal.first"_s, [&screen] { screen.moveTo(NavButton::First); });
    menu.setHandler(u"journal.last"_s, [&screen] { screen.moveTo(NavButton::Last); });

    // Rok: each shows the journal screen anew for the year then open.
    menu.setHandler(u"year.list"_s, closedScreen([&s] { openYearFromList(s); }));
    menu.setHandler(u"year.number"_s, closedScreen([&s] { openYearByNumber(s); }));
    menu.setHandler(u"year.current"_s, closedScreen([&s] { openCurrentYear(s); }));
    menu.setHandler(u"year.sample"_s, closedScreen([&s] { openSampleYear(s); }));

    // Prehľady
    menu.setHandler(u"overview.grid"_s, [&] {
        // The page keys are released before the table opens and the screen is refreshed when the
        // call returns; the totals and balances entries keep the same order.
        screen.unbindPageKeys();
        journal::gui::showOverview(s, &window);
        screen.refresh();
    });
    menu.setHandler(u"overview.totals"_s, [&] {
        screen.unbindPageKeys();
        totals::gui::showTotals(s, &window);
        screen.refresh();
    });
    menu.setHandler(u"overview.balances"_s, [&] {
        // The balances table takes the place of the editing summary.
        screen.discardEditingSummary();
        screen.unbindPageKeys();
        totals::gui::showBalances(s, &window);
        screen.refresh();
    });

    // Tlač
    menu.setHandler(u"print.voucher"_s, [&] {
        print::gui::runVoucherPrint(s, *services.printer, &window);
        screen.refresh();
    });
    menu.setHandler(u"print.layouts"_s, [&s, &window] {
        print::gui::FormCustomizationDialog dialog(s.folder.root(), {}, &window, &s);
        dialog.exec();
    });
    menu.setHandler(u"print.settings"_s, [&s, &window] {
        dbf::Table &udaje = s.year->udaje();
        // The mode is kept in the first record. An empty table offers 1, and the choice then lasts
        // only in s.state, as there is no record to write.
        const int stored = udaje.recordCount() > 0 ? int(udaje.integer(0, u"tlac_prn"_s)) : 1;
        const auto mode = print::gui::PrintSettingsDialog::ask(stored, &window);
        if (!mode)
            return;
        try {
            if (udaje.recordCount() > 0) {
                udaje.setInteger(0, u"tlac_prn"_s, *mode);
                udaje.commit(0);
            }
            // Set after the commit, so a failed write leaves the mode in use unchanged; the
            // handler below then drops the pending value.
            s.state.prn = *mode;
        } catch (const dbf::Error &e) {
            udaje.revert(0);
            s.ui->error(u"Chyba"_s, e.message());
        }
    });
}

QWidget *createJournalScreen(Session &s, MainWindow &window, RunServices &services)
{
    // The old menu must give up its shortcuts before the new one claims the same keys, or Qt finds
    // them ambiguous and triggers neither. The old screen may be deleted too late for that, once
    // the event loop runs again.
    for (MainMenu *old : window.findChildren<MainMenu *>(Qt::FindDirectChildrenOnly))
        old->retire();
    // Has no parent yet; the window takes ownership when the returned screen is passed to
    // setScreen(). The menu belongs to the window from the start.
    auto *screen = new journal::gui::JournalScreen(s, services.calculator.get());
    auto *menu = new MainMenu(window, [&s] { return menuContext(s); });
    wireMainMenu(*menu, s, window, *screen, services);
    QObject::connect(screen, &journal::gui::JournalScreen::stateChanged, menu, &MainMenu::refresh);
    QObject::connect(screen, &journal::gui::JournalScreen::endRequested, &window,
                     [&window] { window.endProgram(EndPath::EndButton); });
    QObject::connect(screen, &journal::gui::JournalScreen::gridRequested, screen, [&s, &window, screen] {
        journal::gui::showEditableGrid(s, &window);
        screen->refresh();
        // The focus is back on the navigation buttons: the line changed last in the grid gets
        // the save question now.
        if (s.year && s.year->omra().hasPendingEdits()) {
            // First is also the fallback when no navigation button has the focus. With the focus
            // on Next the loop ends with Next.
            journal::NavButton focused = journal::NavButton::First;
            for (auto b : {journal::NavButton::First, journal::NavButton::Previous, journal::NavButton::Next,
                           journal::NavButton::Last, journal::NavButton::Exit})
                if (screen->navigationButton(b) && screen->navigationButton(b)->hasFocus())
                    focused = b;
            screen->editor().navigationEntered(focused);
            screen->refresh();
        }
    });
    // The menu goes with its screen.
    QObject::connect(screen, &QObject::destroyed, menu, [menu] { menu->retire(); });
    return screen;
}

} // namespace omra::shell::gui
