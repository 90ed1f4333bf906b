// The behaviour of the line's fields while it is edited: what entering and leaving each one
// does, the balance warnings, the routing of an amount by its code, and the register change.
#include "journal/journal_editor.h"
#include "journal/journal_editor_detail.h"

#include "journal/code_lists.h"
#include "journal/line_rules.h"
#include "platform/core/dates.h"
#include "platform/dbf/codec.h"
#include "platform/dbf/table.h"
#include "session/session.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

using namespace detail;

namespace {

// `text` without the characters that the table's code page has no byte for and without control
// characters; `firstAt` gets the
// position of the first one taken out (-1 when none) and `removed` the characters taken out.
QString storableText(const dbf::Table &t, const QString &text, int *firstAt, QString *removed)
{
    const dbf::Codec codec(uint8_t(t.codePage()));
    QString kept;
    *firstAt = -1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString ch = text.mid(i, n);
        QByteArray probe;
        const QString control = dbf::controlCharacterIn(ch);
        if (control.isEmpty() && codec.encode(ch, probe)) {
            kept += ch;
        } else {
            if (*firstAt < 0)
                *firstAt = int(kept.size());
            // A control character is named, it would not show.
            const QString shown = control.isEmpty() ? ch : control;
            if (!removed->contains(shown))
                *removed += shown;
        }
        i += n;
    }
    return kept;
}

} // namespace

// --- fields -----------------------------------------------------------------------------------

void JournalEditor::fieldEntered(const QString &field)
{
    if (m_refused) {
        // Back in the field that refused its value the reason stays on the status bar; any
        // other field gives the focus back to it.
        if (field == m_refused->field)
            m_ui->statusBar(m_refused->reason);
        else
            keepRefused();
        return;
    }
    m_ui->statusBar(statusText(field));
    // The status text above is shown while viewing too, but values are remembered only for a field
    // that can be edited.
    if (m_kind == EditKind::None || !isEnabled(field) || current() < 0)
        return;
    const dbf::Table &j = m_session.year->omra();
    // These two values are the state before typing: leaveMoney and leaveRegister compare with them
    // to see whether a guided correction changed anything.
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
    if (m_refused) {
        if (field != m_refused->field)
            return;   // only the field that refused its value can be left, and only corrected
        // The refusal is lifted before the new text is checked; if that is wrong as well, refuse
        // sets a new one.
        m_refused.reset();
        m_ui->statusBar({});
    }
    const dbf::Table &j = m_session.year->omra();
    if (!j.hasField(field))
        return;
    const int fi = j.fieldIndex(field);
    const QString typed = text.trimmed();
    // Storing can fail in the table. The user is then warned and the redisplay puts the stored
    // value back in place of the typed one.
    try {
        if (isAmountField(field)) {
            const std::optional<Money> v = Money::parse(text);
            const Money max = maxAmount(field);
            // The limit itself is accepted with either sign; only amounts beyond it, or text that
            // is no amount, are refused.
            if (!v || *v > max || *v < -max) {
                const QString why = Money::typingProblem(typed, max);
                refuse(field, text, -1,
                       u"Nesprávna suma: "_s + typed + u". "_s + (why.isEmpty() ? QString() : why + u' ')
                           + u"Esc vráti pôvodnú."_s);
                return;
            }
            // The amount is stored before its rule runs, because leaveMoney may go on to the
            // balance check and save question, and both work on the stored line.
            setMoney(field, *v);
            if (moneyFields().contains(field))
                leaveMoney(field, *v);
            // The amount shows as stored: "25,5" as "25,50".
            redisplay();
            return;
        }
        if (isNumberField(field)) {
            bool ok = false;
            const int n = typed.isEmpty() ? 0 : typed.toInt(&ok);
            // An empty field means 0. toInt is then not called and ok stays false, hence the extra
            // test. "12a", "-1" and "10000" are refused.
            if ((!ok && !typed.isEmpty()) || n < 0 || n > 9999) {
                refuse(field, text, -1, u"Nesprávne číslo: "_s + typed + u" (0 až 9999). Esc vráti pôvodné."_s);
                return;
            }
            setInteger(field, n);
            // The document identifier on the screen is built from this number.
            if (field == u"cid"_s)
                redisplay();
            return;
        }
        if (field == u"datum"_s) {
            const std::optional<QDate> d = parseDate(text);
            if (!d) {
                refuse(field, text, -1,
                       u"Nesprávny dátum: "_s + typed + u" (deň.mesiac.rok, napríklad 05.03.2026). "_s
                           u"Opravte ho alebo stlačte Esc (vráti pôvodný)."_s);
                return;
            }
            setDate(field, *d);
            return;
        }
        if (field == u"ucet"_s) {
            // Cut to the field's width first, so the stored register and the one used for look-ups
            // are the same.
            leaveRegister(typed.left(j.field(fi).length));
            return;
        }
        if (field == u"stlp"_s) {
            setText(field, typed.left(4));
            redisplay();
            return;
        }
        if (isTextField(field)) {
            // Only trailing blanks go; unlike the other fields, text keeps the blanks at its
            // start.
            const QString v = dbf::trimRight(text);
            int at = -1;
            QString removed;
            const QString kept = storableText(j, v, &at, &removed);
            // Nothing is stored yet. The field shows the shortened text with the cursor where the
            // first character was taken out, and leaving it again stores the text.
            if (at >= 0) {
                refuse(field, kept, at,
                       u"Znaky „%1“ sa do textu nedajú uložiť, boli vynechané; zvyšok textu ostal."_s.arg(removed));
                return;
            }
            setText(field, v.left(j.field(fi).length));
            return;
        }
    } catch (const dbf::Error &e) {
        m_ui->warn(titleWarning(), e.message());
        redisplay();
    }
}

