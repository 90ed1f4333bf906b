// The main menu as data: pads, entries, separators and submenus with their captions, access
// letters, shortcuts, status-bar texts, the conditions that disable them and an action id per
// entry. The screens build the menu bar from this tree; tests read it without a window.
#pragma once

#include "session/program_state.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace omra {
struct Session;
}

namespace omra::shell {

// What the disabling conditions look at, taken when a pad or submenu opens.
struct MenuContext
{
    const ProgramState *state = nullptr;
    bool journalEmpty = true;
    int calendarYear = 0;                              // the current calendar year
    // Whether an action id has its operation in this build; entries without one stay disabled.
    std::function<bool(const QString &id)> isWired;   // empty: every id counts as wired
};

MenuContext menuContext(const Session &s, std::function<bool(const QString &)> isWired = {});

using MenuCondition = std::function<bool(const MenuContext &)>;   // true: disabled

struct MenuItem
{
    enum class Kind { Action, Submenu, Separator, Heading };
    Kind kind = Kind::Action;
    QString caption;          // an '&' stands before the access letter
    QString shortcut;         // in QKeySequence's portable form: "Ctrl+N", "F9"
    QString status;           // the status-bar text while highlighted
    MenuCondition disabledWhen;
    QString id;               // the action id ("journal.new"); empty for separators and submenus
    QList<MenuItem> items;    // the entries of a submenu

    bool disabledBy(const MenuContext &c) const;   // its own condition only
};

struct MenuPad
{
    QString caption;          // with '&' before the access letter where the pad has one
    QString shortcut;         // "Alt+S"
    QString status;
    MenuCondition disabledWhen;
    QList<MenuItem> items;

    bool disabledBy(const MenuContext &c) const;
};

// The whole main menu, left to right.
const QList<MenuPad> &mainMenu();

// The caption without its '&'.
QString plainCaption(const QString &caption);

// Every action id with whether it can be chosen now: its pad, every submenu above it and the
// entry itself enabled, and the id wired (headings and the like count as never enabled).
QHash<QString, bool> enabledActions(const QList<MenuPad> &menu, const MenuContext &c);

// The path of captions to an action id ("Záznam", "Zoradiť záznamy ...", "Podľa dátumu"); empty
// when the id is not in the menu.
QStringList pathOf(const QList<MenuPad> &menu, const QString &id);

// The pads that a pad key such as "Alt+P" opens, left to right; the key opens the first of them
// that is enabled.
QList<int> padsForKey(const QList<MenuPad> &menu, const QString &key);

} // namespace omra::shell
