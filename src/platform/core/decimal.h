// An exact decimal number with up to nine places: amounts that a computation must not round,
// such as a tax of a base times a rate in per cent, which has four places.
#pragma once

#include "platform/core/money.h"

#include <QString>
#include <cstdint>

namespace omra {

class Decimal
{
public:
    static constexpr int kMaxScale = 9;

    constexpr Decimal() = default;
    // units / 10^scale. Every operation is exact or fails: a scale outside 0 ... kMaxScale, a
    // result beyond the 64-bit range of units, or places beyond nine that are not zeros throw
    // NumberOverflow rather than clamp, wrap or cut.
    static Decimal fromUnits(int64_t units, int scale);
    static Decimal fromMoney(Money m) { return fromUnits(m.cents(), 2); }
    static Decimal fromInt(int64_t n) { return fromUnits(n, 0); }

    int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    Decimal operator-() const { return fromUnits(Money::checkedSub(0, m_units), m_scale); }
    Decimal operator*(int64_t factor) const { return fromUnits(Money::checkedMul(m_units, factor), m_scale); }
    // Division by 10^n, exact: the number of places grows by n (an error beyond nine places
    // unless the places dropped are zeros).
    Decimal shifted(int n) const;
    std::strong_ordering operator<=>(const Decimal &o) const;
    bool operator==(const Decimal &o) const { return (*this <=> o) == 0; }

    // The whole part, the fraction cut off (towards zero).
    int64_t truncatedToInt() const;
    // To cents: cutting the further places off (towards zero), or rounding half away from zero.
    Money truncatedToCents() const;
    Money roundedToCents() const;
    // Exact when the value has no more than two places; rounded half away from zero otherwise.
    Money toMoney() const { return roundedToCents(); }
    // The value with trailing zeros of the fraction removed (the scale made as small as it can be).
    Decimal normalized() const;

    // "1234.5678" with a decimal point, no separators, at least `minPlaces` places and no trailing
    // zeros beyond them: 12.5 gives "12.50" with two, "0.0021" stays as it is.
    QString toPointString(int minPlaces = 2) const;
    double toDouble() const;

private:
    int64_t m_units = 0;
    int m_scale = 0;
};

} // namespace omra
