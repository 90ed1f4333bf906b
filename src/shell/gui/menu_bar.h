// The main menu bar built from the menu tree: every pad and entry with its caption, access
// letter, shortcut and status text. Conditions are evaluated whenever a pad or submenu opens
// and at every key press before shortcuts are matched, so a disabled entry can be chosen
// neither by mouse nor by its key. Entries without an operation stay disabled.
#pragma once

#include "shell/menu.h"

#include <QHash>
#include <QObject>
#include <QMenuBar>
#include <QPointer>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QShortcut;

namespace omra::shell::gui {

class MainMenu : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    // Builds the menu bar of `window` (replacing any menu bar it had). `context` gives the
    // program state at the moment a condition is evaluated.
    MainMenu(QMainWindow &window, std::function<MenuContext()> context);
    ~MainMenu() override;

    // Gives an action id its operation; an id without one stays disabled.
    void setHandler(const QString &id, Handler handler);
    bool hasHandler(const QString &id) const { return m_handlers.contains(id); }

    // Re-evaluates every pad and entry now.
    void refresh();

    // Runs the entry's operation if it is enabled now; false when it is disabled.
    bool trigger(const QString &id);

    QMenuBar *menuBar() const { return m_bar; }
    QAction *action(const QString &id) const { return m_actions.value(id); }
    QMenu *padMenu(int index) const { return m_pads.value(index); }

    // Takes the menu out of service: its shortcuts end at once, the object and its menu bar go
    // once control is back in the event loop (an entry of this menu may be running).
    void retire();

    // Opens the pad that the pad key opens: the first enabled pad with that key, left to right.
    void openPadForKey(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void fill(QMenu *menu, const QList<MenuItem> &items);
    void refreshMenu(QMenu *menu);
    MenuContext context() const;
    void editFocused(const QString &id);

    QMainWindow &m_window;
    std::function<MenuContext()> m_context;
    QPointer<QMenuBar> m_bar;
    QList<QMenu *> m_pads;
    QHash<QString, QAction *> m_actions;
    QHash<QAction *, const MenuItem *> m_items;   // entries and submenus by their action
    QHash<QString, Handler> m_handlers;
    QList<QPointer<QShortcut>> m_padKeys;   // children of the window
    bool m_refreshing = false;
};

} // namespace omra::shell::gui
