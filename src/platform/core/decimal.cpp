#include "platform/core/decimal.h"

#include <algorithm>

namespace omra {

namespace {

constexpr int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Negating in unsigned arithmetic also works for the smallest int64_t, whose positive counterpart
// int64_t cannot hold.
uint64_t magnitude(int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); }


// The units at a larger scale (checked: 10^9 times a large amount leaves the range).
int64_t scaledUp(int64_t units, int by) { return Money::checkedMul(units, pow10(by)); }

// Comparison needs no error: 128 bits hold any units times 10^9.
__int128 wide(int64_t units, int by) { return __int128(units) * pow10(by); }

} // namespace

Decimal Decimal::fromUnits(int64_t units, int scale)
{
    if (scale < 0 || scale > kMaxScale)
        throwNumberOverflow();
    Decimal d;
    d.m_units = units;
    d.m_scale = scale;
    return d;
}

Decimal Decimal::operator+(const Decimal &o) const
{
    const int s = std::max(m_scale, o.m_scale);
    return fromUnits(Money::checkedAdd(scaledUp(m_units, s - m_scale), scaledUp(o.m_units, s - o.m_scale)), s);
}

Decimal Decimal::operator-(const Decimal &o) const { return *this + (-o); }

Decimal Decimal::shifted(int n) const
{
    Decimal d = normalized();
    if (d.m_scale + n <= kMaxScale)
        return fromUnits(d.m_units, d.m_scale + n);
    // Beyond nine places the value cannot be held exactly (its trailing zeros are gone already).
    throwNumberOverflow();
}

std::strong_ordering Decimal::operator<=>(const Decimal &o) const
{
    const int s = std::max(m_scale, o.m_scale);
    return wide(m_units, s - m_scale) <=> wide(o.m_units, s - o.m_scale);
}

int64_t Decimal::truncatedToInt() const { return m_units / pow10(m_scale); }

Money Decimal::truncatedToCents() const
{
    if (m_scale <= 2)
        return Money::fromCents(scaledUp(m_units, 2 - m_scale));
    return Money::fromCents(m_units / pow10(m_scale - 2));
}

Money Decimal::roundedToCents() const
{
    if (m_scale <= 2)
        return Money::fromCents(scaledUp(m_units, 2 - m_scale));
    const int64_t div = pow10(m_scale - 2);
    const uint64_t mag = magnitude(m_units);
    const int64_t cents = int64_t((mag + uint64_t(div / 2)) / uint64_t(div));
    return Money::fromCents(m_units < 0 ? -cents : cents);
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    while (d.m_scale > 0 && d.m_units % 10 == 0) {
        d.m_units /= 10;
        --d.m_scale;
    }
    return d;
}

QString Decimal::toPointString(int minPlaces) const
{
    Decimal d = normalized();
    const int places = std::max(d.m_scale, minPlaces);
    // The value's own places are all there after normalizing; only zeros are added to reach
    // minPlaces, so the whole part and the places are written apart (no multiplication).
    const uint64_t mag = magnitude(d.m_units);
    const uint64_t div = uint64_t(pow10(d.m_scale));
    QString s = QString::number(mag / div);
    if (places > 0) {
        const QString own = d.m_scale > 0 ? QString::number(mag % div).rightJustified(d.m_scale, u'0') : QString();
        s += u'.' + own + QString(places - d.m_scale, u'0');
    }
    return d.m_units < 0 ? u'-' + s : s;
}

double Decimal::toDouble() const { return double(m_units) / double(pow10(m_scale)); }

} // namespace omra
