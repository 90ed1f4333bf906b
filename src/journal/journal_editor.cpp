#include "journal/journal_editor.h"
#include "journal/journal_editor_detail.h"

#include "journal/code_lists.h"
#include "journal/line_rules.h"
#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "session/change_recording.h"
#include "session/session.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

using namespace detail;

// The calculator starts as a function returning a zero amount, because calculatorText calls it
// without a check and calling an empty std::function throws.
JournalEditor::JournalEditor(Session &session)
    : m_session(session), m_ui(session.ui), m_calculator([] { return Money(); })
{
}

void JournalEditor::open()
{
    m_session.year->goLast();
    m_kind = EditKind::None;
    // A zero nrocn falls back to the year of the open journal.
    m_session.state.rokrok = m_session.state.nrocn ? m_session.state.nrocn : m_session.year->year();
    activate(false);
}

// --- what the screen shows --------------------------------------------------------------------

int JournalEditor::current() const { return m_session.year->current(); }
int JournalEditor::recordCount() const { return m_session.year->omra().recordCount(); }

// Gives an empty text when there is no current line or the table lacks the field, so callers need
// no check of their own.
QString JournalEditor::value(const QString &field) const
{
    const int rec = current();
    const dbf::Table &j = m_session.year->omra();
    if (rec < 0 || !j.hasField(field))
        return {};
    // Refused text comes before the table: it was not stored, and a redisplay would otherwise
    // replace what the user has to correct.
    if (m_refused && m_refused->field == field)
        return m_refused->text;
    if (isAmountField(field))
        return j.money(rec, field).toStringBlankZero();
    if (isNumberField(field))
        return QString::number(j.integer(rec, field));
    if (field == u"datum"_s)
        return dateToText(j.date(rec, field));
    return j.text(rec, field);
}

QString JournalEditor::documentId() const
{
    const int rec = current();
    if (rec < 0)
        return {};
    const dbf::Table &j = m_session.year->omra();
    return journal::documentId(j.text(rec, u"ucet"_s), j.integer(rec, u"cid"_s));
}

QString JournalEditor::movementName() const
{
    if (current() < 0)
        return {};
    return journal::movementName(*m_session.year, m_session.year->omra().text(current(), u"stlp"_s));
}

// Records count from 0 and the screen from 1: record 0 shows as "1", and an empty journal shows
// nothing.
QString JournalEditor::counterText() const
{
    return current() < 0 ? QString() : QString::number(current() + 1);
}

QString JournalEditor::windowTitle() const
{
    const dbf::Table &u = m_session.year->udaje();
    QStringList parts;
    for (const QString &f : {u"nazov1"_s, u"nazov2"_s, u"nazov3"_s})
        parts.append(u.recordCount() > 0 && u.hasField(f) ? u.text(0, f) : QString());
    // With the prompt switched off nobody logs in: no user to name.
    const bool promptOff = u.recordCount() > 0 && u.hasField(u"pas"_s) && u.logical(0, u"pas"_s);
    if (promptOff && m_session.state.name1 == u"(-)"_s)
        return parts.join(u"  "_s);
    return parts.join(u"  "_s) + u"    ("_s + m_session.state.name1 + u')';
}

QString JournalEditor::statusText(const QString &field) const
{
    // A column's caption is often cut on the screen: the status bar shows it whole.
    if (classificationFields().contains(field)) {
        const dbf::Table &obr = m_session.year->obr();
        // Captions come from the first row of the table. Trimming makes a caption of blanks count
        // as empty, and then no column number is shown either.
        const QString caption = obr.recordCount() > 0 && obr.hasField(field) ? obr.text(0, field).trimmed() : QString();
        return caption.isEmpty() ? QString() : columnNumber(field) + u"  "_s + caption;
    }
    if (moneyFields().contains(field))
        return u"F9 - vloží hodnotu vypočítanú naposledy v kalkulačke"_s;
    if (field == u"popis"_s)
        return u"Alt+šípka dole - ponuka"_s;
    if (field == u"nazov2"_s)
        return u"Alt+šípka dole - ponuka;  F11, F12 - vlastný rýchly údaj"_s;
    return {};
}

