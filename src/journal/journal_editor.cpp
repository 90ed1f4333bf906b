#include "journal/journal_editor.h"

#include "journal/code_lists.h"
#include "journal/line_rules.h"
#include "platform/core/dates.h"
#include "platform/dbf/table.h"
#include "shell/session.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

namespace {
const QString kTitleWarning = u"Pozor!"_s;

bool isTextField(const QString &f) { return f == u"popis"_s || f == u"nazov2"_s; }
bool isNumberField(const QString &f) { return f == u"por_c"_s || f == u"cid"_s; }
bool isReceiptMoney(const QString &f) { return f == u"pokl_p"_s || f == u"ucet_p"_s; }

const QStringList &lineFields()
{
    static const QStringList l{u"por_c"_s, u"datum"_s, u"ucet"_s, u"cid"_s, u"stlp"_s, u"popis"_s, u"nazov2"_s};
    return l;
}
} // namespace

JournalEditor::JournalEditor(Session &session)
    : m_session(session), m_ui(session.ui), m_today([&session] { return session.today(); }), m_calculator([] { return Money(); })
{
}

void JournalEditor::open()
{
    m_session.year->goLast();
    m_kind = EditKind::None;
    m_session.state.rokrok = m_session.state.nrocn ? m_session.state.nrocn : m_session.year->year();
    activate(false);
}

// --- what the screen shows --------------------------------------------------------------------

int JournalEditor::current() const { return m_session.year->current(); }
int JournalEditor::recordCount() const { return m_session.year->omra().recordCount(); }

QString JournalEditor::value(const QString &field) const
{
    const int rec = current();
    const dbf::Table &j = m_session.year->omra();
    if (rec < 0 || !j.hasField(field))
        return {};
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
    return parts.join(u"  "_s) + u"    ("_s + m_session.state.name1 + u')';
}

