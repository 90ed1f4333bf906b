#include "journal/gui/journal_screen.h"

#include "journal/gui/code_list_dialog.h"
#include "journal/line_rules.h"
#include "platform/desk/gui/calculator_window.h"
#include "platform/dbf/table.h"
#include "session/session.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::journal::gui {

namespace {
bool ignoredReason(Qt::FocusReason r) { return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason; }
} // namespace

class JournalScreen::ScreenUi : public ui::UiPort
{
public:
    explicit ScreenUi(JournalScreen *s) : m_s(s) {}
    ui::Answer message(const ui::Message &m) override
    {
        m_s->applyPending();   // the screen shows what the question is about
        return m_s->m_session.ui->message(m);
    }
    void status(const QString &text, double seconds) override { m_s->m_session.ui->status(text, seconds); }
    void statusBar(const QString &text) override { m_s->m_session.ui->statusBar(text); }
    std::optional<int> pick(const ui::PickList &list) override
    {
        m_s->applyPending();
        if (m_s->m_pickUi)
            return m_s->m_pickUi->pick(list);
        return CodeListDialog::choose(list, m_s);
    }

private:
    JournalScreen *m_s;
};

JournalScreen::JournalScreen(Session &session, desk::DeskCalculator *calculator, QWidget *parent)
    : QWidget(parent), m_session(session), m_calculator(calculator), m_ui(std::make_unique<ScreenUi>(this)),
      m_editor(session)
{
    m_editor.setUi(m_ui.get());
    m_editor.setCalculatorResult([this] { return m_calculator ? m_calculator->lastResult() : Money(); });
    JournalEditor::Listener l;
    l.redisplay = [this] {
        m_displayPending = true;
        if (!m_busy)
            applyPending();
    };
    l.stateChanged = [this] {
        m_displayPending = m_statePending = true;
        if (!m_busy)
            applyPending();
    };
    // A focus move goes to a field as the line now shows it (enabled or not).
    l.focus = [this](const QString &f) {
        applyPending(false);
        focusRequested(f);
    };
    l.keepInField = [this](const QString &f, int cursor) {
        applyPending(false);
        keepInField(f, cursor);
    };
    l.endRequested = [this] {
        applyPending();
        Q_EMIT endRequested();
    };
    l.openCalculator = [this] {
        if (m_calculator)
            m_calculator->open(this);
    };
    m_editor.setListener(l);

    m_form = new JournalForm(session, this, this);
    m_fields = &m_form->fields();
    m_nav = m_form->navigation();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_form);
    connect(m_form, &JournalForm::amountRefused, this, [this](const QString &why) { m_session.ui->status(why, 3); });
    connect(m_form, &JournalForm::navigationClicked, this, [this](int i) {
        // The press may have left a field whose amount ends the edit first (queued before
        // this): the group is then entered once, not twice.
        const int seen = m_editor.navigationEntries();
        enqueue([this, i, seen] { m_editor.navigationClicked(NavButton(i), m_editor.navigationEntries() != seen); });
    });

    // F1 is the main menu's "Pomoc (Help)": one owner for the key, in view and during an edit.
    auto *grid = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this, this, [this] { Q_EMIT gridRequested(); });
    grid->setContext(Qt::WidgetWithChildrenShortcut);

    m_editor.open();
    // The screen's own focus is the first navigation button's: the main window focuses the
    // screen it shows, and the page keys must then reach the buttons.
    setFocusProxy(m_nav[0]);
    m_expectFocus = m_nav[0];
    m_navHasFocus = true;
    m_nav[0]->setFocus(Qt::OtherFocusReason);
}

JournalScreen::~JournalScreen() = default;

// --- showing the editor's state -------------------------------------------------------------------

QPushButton *JournalScreen::navigationButton(NavButton b) const { return m_nav.value(int(b)); }
QWidget *JournalScreen::fieldWidget(const QString &field) const { return m_form->field(field); }

