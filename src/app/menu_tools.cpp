// The entries of the menu Pomôcky (help, news, web pages, e-mail, the program's folder) and the
// calendar accessory of the menu System.
#include "app/menu_actions.h"

#include "access/gui/help_window.h"
#include "access/gui/news_dialog.h"
#include "access/links.h"
#include "access/news.h"
#include "journal/gui/journal_screen.h"
#include "platform/desk/gui/calendar_window.h"
#include "session/session.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"

#include <QAction>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

// The menu entries that open an address of adresy.ini.
const QStringList &addressEntries()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid for callers.
    static const QStringList ids{
        u"help.mail"_s, u"web.update"_s, u"web.faultForm"_s, u"web.teamViewer"_s, u"web.anyDesk"_s,
        u"web.tax.home"_s, u"web.tax.legislation"_s, u"web.tax.nonProfit"_s, u"web.tax.current"_s,
        u"web.tax.info1"_s, u"web.tax.info2"_s, u"web.tax.info3"_s, u"web.tax.info4"_s, u"web.tax.info5"_s,
        u"web.tax.info6"_s, u"web.tax.info7"_s, u"web.tax.eCommunication"_s, u"web.tax.paying"_s,
        u"web.tax.personalAccount"_s, u"web.tax.iban"_s, u"web.dppo2025.sample"_s, u"web.dppo2024.sample"_s,
        u"web.uzno.sample"_s, u"web.dppo2025.notes"_s, u"web.dppo2024.notes"_s, u"web.uzno.notes"_s,
        u"web.dppo2025.online"_s, u"web.dppo2024.online"_s, u"web.portal"_s, u"web.manual.registration"_s,
        u"web.manual.filing"_s};
    return ids;
}

void wireToolsMenu(const MenuWiring &w)
{
    Session &s = w.s;
    shell::gui::MainWindow &window = w.window;
    // Help changes nothing on the journal screen: a line being typed keeps what is typed (the
    // screen binds the page keys again when it is active again).
    auto help = [&w](const QString &topic) {
        return [&screen = w.screen, &s = w.s, &window = w.window, topic] {
            screen.unbindPageKeys();
            access::gui::runHelp(s, topic, &window);
        };
    };
    w.menu.setHandler(u"help.contents"_s, help(QString()));
    w.menu.setHandler(u"help.index"_s, help(u"Index"_s));
    w.menu.setHandler(u"help.contact"_s, help(u"kontakt"_s));
    w.menu.setHandler(u"help.news"_s, w.overJournal([&s] { access::showNewsBrowser(s); }));
    w.menu.setHandler(u"help.registration"_s, [&s] { access::showRegistrationInvitation(s); });
    w.menu.setHandler(u"help.programFolder"_s, [&s] {
        // Shown until a key is pressed.
        s.ui->status(u"Program je v priečinku:  "_s + QDir::toNativeSeparators(s.folder.root()), 0);
    });

    const access::Links links = access::Links::load(s.folder);
    for (const QString &id : addressEntries()) {
        const QUrl url = links.url(id);
        if (url.isValid() && !url.isEmpty()) {
            w.menu.setHandler(id, [url] { access::gui::openAddress(url); });
        } else if (QAction *a = w.menu.action(id)) {
            // No handler: the entry stays grey and says why.
            const QString why = links.greyReason(id);
            a->setStatusTip(why);
            a->setToolTip(why);
        }
    }

    w.menu.setHandler(u"system.calendar"_s, [&s, &window] { desk::gui::openCalendar(s.folder.root(), s.today(), &window); });
}

} // namespace omra::app