QString JournalEditor::statusText(const QString &field) const
{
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
    m_allFields = allFields;
    m_session.state.lukaz = allFields;
    if (allFields) {
        m_enabled = QSet<QString>(dataFields().begin(), dataFields().end());
    } else {
        m_enabled.clear();
        m_kind = EditKind::None;
        m_copy = false;
    }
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

bool JournalEditor::guardedStart(const std::function<void()> &start)
{
    m_remembered = current();
    try {
        start();
        return true;
    } catch (const dbf::Error &e) {
        // The journal cannot take the edit (a table opened read-only, a field missing): the
        // edit does not start and the journal stays as it was.
        m_session.year->omra().revertAll();
        ProgramState &st = m_session.state;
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
    m_summary = EditingSummary::build(y, true);

    const int last = j.recordCount() - 1;
    const qint64 lastPor = last >= 0 ? j.integer(last, u"por_c"_s) : 0;
    const QDate lastDate = last >= 0 ? j.date(last, u"datum"_s) : QDate();
    const QString lastUcet = last >= 0 ? j.text(last, u"ucet"_s) : QString();
    st.lano = true;

    const int rec = j.appendBlank();
    y.setCurrent(rec);
    const dbf::Table &u = y.udaje();
    const bool lastDateSetting = u.recordCount() > 0 && u.hasField(u"dat"_s) && u.integer(0, u"dat"_s) == 2;
    const QDate date = lastDateSetting ? lastDate : m_today();
    if (copying)
        j.copyFields(rec, j, cur);
    // A number past the field's four digits is told and left for the user to type; the other
    // fields are filled in all the same.
    auto fill = [this](const std::function<void()> &f) {
        try {
            f();
        } catch (const dbf::Error &e) {
            m_ui->warn(kTitleWarning, e.message());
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
    m_kind = EditKind::Free;
    m_copy = false;
    activate(true);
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
    switch (m_keys) {
    case Keys::View:
        moveBy(k);
        break;
    case Keys::Flag:
    case Keys::Edit:
        if (k == PageKey::PageDown || (k == PageKey::PageUp && m_keys == Keys::Flag)) {
            setFocus(kNavigationFocus);
            navigationEntered(NavButton::First);
        }
        break;
    case Keys::None:
        break;
    }
}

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
    const int rec = current();
    if (rec >= 0 && !isBalanced(m_session.year->omra(), rec))
        m_ui->message({ui::Icon::Exclamation, kTitleWarning,
                               u"Nesprávne zaúčtované!\n\n(Je rozdiel medzi sumou v pokladni resp. účtoch\n"
                               u"a sumou v jednotlivých položkách.)"_s,
                               ui::Buttons::Ok, 1});
    ProgramState &st = m_session.state;
    st.q = false;
    st.newLine = false;
    st.opr = false;
    if (m_session.year->omra().hasPendingEdits())
        saveQuestion();
    else
        activate(false);
    stateChanged();
}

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
    enterNavigation(focused);
    return !offerAnotherLine(focused);
}

bool JournalEditor::navigationFocused(NavButton focused) { return !offerAnotherLine(focused); }

void JournalEditor::navigationClicked(NavButton b)
{
    if (!navigationEntered(b))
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
            if (!commitOrReport())
                return;
            st.lnie = true;
        } else {
            j.revertAll();
            st.lnie = false;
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
        m_session.year->omra().commitAll();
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

// --- fields -----------------------------------------------------------------------------------

void JournalEditor::fieldEntered(const QString &field)
{
    m_ui->statusBar(statusText(field));
    if (m_kind == EditKind::None || !isEnabled(field) || current() < 0)
        return;
    const dbf::Table &j = m_session.year->omra();
    if (moneyFields().contains(field))
        m_enteredAmount = j.money(current(), field);
    else if (field == u"ucet"_s)
        m_enteredRegister = j.text(current(), field);
    else if (field == u"stlp"_s)
        enterCode();
}

void JournalEditor::fieldLeft(const QString &field, const QString &text)
{
    if (m_kind == EditKind::None || !isEnabled(field) || current() < 0)
        return;
    const dbf::Table &j = m_session.year->omra();
    if (!j.hasField(field))
        return;
    const int fi = j.fieldIndex(field);
    try {
        if (isAmountField(field)) {
            const std::optional<Money> v = Money::parse(text);
            const Money max = maxAmount(field);
            if (!v || *v > max || *v < -max) {
                m_ui->status(u"Nesprávna suma: "_s + text.trimmed());
                redisplay();
                return;
            }
            setMoney(field, *v);
            if (moneyFields().contains(field))
                leaveMoney(field, *v);
            return;
        }
        if (isNumberField(field)) {
            bool ok = false;
            const QString t = text.trimmed();
            const int n = t.isEmpty() ? 0 : t.toInt(&ok);
            if ((!ok && !t.isEmpty()) || n < 0 || n > 9999) {
                m_ui->status(u"Nesprávne číslo: "_s + t);
                redisplay();
                return;
            }
            setInteger(field, n);
            if (field == u"cid"_s)
                redisplay();
            return;
        }
        if (field == u"datum"_s) {
            const std::optional<QDate> d = parseDate(text);
            if (!d) {
                m_ui->status(u"Nesprávny dátum: "_s + text.trimmed());
                redisplay();
                return;
            }
            setDate(field, *d);
            return;
        }
        if (field == u"ucet"_s) {
            leaveRegister(text.trimmed().left(j.field(fi).length));
            return;
        }
        if (field == u"stlp"_s) {
            setText(field, text.trimmed().left(4));
            redisplay();
            return;
        }
        if (isTextField(field)) {
            setText(field, dbf::trimRight(text).left(j.field(fi).length));
            return;
        }
    } catch (const dbf::Error &e) {
        m_ui->warn(kTitleWarning, e.message());
        redisplay();
    }
}

const SummaryRow *JournalEditor::summaryRowOfLine()
{
    if (!m_summary)
        m_summary = EditingSummary::build(*m_session.year, false);
    return m_summary->row(m_session.year->omra().text(current(), u"ucet"_s));
}

void JournalEditor::leaveMoney(const QString &field, Money value)
{
    if (field == u"pokl_v"_s || (field == u"ucet_v"_s && m_kind == EditKind::Add)) {
        const SummaryRow *row = summaryRowOfLine();
        if (row && value > row->kon_zost) {
            const bool cash = field == u"pokl_v"_s;
            const QString text = (cash ? u"V pokladni bude mínusový zostatok!\n\nStav pokladne pred operáciou:  "_s
                                       : u"Na účte bude mínusový zostatok!\n\nStav účtu pred operáciou:  "_s)
                + row->kon_zost.toPlainString();
            if (m_ui->message({ui::Icon::Exclamation, kTitleWarning, text, ui::Buttons::OkCancel, 2})
                != ui::Answer::Ok) {
                setFocus(cash ? u"pokl_p"_s : u"ucet_p"_s);
                return;
            }
        }
    }
    const bool route = (m_kind == EditKind::Add && !value.isZero())
        || (m_kind == EditKind::Guided && !value.isZero() && value != m_enteredAmount);
    if (route)
        routeAmount(field, value);
}

void JournalEditor::routeAmount(const QString &field, Money value)
{
    const bool receipt = isReceiptMoney(field);
    const std::optional<QString> code
        = chooseCode(*m_ui, *m_session.year, receipt ? CodeList::Receipt : CodeList::Payment,
                     m_session.year->omra().text(current(), u"stlp"_s));
    if (!code)
        return;
    setText(u"stlp"_s, *code);
    if (m_kind == EditKind::Guided)
        for (const QString &f : amountFields())
            if (f != field)
                setMoney(f, Money());
    const QString target = routedField(*code, receipt ? Side::Receipt : Side::Payment);
    if (!target.isEmpty())
        setMoney(target, value);
    redisplay();
    setFocus(kNavigationFocus);
    navigationEntered(NavButton::First);
}

void JournalEditor::enterCode()
{
    const dbf::Table &j = m_session.year->omra();
    const int rec = current();
    if (m_kind == EditKind::Guided) {
        const Money pp = j.money(rec, u"pokl_p"_s), pv = j.money(rec, u"pokl_v"_s);
        const Money up = j.money(rec, u"ucet_p"_s), uv = j.money(rec, u"ucet_v"_s);
        if (pp.isZero() && pv.isZero() && up.isZero() && uv.isZero())
            return;
        const QString stored = j.text(rec, u"stlp"_s);
        std::optional<QString> code;
        if (!pp.isZero() || !up.isZero())
            code = chooseCode(*m_ui, *m_session.year, CodeList::Receipt, stored);
        if (!pv.isZero() || !uv.isZero())
            if (auto c = chooseCode(*m_ui, *m_session.year, CodeList::Payment, stored))
                code = c;
        if (!code)
            return;
        setText(u"stlp"_s, *code);
        for (const QString &f : interimFields() + classificationFields())
            setMoney(f, Money());
        const Money amount = !pp.isZero() ? pp : !pv.isZero() ? pv : !up.isZero() ? up : uv;
        const QString target = routedFieldByColumn(*code);
        if (!target.isEmpty())
            setMoney(target, amount);
        redisplay();
        setFocus(kNavigationFocus);
        navigationEntered(NavButton::First);
        return;
    }
    const std::optional<QString> code = chooseCode(*m_ui, *m_session.year, CodeList::All, j.text(rec, u"stlp"_s));
    if (code)
        setText(u"stlp"_s, *code);
    redisplay();
    setFocus(m_kind == EditKind::Free ? u"p13"_s : u"popis"_s);
}

int JournalEditor::nextDocumentFor(const QString &ucet, const QDate &date) const
{
    const int r = m_session.year->registerRow(ucet);
    const dbf::Table &reg = m_session.year->ucpok();
    const int mode = r >= 0 && reg.hasField(u"cd"_s) ? int(reg.integer(r, u"cd"_s)) : 0;
    const SummaryRow *row = m_summary ? m_summary->row(ucet) : nullptr;
    return nextDocumentNumber(mode, row ? row->cislo : 0, date);
}

void JournalEditor::leaveRegister(const QString &ucet)
{
    dbf::Table &j = m_session.year->omra();
    const int rec = current();
    setText(u"ucet"_s, ucet);
    if (m_kind == EditKind::Add || m_kind == EditKind::Guided)
        setMoneyPairEnabled(ucet);
    if (m_kind == EditKind::Add) {
        setInteger(u"cid"_s, nextDocumentFor(ucet, j.date(rec, u"datum"_s)));
    } else if (m_kind == EditKind::Guided && !dbf::textEquals(ucet, m_enteredRegister)) {
        const bool lastLine = rec == j.recordCount() - 1;
        setInteger(u"cid"_s, lastLine ? nextDocumentFor(ucet, j.date(rec, u"datum"_s)) : 0);
        const MoneyPair from = moneyPairOf(m_enteredRegister), to = moneyPairOf(ucet);
        if (to != MoneyPair::None && from != to) {
            const MoneyPair other = to == MoneyPair::Cash ? MoneyPair::Bank : MoneyPair::Cash;
            const Money p = j.money(rec, receiptField(other)), v = j.money(rec, paymentField(other));
            // From a register of the other kind the amounts always move; from a line without
            // a register only amounts that are there, so none already typed is zeroed.
            if (from == other || !p.isZero() || !v.isZero()) {
                setMoney(receiptField(to), p);
                setMoney(paymentField(to), v);
                setMoney(receiptField(other), Money());
                setMoney(paymentField(other), Money());
            }
        }
    }
    m_enteredRegister = ucet;
    redisplay();
}

std::optional<QString> JournalEditor::calculatorText(const QString &field, bool f5)
{
    if (!moneyFields().contains(field) || (f5 && field != u"pokl_p"_s))
        return std::nullopt;
    const QString t = m_calculator().toStringBlankZero();
    if (f5 && m_listener.openCalculator)
        m_listener.openCalculator();
    return t;
}

std::optional<QString> JournalEditor::quickText(const QString &field, int n) const
{
    if (!isTextField(field) || (n != 11 && n != 12))
        return std::nullopt;
    const dbf::Table &u = m_session.year->udaje();
    const QString f = n == 11 ? u"ff11"_s : u"ff12"_s;
    if (u.recordCount() == 0 || !u.hasField(f))
        return std::nullopt;
    return u.text(0, f);
}

// --- writing fields -----------------------------------------------------------------------------

void JournalEditor::setMoney(const QString &field, Money v)
{
    dbf::Table &j = m_session.year->omra();
    if (j.hasField(field) && j.money(current(), field) != v)
        j.setMoney(current(), field, v);
}

void JournalEditor::setText(const QString &field, const QString &v)
{
    dbf::Table &j = m_session.year->omra();
    if (j.hasField(field) && j.text(current(), field) != dbf::trimRight(v))
        j.setText(current(), field, v);
}

void JournalEditor::setInteger(const QString &field, qint64 v)
{
    dbf::Table &j = m_session.year->omra();
    if (j.hasField(field) && (j.integer(current(), field) != v || j.isBlank(current(), field)))
        j.setInteger(current(), field, v);
}

void JournalEditor::setDate(const QString &field, const QDate &v)
{
    dbf::Table &j = m_session.year->omra();
    if (j.hasField(field) && j.date(current(), field) != v)
        j.setDate(current(), field, v);
}

} // namespace omra::journal
