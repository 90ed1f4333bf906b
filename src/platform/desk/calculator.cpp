/*
 * Turns key presses into a typed entry, a running value and a pending operation, and calculates
 * strictly from left to right, so 2 + 3 × 4 gives 20. Typed characters stay text until an operator
 * or equals converts them to millionths; the pending operation then combines them with the left
 * operand. Each result is range-checked in 128 bits. An error blocks operators and equals until a
 * digit, the comma or clear resets the engine.
 */
#include "platform/desk/calculator.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::desk {

std::optional<CalcNumber> CalcNumber::checked(__int128 v)
{
    if (v > maxUnits || v < -maxUnits)
        return std::nullopt;
    return fromMillionths(int64_t(v));
}

// Widening one operand first makes the whole sum 128-bit, so checked() sees the true result and
// not a wrapped one.
std::optional<CalcNumber> CalcNumber::plus(CalcNumber o) const
{
    return checked(__int128(m_v) + o.m_v);
}

std::optional<CalcNumber> CalcNumber::minus(CalcNumber o) const
{
    return checked(__int128(m_v) - o.m_v);
}

// Integer division of a by b rounded half away from zero.
static __int128 roundedDiv(__int128 a, __int128 b)
{
    // The sign is set aside so that the remainder test works on magnitudes: 5 / 2 gives 3 and -5 /
    // 2 gives -3. The divisor must not be zero.
    const bool negative = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    __int128 q = a / b;
    if ((a % b) * 2 >= b)
        ++q;
    return negative ? -q : q;
}

std::optional<CalcNumber> CalcNumber::times(CalcNumber o) const
{
    // A product of two millionths counts is too large by one factor of a million, which the
    // division removes.
    return checked(roundedDiv(__int128(m_v) * o.m_v, one));
}

std::optional<CalcNumber> CalcNumber::dividedBy(CalcNumber o) const
{
    if (o.m_v == 0)
        return std::nullopt;
    return checked(roundedDiv(__int128(m_v) * one, o.m_v));
}

Money CalcNumber::toMoney() const
{
    return Money::fromCents(int64_t(roundedDiv(m_v, one / 100)));
}

QString CalcNumber::toString() const
{
    const int64_t a = m_v < 0 ? -m_v : m_v;
    QString s = QString::number(a / one);
    QString frac = QString::number(a % one).rightJustified(scale, u'0');
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        s += u',' + frac;
    return m_v < 0 ? u'-' + s : s;
}

// ---------------------------------------------------------------------------

void CalculatorEngine::digit(int d)
{
    if (d < 0 || d > 9)
        return;
    if (hasError())
        clear();
    const qsizetype commaAt = m_entry.indexOf(u',');
    if (commaAt >= 0) {
        if (m_entry.size() - commaAt - 1 >= CalcNumber::scale)
            return;
    } else {
        // A lone zero is replaced by the next digit, so 0 then 5 shows "5".
        if (m_entry == u"0"_s)
            m_entry.clear();
        if (m_entry.size() >= 12)
            return;
    }
    m_entry += QChar(u'0' + d);
}

void CalculatorEngine::comma()
{
    if (hasError())
        clear();
    if (m_entry.isEmpty())
        m_entry = u"0"_s;
    if (!m_entry.contains(u','))
        m_entry += u',';
}

void CalculatorEngine::backspace()
{
    if (!m_entry.isEmpty())
        m_entry.chop(1);
}

void CalculatorEngine::finishEntry()
{
    if (m_entry.isEmpty())
        return;
    const qsizetype commaAt = m_entry.indexOf(u',');
    const QString whole = commaAt < 0 ? m_entry : m_entry.left(commaAt);
    QString frac = commaAt < 0 ? QString() : m_entry.mid(commaAt + 1);
    // Padding to six digits turns the fraction into millionths: "12,5" becomes 12 and "500000",
    // that is 12500000. An entry ending in the comma gets a zero fraction.
    frac = frac.leftJustified(CalcNumber::scale, u'0');
    m_value = CalcNumber::fromMillionths(whole.toLongLong() * CalcNumber::one + frac.toLongLong());
    m_entry.clear();
}

bool CalculatorEngine::apply()
{
    std::optional<CalcNumber> r;
    switch (m_pending) {
    case Op::None: return true;
    case Op::Add: r = m_acc.plus(m_value); break;
    case Op::Subtract: r = m_acc.minus(m_value); break;
    case Op::Multiply: r = m_acc.times(m_value); break;
    case Op::Divide:
        // Tested here because dividedBy() gives no value for overflow too, and the two need
        // different messages.
        if (m_value.millionths() == 0) {
            m_error = u"Delenie nulou"_s;
            m_pending = Op::None;
            m_value = {};
            return false;
        }
        r = m_acc.dividedBy(m_value);
        break;
    }
    m_pending = Op::None;
    if (!r) {
        m_error = u"Príliš veľké číslo"_s;
        m_value = {};
        return false;
    }
    m_value = *r;
    return true;
}

void CalculatorEngine::op(Op o)
{
    if (hasError())
        return;
    // Without a new entry nothing is calculated, so a result from equals() becomes the left
    // operand.
    if (!m_entry.isEmpty()) {
        finishEntry();
        if (!apply())
            return;
    }
    // A second operator key in a row only replaces the first.
    m_acc = m_value;
    m_pending = o;
}

void CalculatorEngine::equals()
{
    if (hasError())
        return;
    // With nothing typed after the operator, the shown number serves as the right operand too: 5 +
    // = gives 10.
    finishEntry();
    apply();
}

void CalculatorEngine::clear()
{
    *this = CalculatorEngine();
}

CalcNumber CalculatorEngine::value() const
{
    if (!m_entry.isEmpty()) {
        // The entry is finished on a copy, so reading the value does not interrupt typing.
        CalculatorEngine copy = *this;
        copy.finishEntry();
        return copy.m_value;
    }
    return m_value;
}

QString CalculatorEngine::display() const
{
    if (hasError())
        return m_error;
    if (!m_entry.isEmpty())
        return m_entry;
    return m_value.toString();
}

} // namespace omra::desk
