// The journal screen: one journal line at a time with its 44 fields, the year, the record
// counter, the five navigation buttons, and the edits of the line. The rules live in
// JournalEditor; this widget maps focus, mouse and keys onto it and shows what it says.
#pragma once

#include "journal/gui/journal_form.h"
#include "journal/journal_editor.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace omra { struct Session; }
namespace omra::desk { class DeskCalculator; }
namespace omra::ui { class UiPort; }

namespace omra::journal::gui {

class JournalScreen : public QWidget
{
    Q_OBJECT
public:
    // Opens on the last line of the open year's journal, in view mode. `calculator` is the
    // desk calculator of the run (F9, F5); without one the money fields take nothing.
    explicit JournalScreen(Session &session, desk::DeskCalculator *calculator = nullptr, QWidget *parent = nullptr);
    ~JournalScreen() override;

    // The edits of the menu "Záznam".
    void startAdd();
    void startCopy();
    void startGuidedCorrection();
    void startFreeCorrection();
    // Moves of the menu (with the messages of the navigation buttons).
    void moveTo(NavButton b);
    void goTo(int rec);
    int currentLine() const;
    // Shows the current line again after another operation changed or moved it.
    void refresh();
    // Another table named like the editing summary was built in its place.
    void discardEditingSummary();
    // A menu action takes PgUp, PgDn, Home and End until the screen is activated again.
    void unbindPageKeys();

    JournalEditor &editor() { return m_editor; }
    // The code lists go to `ui` instead of the screen's own list dialog (tests, batch use).
    void setPickUi(ui::UiPort *ui) { m_pickUi = ui; }

    // Widgets by field name, and the navigation buttons (for tests and the main window).
    QWidget *fieldWidget(const QString &field) const;
    QPushButton *navigationButton(NavButton b) const;
    // How often the screen has drawn its line and state anew (for tests: one user event, one
    // redraw).
    int redrawCount() const { return m_redraws; }

Q_SIGNALS:
    void endRequested();     // the "×" button ended the program
    void stateChanged();     // q, lukaz and the edit state changed: re-evaluate the menu
    void gridRequested();    // Ctrl+F8

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    class ScreenUi;

    void applyState();
    // The editor's redisplay and state changes while an event runs are gathered and shown once,
    // when the event ends or before anything else reaches the user (a focus move, a dialog).
    void applyPending(bool withState = true);
    void showValues();
    void focusRequested(const QString &field);
    void keepInField(const QString &field, int cursor);
    QLineEdit *lineEditOf(const QString &field) const;
    void enqueue(std::function<void()> f);
    void flush();
    QString widgetText(const QString &field) const;
    void leaveField(QString field);
    void fillRegisters();

    Session &m_session;
    desk::DeskCalculator *m_calculator;
    std::unique_ptr<ScreenUi> m_ui;
    ui::UiPort *m_pickUi = nullptr;
    JournalEditor m_editor;

    JournalForm *m_form = nullptr;
    const QHash<QString, QWidget *> *m_fields = nullptr;   // the form's
    QList<QPushButton *> m_nav;                            // the form's

    QList<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_flushPosted = false;
    bool m_displayPending = false;
    bool m_statePending = false;
    int m_redraws = 0;
    bool m_updating = false;
    bool m_navHasFocus = false;
    QString m_activeField;                  // the field entered and not yet left
    QPointer<QWidget> m_expectFocus;        // a focus move the editor asked for
    EditKind m_shownKind = EditKind::None;
};

} // namespace omra::journal::gui
