#include "shell/gui/menu_bar.h"
#include "platform/dbf/table.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell::gui {

MainMenu::MainMenu(QMainWindow &window, std::function<MenuContext()> context)
    : QObject(&window), m_window(window), m_context(std::move(context))
{
    // The edit entries bring their own handlers. They are registered before the first refresh(),
    // so they already count as wired there.
    for (const char16_t *id : {u"edit.undo", u"edit.redo", u"edit.cut", u"edit.copy", u"edit.paste"}) {
        const QString name = QString::fromUtf16(id);
        m_handlers.insert(name, [this, name] { editFocused(name); });
    }
    build();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { refresh(); });
    refresh();
}

MainMenu::~MainMenu()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void MainMenu::build()
{
    m_bar = new QMenuBar(&m_window);
    m_window.setMenuBar(m_bar);
    const QList<MenuPad> &menu = mainMenu();
    // A set, so two pads with the same key share one shortcut; two shortcuts on a key would be
    // ambiguous and open neither pad.
    QSet<QString> keys;
    for (const MenuPad &pad : menu) {
        QMenu *m = m_bar->addMenu(pad.caption);
        m->menuAction()->setStatusTip(pad.status);
        // Kept in the order of mainMenu(), so m_pads[i] is the menu of pad i in refresh() and
        // openPadForKey().
        m_pads.append(m);
        fill(m, pad.items);
        keys.insert(pad.shortcut);
    }
    // A pad with an access letter opens by Alt and its letter through the menu bar itself; the
    // others get a window shortcut. A key shared by two pads opens the first one that is enabled.
    for (const QString &key : keys) {
        const QList<int> pads = padsForKey(menu, key);
        if (pads.isEmpty() || menu[pads.first()].caption.contains(u'&'))
            continue;
        auto *sc = new QShortcut(QKeySequence::fromString(key, QKeySequence::PortableText), &m_window);
        connect(sc, &QShortcut::activated, this, [this, key] { openPadForKey(key); });
        m_padKeys.append(sc);
    }
}

void MainMenu::fill(QMenu *menu, const QList<MenuItem> &items)
{
    menu->setToolTipsVisible(true);   // an entry's tooltip, such as why it is grey
    connect(menu, &QMenu::aboutToShow, this, [this] { refresh(); });
    for (const MenuItem &item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Submenu: {
            QMenu *sub = menu->addMenu(item.caption);
            sub->menuAction()->setStatusTip(item.status);
            m_items.insert(sub->menuAction(), &item);
            fill(sub, item.items);
            break;
        }
        case MenuItem::Kind::Heading: {
            QAction *a = menu->addAction(item.caption);
            a->setEnabled(false);
            break;
        }
        case MenuItem::Kind::Action: {
            QAction *a = menu->addAction(item.caption);
            if (!item.shortcut.isEmpty())
                a->setShortcut(QKeySequence::fromString(item.shortcut, QKeySequence::PortableText));
            a->setStatusTip(item.status);
            m_actions.insert(item.id, a);
            m_items.insert(a, &item);
            const QString id = item.id;
            // Run after the menu has closed and the key event is over; the operation may replace
            // this menu (a journal screen shown anew installs a new one).
            connect(a, &QAction::triggered, this, [this, id] {
                QMetaObject::invokeMethod(this, [this, id] { trigger(id); }, Qt::QueuedConnection);
            });
            break;
        }
        }
    }
}

MenuContext MainMenu::context() const
{
    MenuContext c = m_context();
    c.isWired = [this](const QString &id) { return hasHandler(id); };
    return c;
}

void MainMenu::setHandler(const QString &id, Handler handler)
{
    if (handler)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
    refresh();
}

void MainMenu::refresh()
{
    // The flag stops a refresh() set off by the changes below. m_bar turns null when the bar is
    // deleted, and its actions go with it, so their pointers must not be touched then.
    if (m_refreshing || !m_bar)
        return;
    m_refreshing = true;
    const MenuContext c = context();
    const QHash<QString, bool> on = enabledActions(mainMenu(), c);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(on.value(it.key()));
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value()->kind == MenuItem::Kind::Submenu)
            it.key()->setEnabled(!it.value()->disabledBy(c));
    const QList<MenuPad> &menu = mainMenu();
    for (int i = 0; i < m_pads.size(); ++i)
        m_pads[i]->menuAction()->setEnabled(!menu[i].disabledBy(c));
    m_refreshing = false;
}

bool MainMenu::trigger(const QString &id)
{
    refresh();
    // The call was queued, so the state may have changed since the click; an entry now disabled is
    // not run.
    if (!enabledActions(mainMenu(), context()).value(id))
        return false;
    // A copy, because the operation may show the screen anew and so retire this menu, and retire()
    // clears m_handlers; the function would be destroyed while it runs.
    const Handler h = m_handlers.value(id);
    QPointer<MainMenu> self(this);
    // A failure that an operation did not handle itself (a damaged table, a full disk) is shown,
    // and the program keeps running.
    try {
        h();
    } catch (const dbf::Error &e) {
        QMessageBox::critical(qobject_cast<QWidget *>(parent()), u"Chyba"_s, e.message());
    } catch (const std::exception &e) {
        QMessageBox::critical(qobject_cast<QWidget *>(parent()), u"Chyba"_s, u"Operácia sa nepodarila: %1"_s.arg(QString::fromLocal8Bit(e.what())));
    }
    if (self)
        refresh();
    return true;
}

void MainMenu::retire()
{
    if (qApp)
        qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    // The window may be going itself (its screen goes with it): nothing here touches the window,
    // and what it owns is touched only while it lives.
    for (const QPointer<QShortcut> &sc : std::as_const(m_padKeys))
        delete sc.data();
    m_padKeys.clear();
    if (m_bar) {
        // The entries live in the bar's menus.
        for (QAction *a : std::as_const(m_actions))
            a->setShortcut({});
        m_bar->hide();
    }
    m_handlers.clear();
    deleteLater();
}

void MainMenu::openPadForKey(const QString &key)
{
    refresh();
    const QList<MenuPad> &menu = mainMenu();
    const MenuContext c = context();
    for (int i : padsForKey(menu, key)) {
        if (!menu[i].disabledBy(c)) {
            m_bar->setActiveAction(m_pads[i]->menuAction());
            return;
        }
    }
}

bool MainMenu::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Before any shortcut is matched: entries follow the state of this very moment.
        refresh();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Enter:
        if (watched == m_bar)
            refresh();
        break;
    case QEvent::MouseMove:
        // A grey entry says why on the status bar as well (the menu itself speaks only for the
        // entries that can be chosen).
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            QAction *a = menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (a && !a->isEnabled() && m_items.contains(a)) {
                QStatusTipEvent tip(a->statusTip());
                QCoreApplication::sendEvent(&m_window, &tip);
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void MainMenu::editFocused(const QString &id)
{
    QWidget *w = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        w = combo->lineEdit();
    if (!w)
        return;
    // "edit.copy" gives "copy", five characters being cut; the focused widget is then asked for a
    // method copy(), and for one without it, such as a button, nothing happens.
    const QByteArray method = id.mid(5).toLatin1();   // undo, redo, cut, copy, paste
    if (w->metaObject()->indexOfMethod(QByteArray(method + "()").constData()) >= 0)
        QMetaObject::invokeMethod(w, method.constData());
}

} // namespace omra::shell::gui
