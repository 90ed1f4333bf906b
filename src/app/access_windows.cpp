#include "app/access_windows.h"

#include "access/gui/help_window.h"
#include "access/gui/news_dialog.h"
#include "access/help_book.h"
#include "access/news.h"
#include "platform/ui/help.h"
#include "session/session.h"

#include <QApplication>
#include <QKeyEvent>

namespace omra::app {

AccessWindows::AccessWindows(Session &s, QWidget *mainWindow) : m_session(s), m_main(mainWindow)
{
    ui::setHelpHandler([this](const QString &topic) {
        if (m_inHelp)
            return;
        m_inHelp = true;
        QWidget *over = QApplication::activeModalWidget();
        access::gui::runHelp(m_session, topic, over ? over : m_main.data());
        m_inHelp = false;
    });
    access::NewsWindows w;
    w.newsDialog = [this](const QList<access::NewsItem> &items, int from) {
        return access::gui::runNewsDialog(items, from, m_main);
    };
    w.newsBrowser = [this](const QList<access::NewsItem> &items) { access::gui::runNewsBrowser(items, m_main); };
    w.registration = [this](const QString &address) { access::gui::runRegistrationInvitation(address, m_main); };
    access::setNewsWindows(std::move(w));
    qApp->installEventFilter(this);
}

AccessWindows::~AccessWindows()
{
    qApp->removeEventFilter(this);
    ui::setHelpHandler({});
    access::setNewsWindows({});
}

// F1 in a dialog over the main window (the main window's own F1 is the menu's "Pomoc (Help)"):
// the topic declared for the dialog's title, else the contents.
bool AccessWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || m_inHelp)
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_main || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != modal)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // A window that binds F1 itself (the name-and-password dialog, the calendar) keeps it.
        return false;
    }
    const access::HelpBook book = access::HelpBook::load(access::helpFolder(m_session));
    ui::showHelp(book.topicForWindow(modal->windowTitle()));
    return true;
}

} // namespace omra::app