// --- modes ------------------------------------------------------------------------------------

void JournalEditor::activate(bool allFields)
{
    // A refusal belongs to the edit in which it arose. Left standing, it would block the
    // navigation buttons and page keys in the new mode.
    m_refused.reset();
    m_allFields = allFields;
    m_session.state.lukaz = allFields;
    if (allFields) {
        m_enabled = QSet<QString>(dataFields().begin(), dataFields().end());
    } else {
        // Returning to viewing is what ends an edit: with no field enabled and no edit kind,
        // fieldEntered and fieldLeft stop changing the line.
        m_enabled.clear();
        m_kind = EditKind::None;
        m_copy = false;
    }
    // The keys follow q, so q has to hold its final value before this call. The listeners come
    // last and see the finished state.
    bindKeys();
    redisplay();
    stateChanged();
}

void JournalEditor::bindKeys() { m_keys = m_session.state.q ? Keys::Flag : Keys::View; }

void JournalEditor::redisplay()
{
    if (m_listener.redisplay)
        m_listener.redisplay();
}

void JournalEditor::setFocus(const QString &field)
{
    if (m_listener.focus)
        m_listener.focus(field);
}

void JournalEditor::stateChanged()
{
    if (m_listener.stateChanged)
        m_listener.stateChanged();
}

// Enables just the receipt and payment field that belong to the register. With a register of
// neither kind no money field is enabled, and fieldLeft then ignores amounts. Call it after
// m_enabled has been filled, since it only adjusts that set.
void JournalEditor::setMoneyPairEnabled(const QString &ucet)
{
    for (const QString &f : moneyFields())
        m_enabled.remove(f);
    const MoneyPair pair = moneyPairOf(ucet);
    if (pair != MoneyPair::None) {
        m_enabled.insert(receiptField(pair));
        m_enabled.insert(paymentField(pair));
    }
}

// --- edits ------------------------------------------------------------------------------------

bool JournalEditor::startAdd(bool copy)
{
    if (m_kind != EditKind::None)
        return false;
    return guardedStart([&] { doStartAdd(copy); });
}

// Runs a start and turns a table error into a clean return to viewing. Only dbf::Error is handled;
// anything else passes through. The current line is remembered first because an add moves to its
// new record before it can fail.
bool JournalEditor::guardedStart(const std::function<void()> &start)
{
    m_refused.reset();
    m_remembered = current();
    try {
        start();
        return true;
    } catch (const dbf::Error &e) {
        // The journal cannot take the edit (a table opened read-only, a field missing): the
        // edit does not start and the journal stays as it was.
        m_session.year->omra().revertAll();
        ProgramState &st = m_session.state;
        // activate(false) derives the page keys from q, so the flags are lowered before it is
        // called.
        st.q = st.newLine = st.opr = st.lano = false;
        m_session.year->setCurrent(m_remembered);
        m_ui->error(u"Chyba"_s, e.message());
        activate(false);
        return false;
    }
}

