#include "platform/core/money.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace omra {

NumberOverflow::NumberOverflow()
    : std::overflow_error("Výsledok výpočtu je príliš veľký a nedá sa zapísať presne; nič sa nezmenilo.")
{
}

QString NumberOverflow::message() const { return QString::fromUtf8(what()); }

void throwNumberOverflow() { throw NumberOverflow(); }

std::optional<Money> Money::parse(const QString &input)
{
    QString t = input.trimmed();
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.isEmpty())
        return Money();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    int64_t whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool seenSep = false;
    bool anyDigit = false;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1000;
    for (QChar c : t) {
        if (c == u',' || c == u'.') {
            if (seenSep)
                return std::nullopt;
            seenSep = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (seenSep) {
            if (++fracDigits > 2)
                return std::nullopt;
            frac = frac * 10 + d;
        } else {
            if (whole > limit)
                return std::nullopt;
            whole = whole * 10 + d;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (fracDigits == 1)
        frac *= 10;
    // Checked: a whole part just under the digit limit times 100 can still leave the range.
    int64_t cents = 0;
    if (__builtin_mul_overflow(whole, int64_t(100), &cents) || __builtin_add_overflow(cents, frac, &cents))
        return std::nullopt;
    return fromCents(negative ? -cents : cents);
}

static QString groupDigits(uint64_t units)
{
    QString digits = QString::number(units);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // Groups are counted from the right: for 1234567, n - i is 6 at index 1 and 3 at index 4,
        // which gives 1 234 567.
        if (i > 0 && (n - i) % 3 == 0)
            out += QChar(0x00A0);
        out += digits[i];
    }
    return out;
}

static uint64_t magnitude(int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); }

// Returns an empty text when there is nothing to object to. Unfinished input such as "-" or "12,"
// passes too, so an empty result does not mean that parse will give a value.
QString Money::typingProblem(const QString &input, Money max)
{
    QString t = input.trimmed();
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    int intDigits = 0, fracDigits = 0;
    bool seenSep = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'-' || c == u'+') {
            if (i != 0)
                return u"Znamienko patrí na začiatok sumy."_s;
            continue;
        }
        if (c == u',' || c == u'.') {
            if (seenSep)
                return u"Suma má iba jednu desatinnú čiarku."_s;
            seenSep = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return u"Do sumy sa píšu iba číslice a desatinná čiarka, znak „%1“ nie."_s.arg(c);
        if (seenSep)
            ++fracDigits;
        else if (intDigits > 0 || c != u'0')
            ++intDigits;   // leading zeros do not count
    }
    if (fracDigits > 2)
        return u"Suma má najviac dve desatinné miesta."_s;
    // The digit limit follows from the maximum: 999 999,99 is 99999999 cents, hence 999999 whole
    // units and six digits. The sign has no part in it.
    const int allowed = int(QString::number(max.cents() / 100).size());
    if (intDigits > allowed)
        return u"Suma má najviac %1 číslic pred desatinnou čiarkou (najviac %2)."_s.arg(allowed).arg(max.toString());
    // Catches amounts that have few enough digits but are still too large, such as 600 with a
    // maximum of 500. The limit holds equally below zero; text that parse cannot read yet is let
    // through.
    if (const std::optional<Money> v = parse(t); v && (*v > max || *v < -max))
        return u"Suma je najviac %1."_s.arg(max.toString());
    return {};
}

QString Money::toString() const
{
    const uint64_t m = magnitude(m_cents);
    QString s = groupDigits(m / 100) + u',' + QString::number(m % 100).rightJustified(2, u'0');
    return m_cents < 0 ? u'-' + s : s;
}

QString Money::toStringBlankZero() const { return m_cents == 0 ? QString() : toString(); }

QString Money::toPlainString() const
{
    const uint64_t m = magnitude(m_cents);
    QString s = QString::number(m / 100) + u',' + QString::number(m % 100).rightJustified(2, u'0');
    return m_cents < 0 ? u'-' + s : s;
}

// Uses a point and no grouping. Places beyond two are filled with zeros and a single place is cut,
// not rounded: 12,38 gives "12.380" with three, "12.3" with one and "12" with none.
QString Money::toFieldString(int decimals) const
{
    const uint64_t m = magnitude(m_cents);
    QString s = QString::number(m / 100);
    if (decimals > 0) {
        QString frac = QString::number(m % 100).rightJustified(2, u'0');
        frac = decimals >= 2 ? frac + QString(decimals - 2, u'0') : frac.left(decimals);
        s += u'.' + frac;
    }
    return m_cents < 0 ? u'-' + s : s;
}

} // namespace omra
