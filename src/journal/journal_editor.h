// The journal screen without its widgets: the current line, view and all-fields mode, moving,
// the page keys, the four edits (add, copy, guided and free correction) with the behaviour of
// every field, the balance and save questions and the offer of another line. The Qt screen maps
// focus, mouse and key events onto it and shows what it says; it talks to the user only through
// the UI port.
#pragma once

#include "journal/editing_summary.h"
#include "platform/core/money.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace omra { struct Session; }
namespace omra::ui { class UiPort; }

namespace omra::journal {

enum class NavButton { First, Previous, Next, Last, Exit };
enum class PageKey { PageUp, PageDown, Home, End };
enum class EditKind { None, Add, Guided, Free };

// Where the screen is asked to put the focus: a field name, or the first navigation button.
inline const QString kNavigationFocus = QStringLiteral("#nav");

class JournalEditor
{
public:
    struct Listener
    {
        std::function<void()> redisplay;                      // show the current line again
        std::function<void(const QString &)> focus;           // field name or kNavigationFocus
        std::function<void()> stateChanged;                   // q, lukaz ... changed (re-evaluate the menu)
        std::function<void()> endRequested;                   // the exit button ended the program
        std::function<void()> openCalculator;                 // F5 in the cash receipt field
        // A value the field refused stays in it: the focus goes back to `field` with the
        // cursor at `cursor` (-1: at the end); value(field) gives the text it keeps.
        std::function<void(const QString &field, int cursor)> keepInField;
    };

    explicit JournalEditor(Session &session);

    void setListener(Listener l) { m_listener = std::move(l); }
    // The way to the user; the session's UI port unless the screen puts its own in front of it.
    void setUi(ui::UiPort *ui) { m_ui = ui; }
    // The calculator's last result, for F9 and F5.
    void setCalculatorResult(std::function<Money()> f) { m_calculator = std::move(f); }

    // Opening the screen: the last line becomes current, view mode.
    void open();

    // --- what the screen shows -------------------------------------------------------------
    int current() const;                 // record number of the current line, -1 when empty
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    QString value(const QString &field) const;   // display text of a field of the current line
    QString documentId() const;                  // cido of the current line
    QString movementName() const;                // name of the current line's movement code
    QString counterText() const;                 // record counter: position of the current line
    bool isEnabled(const QString &field) const { return m_enabled.contains(field); }
    bool allFieldsMode() const { return m_allFields; }
    EditKind editKind() const { return m_kind; }
    bool isCopy() const { return m_copy; }
    QString windowTitle() const;
    QString statusText(const QString &field) const;   // the status-bar text of a field
    const std::optional<EditingSummary> &summary() const { return m_summary; }
    // Forgets the editing summary (another table of the same name was built in its place).
    void discardSummary() { m_summary.reset(); }

    // --- edits (menu "Záznam") ------------------------------------------------------------
    bool startAdd(bool copy);
    bool startGuidedCorrection();
    bool startFreeCorrection();

    // --- moving -----------------------------------------------------------------------------
    // Button moves, with the buttons' messages (also the main menu's moving commands).
    void move(NavButton b);
    void goTo(int rec);                  // make a line current (after another operation)
    void refresh();                      // redisplay the current line as stored

    // --- events from the screen --------------------------------------------------------------
    void fieldEntered(const QString &field);
    // The field was left with the text the widget holds; stores it and applies the field's rule.
    void fieldLeft(const QString &field, const QString &text);
    // The focus entered the navigation group (Tab, PgDn, a click): balance warning, flags, save
    // question, then the offer of another line. False when the button's own action must not
    // follow (an add was started by the offer).
    bool navigationEntered(NavButton focused);
    // The focus moved to another button inside the group: only the offer of another line.
    bool navigationFocused(NavButton focused);
    // A button was pressed: entering the group first, then its action. `enteredMeanwhile`: the
    // group was already entered since the press (leaving the field routed its amount), so the
    // line is not checked twice; a new line the offer started then keeps the button from acting.
    void navigationClicked(NavButton b, bool enteredMeanwhile = false);
    // How many times the navigation group has been entered (the screen compares two counts to
    // see whether an entry happened in between).
    int navigationEntries() const { return m_navEntries; }
    void pageKey(PageKey k);
    // Another operation takes the page keys until the screen is activated again.
    void unbindPageKeys();
    // The window became active again by itself (a dialog or another window closed).
    void reactivated();
    // F9 (and F5 in the cash receipt): the calculator's last result as the field's text.
    std::optional<QString> calculatorText(const QString &field, bool f5);
    // F11, F12 in the text or partner field: the quick text (n = 11 or 12).
    std::optional<QString> quickText(const QString &field, int n) const;
    // Esc in a field: the field shows its stored value again, and a value it refused is dropped
    // with its message.
    void restoreField(const QString &field);
    // The field that keeps a value it refused (a date that does not exist, an amount that is
    // not one), until it is corrected or restored; empty when there is none. Until then the
    // focus stays in it: leaving it, the navigation buttons and the page keys do nothing else.
    QString refusedField() const { return m_refused ? m_refused->field : QString(); }

private:
    enum class Keys { View, Flag, Edit, None };

    bool guardedStart(const std::function<void()> &start);
    void doStartAdd(bool copy);
    void doStartGuided();
    void doStartFree();
    void activate(bool allFields);
    void bindKeys();
    void redisplay();
    void setFocus(const QString &field);
    void stateChanged();
    void enterNavigation(NavButton focused);
    bool offerAnotherLine(NavButton focused);
    void saveQuestion();
    bool commitOrReport();
    void moveBy(PageKey k);

    void refuse(const QString &field, const QString &text, int cursor, const QString &reason);
    bool keepRefused();
    void setMoneyPairEnabled(const QString &ucet);
    void leaveMoney(const QString &field, Money value);
    void enterCode();
    void leaveRegister(const QString &ucet);
    void routeAmount(const QString &field, Money value);
    int nextDocumentFor(const QString &ucet, const QDate &date) const;
    const SummaryRow *summaryRowOfLine();

    // Writing a field only when its value changes, so an untouched line has no pending edit.
    void setMoney(const QString &field, Money v);
    void setText(const QString &field, const QString &v);
    void setInteger(const QString &field, qint64 v);
    void setDate(const QString &field, const QDate &v);

    Session &m_session;
    ui::UiPort *m_ui;
    Listener m_listener;
    std::function<Money()> m_calculator;

    EditKind m_kind = EditKind::None;
    bool m_copy = false;
    bool m_allFields = false;
    Keys m_keys = Keys::View;
    QSet<QString> m_enabled;
    int m_remembered = -1;               // the current line when the edit started
    Money m_enteredAmount;               // the money field's value when it was entered
    QString m_enteredRegister;           // the register when its field was entered
    std::optional<EditingSummary> m_summary;
    int m_navEntries = 0;
    struct Refusal
    {
        QString field;
        QString text;        // what the field keeps showing
        int cursor = -1;
        QString reason;      // the status-bar message, until the field is corrected
    };
    std::optional<Refusal> m_refused;
};

} // namespace omra::journal