void JournalScreen::showValues()
{
    for (auto it = m_fields->cbegin(); it != m_fields->cend(); ++it) {
        const QString v = m_editor.value(it.key());
        if (auto *e = qobject_cast<QLineEdit *>(*it)) {
            if (e->text() != v)
                e->setText(v);
        } else if (auto *c = qobject_cast<QComboBox *>(*it)) {
            if (c->isEditable()) {
                c->setEditText(v);
            } else {
                int i = c->findText(v);
                if (i < 0) {
                    c->addItem(v);
                    i = c->count() - 1;
                }
                c->setCurrentIndex(i);
            }
        }
    }
    m_form->showLineTexts(m_editor.documentId(), m_editor.movementName());
}

void JournalScreen::applyPending(bool withState)
{
    if (m_displayPending) {
        m_displayPending = false;
        ++m_redraws;
        applyState();
    }
    if (withState && m_statePending) {
        m_statePending = false;
        Q_EMIT stateChanged();
    }
}

void JournalScreen::applyState()
{
    m_updating = true;
    if (m_editor.editKind() != m_shownKind) {
        if (m_editor.editKind() != EditKind::None)
            m_form->fillPickLists();
        m_shownKind = m_editor.editKind();
        m_updating = true;
    }
    for (auto it = m_fields->cbegin(); it != m_fields->cend(); ++it) {
        const bool on = m_editor.isEnabled(it.key());
        if ((*it)->isEnabled() != on)
            (*it)->setEnabled(on);
        if (!on && m_activeField == it.key())
            m_activeField.clear();
    }
    showValues();
    setWindowTitle(m_editor.windowTitle());
    m_form->showHeader(windowTitle(), QString::number(m_session.state.rokrok ? m_session.state.rokrok : m_session.year->year()),
                       m_editor.counterText());
    m_updating = false;
}

void JournalScreen::focusRequested(const QString &field)
{
    QWidget *w = field == kNavigationFocus ? m_nav[0] : m_form->field(field);
    if (!w)
        return;
    // The editor moved on: whatever the field being left holds was already handled by it.
    m_activeField.clear();
    if (field == kNavigationFocus) {
        // A button that has the focus already gets no focus event to swallow.
        m_expectFocus = w->hasFocus() ? nullptr : w;
        m_navHasFocus = true;
    } else {
        m_navHasFocus = false;
    }
    // After a list or a message box the window may not have its activation back yet (some
    // window managers leave it to the pointer); ask for it, so the field hears its focus.
    if (!isActiveWindow())
        activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

QLineEdit *JournalScreen::lineEditOf(const QString &field) const
{
    QWidget *w = m_form->field(field);
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

// The field refused what it was left with: the focus goes back to it, with the text it keeps
// (the editor shows it) and the cursor where the editor says.
void JournalScreen::keepInField(const QString &field, int cursor)
{
    QWidget *w = m_form->field(field);
    QLineEdit *le = lineEditOf(field);
    if (!w || !le)
        return;
    m_navHasFocus = false;
    if (!isActiveWindow())
        activateWindow();
    if (w->hasFocus() || le->hasFocus()) {
        m_activeField = field;   // it never lost the focus (PgDn)
    } else {
        m_activeField.clear();
        w->setFocus(Qt::OtherFocusReason);
    }
    // After the selection that entering the field makes.
    QTimer::singleShot(0, le, [le, cursor] {
        le->deselect();
        le->setCursorPosition(cursor < 0 ? int(le->text().size()) : cursor);
    });
}

// --- events -------------------------------------------------------------------------------------

void JournalScreen::enqueue(std::function<void()> f)
{
    m_queue.append(std::move(f));
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, [this] { m_flushPosted = false; flush(); }, Qt::QueuedConnection);
    }
}