void JournalEditor::doStartAdd(bool copy)
{
    store::OpenYear &y = *m_session.year;
    dbf::Table &j = y.omra();
    ProgramState &st = m_session.state;
    st.q = true;
    st.newLine = true;
    m_keys = Keys::Edit;
    const int cur = current();
    m_remembered = cur;
    const bool copying = copy && cur >= 0;
    if (j.recordCount() > 0)
        refillPickLists(y);
    // The summary is built before the blank line is appended, so its totals and last document
    // numbers describe the journal without the new line.
    m_summary = EditingSummary::build(y, true);
    // The cash and bank sums of the journal as the new line starts, for the layouts.
    const MoneyPairTotals &sums = m_summary->pairTotals();
    st.sumprij = sums.cashReceipts + sums.bankReceipts;
    st.sumvydaj = sums.cashPayments + sums.bankPayments;
    st.sumrozdiel_p = sums.cashReceipts - sums.cashPayments;
    st.sumrozdiel_u = sums.bankReceipts - sums.bankPayments;

    const int last = j.recordCount() - 1;
    // The number, date and register are read from the last line before the append, which would
    // make the blank line the last one.
    const qint64 lastPor = last >= 0 ? j.integer(last, u"por_c"_s) : 0;
    const QDate lastDate = last >= 0 ? j.date(last, u"datum"_s) : QDate();
    const QString lastUcet = last >= 0 ? j.text(last, u"ucet"_s) : QString();
    // Marks the edit as a new record: saveQuestion picks its question by this flag, and after a
    // refusal to save goes to the last line.
    st.lano = true;

    const int rec = j.appendBlank();
    y.setCurrent(rec);
    const dbf::Table &u = y.udaje();
    // The setting 2 repeats the last line's date; any other value, or no setting, takes today's
    // date.
    const bool lastDateSetting = u.recordCount() > 0 && u.hasField(u"dat"_s) && u.integer(0, u"dat"_s) == 2;
    const QDate date = lastDateSetting ? lastDate : m_session.today();
    // Copying comes before the fills, which then replace the copied number, date, register and
    // document number. A copy therefore continues the last line's sequence: after por_c 57 it gets
    // 58, whichever line was copied.
    if (copying)
        j.copyFields(rec, j, cur);
    // A number past the field's four digits is told and left for the user to type; the other
    // fields are filled in all the same.
    auto fill = [this](const std::function<void()> &f) {
        // Each field is filled in its own try block, so one value that does not fit neither skips
        // the rest nor reaches guardedStart, which would cancel the whole add.
        try {
            f();
        } catch (const dbf::Error &e) {
            m_ui->warn(titleWarning(), e.message());
        }
    };
    fill([&] { setInteger(u"por_c"_s, lastPor + 1); });
    fill([&] { setDate(u"datum"_s, date); });
    fill([&] { setText(u"ucet"_s, lastUcet); });
    fill([&] { setInteger(u"cid"_s, nextDocumentFor(lastUcet, date)); });

    m_kind = EditKind::Add;
    m_copy = copying;
    m_allFields = false;
    st.lukaz = false;
    // The edit kind and enabled fields are in place before the focus is requested, because
    // fieldEntered does nothing for a disabled field or without an edit.
    m_enabled = QSet<QString>(lineFields().begin(), lineFields().end());
    setMoneyPairEnabled(lastUcet);
    redisplay();
    setFocus(u"datum"_s);
    stateChanged();
}

bool JournalEditor::startGuidedCorrection()
{
    if (m_kind != EditKind::None || isEmpty())
        return false;
    return guardedStart([&] { doStartGuided(); });
}

// Corrects the current line with the same fields as an add. The summary is rebuilt each time, and
// clearing lano makes saveQuestion ask about a correction instead of a new record.
void JournalEditor::doStartGuided()
{
    store::OpenYear &y = *m_session.year;
    ProgramState &st = m_session.state;
    st.q = true;
    st.opr = true;
    m_keys = Keys::Edit;
    m_remembered = current();
    refillPickLists(y);
    m_summary = EditingSummary::build(y, false);
    st.lano = false;
    st.lnie = false;
    m_kind = EditKind::Guided;
    m_copy = false;
    m_allFields = false;
    st.lukaz = false;
    m_enabled = QSet<QString>(lineFields().begin(), lineFields().end());
    setMoneyPairEnabled(y.omra().text(current(), u"ucet"_s));
    redisplay();
    setFocus(u"datum"_s);
    stateChanged();
}

bool JournalEditor::startFreeCorrection()
{
    if (m_kind != EditKind::None || isEmpty())
        return false;
    return guardedStart([&] { doStartFree(); });
}

void JournalEditor::doStartFree()
{
    ProgramState &st = m_session.state;
    st.q = true;
    m_remembered = current();
    refillPickLists(*m_session.year);
    // The cash-payment warning reads the summary that the last add or guided correction left;
    // when there is none it reads one of the journal as stored when this correction started.
    if (!m_summary)
        m_summary = EditingSummary::build(*m_session.year, false);
    st.lano = false;
    st.lnie = false;
    // The kind is set before activate(true), which leaves it untouched but notifies the listeners.
    m_kind = EditKind::Free;
    m_copy = false;
    activate(true);
    // With q raised, activate has just chosen Keys::Flag, so the editing keys must be set after
    // it.
    m_keys = Keys::Edit;
    setFocus(u"datum"_s);
}

