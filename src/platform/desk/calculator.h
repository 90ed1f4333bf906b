// The arithmetic of the desk calculator: keys in, display text and last result out. Exact
// decimal arithmetic on six decimal places; no binary floating point anywhere.
#pragma once

#include "platform/core/money.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace omra::desk {

// A decimal number held as millionths. Sums, differences and products of amounts with two
// decimals are exact; a quotient is rounded half away from zero to six decimals.
class CalcNumber
{
public:
    static constexpr int scale = 6;
    static constexpr int64_t one = 1'000'000;
    // The largest magnitude the calculator holds: twelve integer digits.
    static constexpr int64_t maxUnits = 999'999'999'999 * one + (one - 1);

    constexpr CalcNumber() = default;
    static constexpr CalcNumber fromMillionths(int64_t v) { CalcNumber n; n.m_v = v; return n; }
    static CalcNumber fromMoney(Money m) { return fromMillionths(m.cents() * 10'000); }
    constexpr int64_t millionths() const { return m_v; }
    constexpr bool operator==(const CalcNumber &) const = default;

    // No value on overflow (beyond twelve integer digits) or on division by zero.
    std::optional<CalcNumber> plus(CalcNumber o) const;
    std::optional<CalcNumber> minus(CalcNumber o) const;
    std::optional<CalcNumber> times(CalcNumber o) const;
    std::optional<CalcNumber> dividedBy(CalcNumber o) const;

    // Rounded half away from zero to whole cents.
    Money toMoney() const;
    // "-1234,5": decimal comma, no grouping, no trailing zeros of the fraction.
    QString toString() const;

private:
    static std::optional<CalcNumber> checked(__int128 v);
    int64_t m_v = 0;
};

class CalculatorEngine
{
public:
    enum class Op { None, Add, Subtract, Multiply, Divide };

    void digit(int d);          // 0 to 9
    void comma();               // the decimal comma (also the point key)
    void op(Op o);              // + - × ÷: finishes the pending operation first
    void equals();
    void clear();               // C: back to zero, error cleared
    void backspace();           // removes the last typed character

    QString display() const;    // what the display shows, an error text included
    bool hasError() const { return !m_error.isEmpty(); }
    CalcNumber value() const;   // the number on the display; zero after an error
    // The number last shown, in cents; what a money field receives from the calculator.
    Money lastResult() const { return value().toMoney(); }

private:
    void finishEntry();
    bool apply();

    QString m_entry;            // the number being typed, e.g. "12,5"; empty when not typing
    CalcNumber m_value;         // the number shown when not typing
    CalcNumber m_acc;           // the left operand of the pending operation
    Op m_pending = Op::None;
    QString m_error;
};

} // namespace omra::desk
