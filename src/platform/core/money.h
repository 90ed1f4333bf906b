// Money: an exact amount in integer cents, with Slovak parsing and formatting.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace omra {

// A result that an exact number cannot hold: an amount beyond the 64-bit range of cents, or a
// decimal that would need more places than it has. Never wrapped or cut silently; the operation
// that meets it fails with this message.
class NumberOverflow : public std::overflow_error
{
public:
    NumberOverflow();
    QString message() const;
};

// Thrown from the checked operations below; out of line so that they stay constexpr.
[[noreturn]] void throwNumberOverflow();

class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(int64_t cents) { Money m; m.m_cents = cents; return m; }
    static constexpr Money fromUnits(int64_t units) { return fromCents(checkedMul(units, 100)); }

    constexpr int64_t cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    // Each of these throws NumberOverflow when the result does not fit.
    constexpr Money operator+(Money o) const { return fromCents(checkedAdd(m_cents, o.m_cents)); }
    constexpr Money operator-(Money o) const { return fromCents(checkedSub(m_cents, o.m_cents)); }
    constexpr Money operator-() const { return fromCents(checkedSub(0, m_cents)); }
    constexpr Money &operator+=(Money o) { m_cents = checkedAdd(m_cents, o.m_cents); return *this; }
    constexpr Money &operator-=(Money o) { m_cents = checkedSub(m_cents, o.m_cents); return *this; }
    constexpr auto operator<=>(const Money &) const = default;

    // Parses what a user types: "1234,5", "1 234,50", "1234.50", "-12", "+3,1", with blanks or
    // non-breaking spaces between thousands. More than two decimals, letters, or a value beyond
    // the int64 range give no value. An empty text is zero.
    static std::optional<Money> parse(const QString &text);
    // Why `text` cannot be typed as an amount of at most `max` (in either sign): a letter, a
    // sign after the digits, a second comma, a third decimal, a digit too many before the comma.
    // A Slovak sentence; empty when the text is an amount or the beginning of one ("", "-", "12,").
    static QString typingProblem(const QString &text, Money max);

    // "99 999 999,99" with a decimal comma and U+00A0 between thousands; "-1 234,50" when negative.
    QString toString() const;
    // As toString(), but an empty text for zero (the entry fields' "blank when zero").
    QString toStringBlankZero() const;
    // Plain form without thousands separators and with a decimal comma: "1234,50".
    QString toPlainString() const;
    // The form of a numeric table field: "1234.50" (decimal point, no separators).
    QString toFieldString(int decimals = 2) const;

    static constexpr int64_t checkedAdd(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            throwNumberOverflow();
        return r;
    }
    static constexpr int64_t checkedSub(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            throwNumberOverflow();
        return r;
    }
    static constexpr int64_t checkedMul(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            throwNumberOverflow();
        return r;
    }

private:
    int64_t m_cents = 0;
};

} // namespace omra