// --- moving -----------------------------------------------------------------------------------

void JournalEditor::move(NavButton b)
{
    if (b == NavButton::Exit)
        return;
    store::OpenYear &y = *m_session.year;
    if (isEmpty()) {
        m_ui->status(b == NavButton::Last ? u"DATABÁZA JE PRÁZDNA!"_s : u"DATABÁZA JE PRÁZDNA"_s);
        return;
    }
    const int cur = current();
    switch (b) {
    case NavButton::First: y.setCurrent(0); break;
    case NavButton::Last: y.goLast(); break;
    case NavButton::Previous:
        // At either end the line stays put and a message is given. With 10 lines, Next works up to
        // record 8 and reports the end at record 9.
        if (cur <= 0)
            m_ui->status(u"PRVÝ ZÁZNAM"_s);
        else
            y.setCurrent(cur - 1);
        break;
    case NavButton::Next:
        if (cur >= recordCount() - 1)
            m_ui->status(u"POSLEDNÝ ZÁZNAM"_s);
        else
            y.setCurrent(cur + 1);
        break;
    case NavButton::Exit: break;
    }
    redisplay();
}

// The page key version of move, with its own wording of the messages. It is reached only from
// Keys::View, so no edit is running on the line it leaves.
void JournalEditor::moveBy(PageKey k)
{
    store::OpenYear &y = *m_session.year;
    if (isEmpty()) {
        m_ui->status(u"DATABÁZA JE PRÁZDNA"_s);
        return;
    }
    const int cur = current();
    switch (k) {
    case PageKey::Home: y.setCurrent(0); break;
    case PageKey::End: y.goLast(); break;
    case PageKey::PageUp:
        if (cur <= 0)
            m_ui->status(u"Prvý záznam."_s);
        else
            y.setCurrent(cur - 1);
        break;
    case PageKey::PageDown:
        if (cur >= recordCount() - 1)
            m_ui->status(u"Posledný záznam."_s);
        else
            y.setCurrent(cur + 1);
        break;
    }
    redisplay();
}

void JournalEditor::goTo(int rec)
{
    m_session.year->setCurrent(rec);
    redisplay();
}

void JournalEditor::refresh() { redisplay(); }

void JournalEditor::unbindPageKeys() { m_keys = Keys::None; }

void JournalEditor::pageKey(PageKey k)
{
    if (keepRefused())
        return;
    switch (m_keys) {
    case Keys::View:
        moveBy(k);
        break;
    case Keys::Flag:
    case Keys::Edit:
        // During an edit only PageDown leaves the fields for the navigation group. Under
        // Keys::Flag PageUp does so too, and Home and End do nothing in either state.
        if (k == PageKey::PageDown || (k == PageKey::PageUp && m_keys == Keys::Flag)) {
            setFocus(kNavigationFocus);
            navigationEntered(NavButton::First);
        }
        break;
    case Keys::None:
        break;
    }
}

// While q is raised the edit or operation goes on, so only the keys are rebound. activate(false)
// here would drop the edit kind and disable its fields.
void JournalEditor::reactivated()
{
    if (m_session.state.q)
        m_keys = Keys::Flag;
    else
        activate(false);
}

// --- the navigation group ---------------------------------------------------------------------

void JournalEditor::enterNavigation(NavButton)
{
    // Counted before any message appears, so the screen can tell that an entry happened whatever
    // the user answers.
    ++m_navEntries;
    const int rec = current();
    // The balance check only warns; an unbalanced line still goes on to the save question.
    if (rec >= 0 && !isBalanced(m_session.year->omra(), rec))
        m_ui->message({ui::Icon::Exclamation, titleWarning(),
                               u"Nesprávne zaúčtované!\n\n(Je rozdiel medzi sumou v pokladni resp. účtoch\n"
                               u"a sumou v jednotlivých položkách.)"_s,
                               ui::Buttons::Ok, 1});
    ProgramState &st = m_session.state;
    st.q = false;
    st.newLine = false;
    st.opr = false;
    // Without pending edits nothing is asked and the edit simply ends.
    if (m_session.year->omra().hasPendingEdits())
        saveQuestion();
    else
        activate(false);
    stateChanged();
}