// Runs the queued events one by one; a dialog's event loop inside one never starts the next.
void JournalScreen::flush()
{
    if (m_busy)
        return;
    m_busy = true;
    while (!m_queue.isEmpty()) {
        auto f = m_queue.takeFirst();
        try {
            f();
        } catch (const dbf::Error &e) {
            applyPending();
            m_session.ui->error(u"Chyba"_s, e.message());
            m_editor.refresh();
        }
    }
    m_busy = false;
    applyPending();
}

QString JournalScreen::widgetText(const QString &field) const
{
    QWidget *w = m_form->field(field);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

// By value: the field is often named by m_activeField, which this clears.
void JournalScreen::leaveField(QString field)
{
    m_activeField.clear();
    const QString text = widgetText(field);
    enqueue([this, field, text] { m_editor.fieldLeft(field, text); });
}

bool JournalScreen::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        enqueue([this] {
            // Another activity (totals, an overview, help) left the flag set: the focus coming
            // back to the navigation buttons enters them, which clears it.
            const int b = m_nav.indexOf(qobject_cast<QPushButton *>(QApplication::focusWidget()));
            if (m_session.state.q && m_editor.editKind() == EditKind::None && b >= 0)
                m_editor.navigationEntered(NavButton(b));
            else
                m_editor.reactivated();
        });
    return QWidget::event(e);
}