void JournalEditor::refuse(const QString &field, const QString &text, int cursor, const QString &reason)
{
    // Set before the redisplay, since value() reads the text to show from it. The focus request
    // comes last, so the cursor is placed in text already shown.
    m_refused = Refusal{field, text, cursor, reason};
    m_ui->statusBar(reason);
    redisplay();
    keepRefused();
}

// While a field keeps a value it refused, the focus goes back to it; true then.
bool JournalEditor::keepRefused()
{
    if (!m_refused)
        return false;
    // Only keepInField carries the cursor position; without that listener just the field gets the
    // focus.
    if (m_listener.keepInField)
        m_listener.keepInField(m_refused->field, m_refused->cursor);
    else
        setFocus(m_refused->field);
    return true;
}

// Writes nothing to the table. Once the refusal is gone, value() reads the stored value again.
void JournalEditor::restoreField(const QString &field)
{
    if (m_refused && m_refused->field == field) {
        m_refused.reset();
        m_ui->statusBar(statusText(field));
    }
    redisplay();
}

const SummaryRow *JournalEditor::summaryRowOfLine()
{
    // The summary may have been discarded during an edit, so it is rebuilt when needed. The result
    // is null when the register has no row.
    if (!m_summary)
        m_summary = EditingSummary::build(*m_session.year, false);
    return m_summary->row(m_session.year->omra().text(current(), u"ucet"_s));
}

void JournalEditor::leaveMoney(const QString &field, Money value)
{
    // Cash payments are checked in every kind of edit, bank payments only in an add.
    if (field == u"pokl_v"_s || (field == u"ucet_v"_s && m_kind == EditKind::Add)) {
        const SummaryRow *row = summaryRowOfLine();
        // Paying exactly the balance is allowed: with 120.00 available, 120.00 passes and 120.01
        // warns.
        if (row && value > row->kon_zost) {
            const bool cash = field == u"pokl_v"_s;
            const QString text = (cash ? u"V pokladni bude mínusový zostatok!\n\nStav pokladne pred operáciou:  "_s
                                       : u"Na účte bude mínusový zostatok!\n\nStav účtu pred operáciou:  "_s)
                + row->kon_zost.toPlainString();
            if (m_ui->message({ui::Icon::Exclamation, titleWarning(), text, ui::Buttons::OkCancel, 2})
                != ui::Answer::Ok) {
                // Cancelling leaves the amount stored and moves to the receipt field of the same
                // pair, skipping the choice of a code.
                setFocus(cash ? u"pokl_p"_s : u"ucet_p"_s);
                return;
            }
        }
    }
    // In an add every non-zero amount asks for a code. In a guided correction only a changed one
    // does: 50.00 left as 50.00 does not, 60.00 does. A free correction never routes.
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
    // Without a chosen code the line keeps its old code and columns, and the edit continues.
    if (!code)
        return;
    setText(u"stlp"_s, *code);
    // A corrected line may still hold the old amount in another column. All other amounts are
    // zeroed before the target is written, or the new amount would be wiped too.
    if (m_kind == EditKind::Guided)
        for (const QString &f : amountFields())
            if (f != field)
                setMoney(f, Money());
    const QString target = routedField(*code, receipt ? Side::Receipt : Side::Payment);
    if (!target.isEmpty())
        setMoney(target, value);
    redisplay();
    // With the amount placed the line counts as finished, so the balance check and save question
    // follow at once.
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
        // With no amount there is nothing to route, so no list opens.
        if (pp.isZero() && pv.isZero() && up.isZero() && uv.isZero())
            return;
        const QString stored = j.text(rec, u"stlp"_s);
        std::optional<QString> code;
        // A line can hold both a receipt and a payment. Both lists are then offered and the
        // payment's code wins; cancelling the second list keeps the code from the first.
        if (!pp.isZero() || !up.isZero())
            code = chooseCode(*m_ui, *m_session.year, CodeList::Receipt, stored);
        if (!pv.isZero() || !uv.isZero())
            if (auto c = chooseCode(*m_ui, *m_session.year, CodeList::Payment, stored))
                code = c;
        if (!code)
            return;
        setText(u"stlp"_s, *code);
        // The columns are emptied before the amount is placed, so it does not also remain under
        // the former code.
        for (const QString &f : interimFields() + classificationFields())
            setMoney(f, Money());
        // The first non-zero amount is used, in the order cash receipt, cash payment, bank
        // receipt, bank payment. If pokl_v and ucet_p both hold 40.00, pokl_v supplies it.
        const Money amount = !pp.isZero() ? pp : !pv.isZero() ? pv : !up.isZero() ? up : uv;
        const QString target = routedFieldByColumn(*code);
        if (!target.isEmpty())
            setMoney(target, amount);
        redisplay();
        setFocus(kNavigationFocus);
        navigationEntered(NavButton::First);
        return;
    }
    // Cancelling the list keeps the present code, and the focus still moves on.
    const std::optional<QString> code = chooseCode(*m_ui, *m_session.year, CodeList::All, j.text(rec, u"stlp"_s));
    if (code)
        setText(u"stlp"_s, *code);
    redisplay();
    // A free correction types the columns next. An add goes on to its amount, where the chosen
    // code is where the receipt or payment list starts; without a register to the register.
    QString next = u"p13"_s;
    if (m_kind != EditKind::Free) {
        next = receiptField(moneyPairOf(j.text(rec, u"ucet"_s)));
        if (next.isEmpty() || !isEnabled(next))
            next = u"ucet"_s;
    }
    setFocus(next);
}

