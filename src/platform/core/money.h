// Money: an exact amount in integer cents, with Slovak parsing and formatting.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace omra {

class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(int64_t cents) { Money m; m.m_cents = cents; return m; }
    static constexpr Money fromUnits(int64_t units) { return fromCents(units * 100); }

    constexpr int64_t cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    constexpr Money operator+(Money o) const { return fromCents(m_cents + o.m_cents); }
    constexpr Money operator-(Money o) const { return fromCents(m_cents - o.m_cents); }
    constexpr Money operator-() const { return fromCents(-m_cents); }
    constexpr Money &operator+=(Money o) { m_cents += o.m_cents; return *this; }
    constexpr Money &operator-=(Money o) { m_cents -= o.m_cents; return *this; }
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

private:
    int64_t m_cents = 0;
};

} // namespace omra