// Offers a new line after one was saved, which is what lnie records. It stays raised while the
// user keeps adding, and "no" lowers it so the question is not repeated on every button. Returns
// true only when an add really started.
bool JournalEditor::offerAnotherLine(NavButton focused)
{
    ProgramState &st = m_session.state;
    if (!st.lnie || focused == NavButton::Exit || m_kind != EditKind::None)
        return false;
    const QString text = focused == NavButton::Last ? u"CHCETE vkladať ďalší nový záznam?"_s
                                                    : u"Chcete vkladať ďalší nový záznam?"_s;
    if (m_ui->message({ui::Icon::Question, QString(), text, ui::Buttons::YesNo, 1}) == ui::Answer::Yes)
        return startAdd(false);
    st.lnie = false;
    return false;
}

bool JournalEditor::navigationEntered(NavButton focused)
{
    if (keepRefused())
        return false;
    enterNavigation(focused);
    return !offerAnotherLine(focused);
}

bool JournalEditor::navigationFocused(NavButton focused) { return !keepRefused() && !offerAnotherLine(focused); }

void JournalEditor::navigationClicked(NavButton b, bool enteredMeanwhile)
{
    if (keepRefused())
        return;
    // If the group was entered since the press, only a running edit stops the button. Otherwise
    // the entry happens now, and its result says whether an offered add has taken over.
    if (enteredMeanwhile ? m_kind != EditKind::None : !navigationEntered(b))
        return;
    if (b != NavButton::Exit) {
        move(b);
        return;
    }
    if (m_session.year->omra().hasPendingEdits())
        return;   // the line could not be saved: the program must not end over it
    ProgramState &st = m_session.state;
    st.q = false;
    st.newLine = false;
    st.opr = false;
    stateChanged();
    if (m_listener.endRequested)
        m_listener.endRequested();
}

// Settles the pending edits with one yes or no question. The page keys are unbound meanwhile, and
// activate(false) binds them again once the edit has ended.
void JournalEditor::saveQuestion()
{
    ProgramState &st = m_session.state;
    dbf::Table &j = m_session.year->omra();
    m_keys = Keys::None;
    st.q = false;
    auto ask = [&](const QString &text) {
        return m_ui->message({ui::Icon::Question, QString(), text, ui::Buttons::YesNo, 1}) == ui::Answer::Yes;
    };
    if (st.lano) {
        if (ask(u"Uložiť tento nový záznam ?"_s)) {
            // On a failed save the edit goes on. Returning before lano is cleared lets the next
            // attempt ask about a new record again.
            if (!commitOrReport())
                return;
            st.lnie = true;
        } else {
            j.revertAll();
            st.lnie = false;
            // The discarded line was the current one, so a stored line must become current
            // instead.
            m_session.year->goLast();
        }
    } else {
        if (ask(u"Uložiť opravu ?"_s)) {
            if (!commitOrReport())
                return;
        } else {
            j.revertAll();
        }
        st.lnie = false;
    }
    st.lano = false;
    activate(false);
}

bool JournalEditor::commitOrReport()
{
    try {
        dbf::Table &j = m_session.year->omra();
        const QList<store::ChangeEntry> changes = store::pendingChanges(j, u"oprava"_s, u"nový riadok"_s);
        recordChanges(m_session, changes, changes.isEmpty() ? QString() : store::tableIdentity(j), [&] { j.commitAll(); });
        return true;
    } catch (const dbf::Error &e) {
        m_ui->error(u"Chyba"_s, u"Záznam sa nepodarilo uložiť.\n"_s + e.message());
        // The edit goes on, so nothing typed is lost; the user may try again or discard it.
        ProgramState &st = m_session.state;
        st.q = true;
        st.newLine = m_kind == EditKind::Add;
        st.opr = m_kind == EditKind::Guided;
        m_keys = Keys::Edit;
        redisplay();
        setFocus(u"datum"_s);
        stateChanged();
        return false;
    }
}

} // namespace omra::journal