// A register without a row gets mode 0, and one without a summary row starts from document 0. The
// summary is only read here, so it has to be built before an add fills its number.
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
    // A free correction is left out because it works with all data fields enabled, not with one
    // pair.
    if (m_kind == EditKind::Add || m_kind == EditKind::Guided)
        setMoneyPairEnabled(ucet);
    if (m_kind == EditKind::Add) {
        // In an add the number is worked out anew each time the register is left, even if it is
        // unchanged, so a number typed earlier is replaced.
        setInteger(u"cid"_s, nextDocumentFor(ucet, j.date(rec, u"datum"_s)));
    } else if (m_kind == EditKind::Guided && !dbf::textEquals(ucet, m_enteredRegister)) {
        // Only the last line can take the next number. Correcting record 9 of 10 lines gives the
        // next one, while record 6 gets 0.
        const bool lastLine = rec == j.recordCount() - 1;
        setInteger(u"cid"_s, lastLine ? nextDocumentFor(ucet, j.date(rec, u"datum"_s)) : 0);
        const MoneyPair from = moneyPairOf(m_enteredRegister), to = moneyPairOf(ucet);
        if (to != MoneyPair::None && from != to) {
            const MoneyPair other = to == MoneyPair::Cash ? MoneyPair::Bank : MoneyPair::Cash;
            // Both amounts are read before anything is written. Changing from cash to bank with
            // pokl_v at 30.00 ends with ucet_v at 30.00 and pokl_v at zero.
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
    // Leaving the field again without re-entering it then compares with this register, so the
    // amounts are not moved twice.
    m_enteredRegister = ucet;
    redisplay();
}

std::optional<QString> JournalEditor::calculatorText(const QString &field, bool f5)
{
    if (!moneyFields().contains(field) || (f5 && field != u"pokl_p"_s))
        return std::nullopt;
    // The result is read before the calculator opens, so F5 returns the previous result, not the
    // one about to be calculated.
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
    // The save question depends on pending edits, so rewriting an equal amount would raise it for
    // an unchanged line. A field the table lacks is skipped silently.
    if (j.hasField(field) && j.money(current(), field) != v)
        j.setMoney(current(), field, v);
}

void JournalEditor::setText(const QString &field, const QString &v)
{
    dbf::Table &j = m_session.year->omra();
    // Trailing blanks do not count as a change: "abc  " typed over "abc" writes nothing.
    if (j.hasField(field) && j.text(current(), field) != dbf::trimRight(v))
        j.setText(current(), field, v);
}

void JournalEditor::setInteger(const QString &field, qint64 v)
{
    dbf::Table &j = m_session.year->omra();
    // The blank test lets a typed 0 be stored in a field that was never filled, even where both
    // read as the same number.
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