bool JournalScreen::eventFilter(QObject *o, QEvent *e)
{
    if (!m_form)   // the form is still being built
        return QWidget::eventFilter(o, e);
    auto *w = qobject_cast<QWidget *>(o);
    const int nav = m_nav.indexOf(qobject_cast<QPushButton *>(o));
    const QString field = m_form->fieldOf(w);
    switch (e->type()) {
    case QEvent::FocusIn: {
        if (m_updating)
            break;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (nav >= 0) {
            m_session.ui->statusBar(m_nav[nav]->statusTip());
            if (m_expectFocus == w) {
                m_expectFocus = nullptr;
                m_navHasFocus = true;
                break;
            }
            if (ignoredReason(reason) && m_navHasFocus)
                break;
            if (!m_activeField.isEmpty())
                leaveField(m_activeField);
            const bool wasInGroup = m_navHasFocus;
            m_navHasFocus = true;
            if (reason == Qt::MouseFocusReason)
                break;   // the click does the rest
            const int seen = m_editor.navigationEntries();
            enqueue([this, nav, wasInGroup, seen] {
                // Gone on meanwhile, or already entered by the field being left (its amount
                // was routed and the edit ended): nothing more to do.
                if (!m_nav[nav]->hasFocus() || (!wasInGroup && m_editor.navigationEntries() != seen))
                    return;
                if (wasInGroup)
                    m_editor.navigationFocused(NavButton(nav));
                else
                    m_editor.navigationEntered(NavButton(nav));
            });
            break;
        }
        if (field.isEmpty() || m_activeField == field)
            break;
        if (!m_activeField.isEmpty())
            leaveField(m_activeField);
        m_navHasFocus = false;
        m_activeField = field;
        enqueue([this, field] {
            if (m_activeField == field)
                m_editor.fieldEntered(field);
        });
        // Amounts and numbers are typed over: their content is selected. The date keeps its
        // mask and is typed over from its first digit.
        if (auto *le = qobject_cast<QLineEdit *>(w); le && (isAmountField(field) || field == u"por_c"_s || field == u"cid"_s))
            QTimer::singleShot(0, le, &QLineEdit::selectAll);
        else if (le && field == u"datum"_s)
            QTimer::singleShot(0, le, [le] { le->setCursorPosition(0); });
        break;
    }
    case QEvent::FocusOut: {
        if (m_updating || field.isEmpty())
            break;
        if (ignoredReason(static_cast<QFocusEvent *>(e)->reason()))
            break;
        if (m_activeField == field)
            leaveField(field);
        break;
    }
    case QEvent::ShortcutOverride: {
        // The field's own keys win over the main menu's shortcuts of the same keys.
        const int key = static_cast<QKeyEvent *>(e)->key();
        const bool money = moneyFields().contains(field) && (key == Qt::Key_F9 || (key == Qt::Key_F5 && field == u"pokl_p"_s));
        const bool text = (field == u"popis"_s || field == u"nazov2"_s) && (key == Qt::Key_F11 || key == Qt::Key_F12);
        if (money || text) {
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = k->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End) {
            if ((key == Qt::Key_Home || key == Qt::Key_End) && m_session.state.q)
                break;   // unbound while the flag is set: the field keeps its own meaning
            const PageKey pk = key == Qt::Key_PageUp ? PageKey::PageUp : key == Qt::Key_PageDown ? PageKey::PageDown
                             : key == Qt::Key_Home ? PageKey::Home : PageKey::End;
            // PgDn leaves the field first; when its amount already ended the edit, the key has
            // done its work and must not act again on the state that follows.
            const bool leaving = !m_activeField.isEmpty() && pk == PageKey::PageDown;
            if (leaving)
                leaveField(m_activeField);
            const int seen = m_editor.navigationEntries();
            enqueue([this, pk, leaving, seen] {
                if (!leaving || m_editor.navigationEntries() == seen)
                    m_editor.pageKey(pk);
            });
            return true;
        }
        if (nav >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            m_nav[nav]->click();
            return true;
        }
        if (field.isEmpty())
            break;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // In a new line, Esc in a field that holds what is stored leaves the line: the
            // buttons then ask whether to keep it, as after PgDn.
            if (m_editor.editKind() == EditKind::Add && widgetText(field) == m_editor.value(field)) {
                const bool leaving = !m_activeField.isEmpty();
                if (leaving)
                    leaveField(m_activeField);
                const int seen = m_editor.navigationEntries();
                enqueue([this, leaving, seen] {
                    if (!leaving || m_editor.navigationEntries() == seen)
                        m_editor.pageKey(PageKey::PageDown);
                });
                return true;
            }
            // The field's stored value comes back, also in place of a value it refused.
            enqueue([this, field] { m_editor.restoreField(field); });
            return true;
        }
        if (key == Qt::Key_F9 || key == Qt::Key_F5) {
            if (auto t = m_editor.calculatorText(field, key == Qt::Key_F5)) {
                if (auto *le = qobject_cast<QLineEdit *>(m_form->field(field))) {
                    le->setText(*t);
                    le->selectAll();
                }
                return true;
            }
        }
        if (key == Qt::Key_F11 || key == Qt::Key_F12) {
            if (auto t = m_editor.quickText(field, key == Qt::Key_F11 ? 11 : 12)) {
                if (auto *c = qobject_cast<QComboBox *>(m_form->field(field)))
                    c->setEditText(*t);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

// --- the screen's operations ------------------------------------------------------------------------

void JournalScreen::startAdd() { enqueue([this] { m_editor.startAdd(false); }); }
void JournalScreen::startCopy() { enqueue([this] { m_editor.startAdd(true); }); }
void JournalScreen::startGuidedCorrection() { enqueue([this] { m_editor.startGuidedCorrection(); }); }
void JournalScreen::startFreeCorrection() { enqueue([this] { m_editor.startFreeCorrection(); }); }
void JournalScreen::moveTo(NavButton b) { enqueue([this, b] { m_editor.move(b); }); }
void JournalScreen::goTo(int rec) { m_editor.goTo(rec); }
int JournalScreen::currentLine() const { return m_session.year->current(); }
void JournalScreen::discardEditingSummary() { m_editor.discardSummary(); }
void JournalScreen::unbindPageKeys() { m_editor.unbindPageKeys(); }

void JournalScreen::fillRegisters()
{
    m_updating = true;
    m_form->fillRegisters();
    m_updating = false;
}

void JournalScreen::refresh()
{
    fillRegisters();
    m_editor.refresh();
}

} // namespace omra::journal::gui
