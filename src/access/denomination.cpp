/*
 * Keeps a count of notes and coins and derives every amount from it on request. The tables of
 * denominations fix the order of the rows, and one row index serves both the table and m_counts.
 * Typed text passes through enterCount or enterFreeAmount, which check it before the setters store
 * it. Amounts, total and difference are never stored, so they can't fall behind the counts;
 * values() gathers them under the names the layout reads.
 */
#include "access/denomination.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

namespace {

QVariant asNumber(Money m)
{
    return QVariant::fromValue(m);
}

} // namespace

// Both tables are built once and live until the program ends, so the returned reference stays
// valid. A row's position is its index in m_counts.
const QList<Denomination> &denominations(DenominationVariant variant)
{
    static const QList<Denomination> euro = {
        {u"500 €"_s, u"e500"_s, u"e500a"_s, Money::fromUnits(500)},
        {u"200 €"_s, u"e200"_s, u"e200a"_s, Money::fromUnits(200)},
        {u"100 €"_s, u"e100"_s, u"e100a"_s, Money::fromUnits(100)},
        {u"50 €"_s, u"e50"_s, u"e50a"_s, Money::fromUnits(50)},
        {u"20 €"_s, u"e20"_s, u"e20a"_s, Money::fromUnits(20)},
        {u"10 €"_s, u"e10"_s, u"e10a"_s, Money::fromUnits(10)},
        {u"5 €"_s, u"e5"_s, u"e5a"_s, Money::fromUnits(5)},
        {u"2 €"_s, u"e2"_s, u"e2a"_s, Money::fromUnits(2)},
        {u"1 €"_s, u"e1"_s, u"e1a"_s, Money::fromUnits(1)},
        {u"50 c"_s, u"c50"_s, u"c50a"_s, Money::fromCents(50)},
        {u"20 c"_s, u"c20"_s, u"c20a"_s, Money::fromCents(20)},
        {u"10 c"_s, u"c10"_s, u"c10a"_s, Money::fromCents(10)},
        {u"5 c"_s, u"c5"_s, u"c5a"_s, Money::fromCents(5)},
        {u"2 c"_s, u"c2"_s, u"c2a"_s, Money::fromCents(2)},
        {u"1 c"_s, u"c1"_s, u"c1a"_s, Money::fromCents(1)},
    };
    // The count of the 20 Sk note is called pe20; its amount is p20a.
    static const QList<Denomination> crown = {
        {u"5000 Sk"_s, u"p5000"_s, u"p5000a"_s, Money::fromUnits(5000)},
        {u"1000 Sk"_s, u"p1000"_s, u"p1000a"_s, Money::fromUnits(1000)},
        {u"500 Sk"_s, u"p500"_s, u"p500a"_s, Money::fromUnits(500)},
        {u"200 Sk"_s, u"p200"_s, u"p200a"_s, Money::fromUnits(200)},
        {u"100 Sk"_s, u"p100"_s, u"p100a"_s, Money::fromUnits(100)},
        {u"50 Sk"_s, u"p50"_s, u"p50a"_s, Money::fromUnits(50)},
        {u"20 Sk"_s, u"pe20"_s, u"p20a"_s, Money::fromUnits(20)},
        {u"10 Sk"_s, u"p10"_s, u"p10a"_s, Money::fromUnits(10)},
        {u"5 Sk"_s, u"p5"_s, u"p5a"_s, Money::fromUnits(5)},
        {u"2 Sk"_s, u"p2"_s, u"p2a"_s, Money::fromUnits(2)},
        {u"1 Sk"_s, u"p1"_s, u"p1a"_s, Money::fromUnits(1)},
        {u"50 h"_s, u"p050"_s, u"p050a"_s, Money::fromCents(50)},
    };
    return variant == DenominationVariant::Euro ? euro : crown;
}

QString denominationLayoutName(DenominationVariant variant)
{
    return variant == DenominationVariant::Euro ? u"penleur"_s : u"penlist"_s;
}

DenominationList::DenominationList(DenominationVariant variant)
    : m_variant(variant), m_counts(denominations(variant).size(), 0)
{
}

// Works in whole cents, so nothing is rounded: three 50 c pieces give 50 × 3 = 150 cents. The
// largest case, 999 999 notes of 500 €, is 49 999 950 000 cents, far inside 64 bits. A row outside
// the table gives zero.
Money DenominationList::amount(int row) const
{
    if (row < 0 || row >= m_counts.size())
        return {};
    return Money::fromCents(rows()[row].piece.cents() * m_counts[row]);
}

Money DenominationList::freeAmount(int i) const
{
    return i == 0 || i == 1 ? m_free[i] : Money();
}

Money DenominationList::total() const
{
    Money sum = m_free[0] + m_free[1];
    for (int row = 0; row < m_counts.size(); ++row)
        sum += amount(row);
    return sum;
}

// Pulls an excess count to the nearest limit without a word, while enterCount refuses it with a
// message. An unknown row is ignored.
void DenominationList::setCount(int row, int64_t count)
{
    if (row >= 0 && row < m_counts.size())
        m_counts[row] = std::clamp<int64_t>(count, 0, maxCount);
}

void DenominationList::setFreeAmount(int i, Money amount)
{
    if (i == 0 || i == 1)
        m_free[i] = amount;
}

// The chosen book stays, so after a reset against a balance of 100,00 the difference is -100,00.
void DenominationList::reset()
{
    m_counts.fill(0);
    m_free[0] = m_free[1] = Money();
}

std::optional<QString> DenominationList::enterCount(int row, const QString &text)
{
    const QString t = text.trimmed();
    // An empty box means no pieces, not an error.
    if (t.isEmpty()) {
        setCount(row, 0);
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0 || n > maxCount)
        return u"Počet kusov musí byť celé číslo od 0 do 999 999."_s;
    setCount(row, n);
    return std::nullopt;
}

std::optional<QString> DenominationList::enterFreeAmount(int i, const QString &text)
{
    // The limit is in cents: 99 999 999 999 is 999 999 999,99. Negative amounts down to the same
    // size are accepted and lower the total.
    const std::optional<Money> m = Money::parse(text);
    // Nine integer digits at most: the total must stay within the printed width.
    if (!m || m->cents() > 99'999'999'999 || m->cents() < -99'999'999'999)
        return u"Suma musí byť číslo s najviac dvoma desatinnými miestami, napríklad 12,50."_s;
    setFreeAmount(i, *m);
    return std::nullopt;
}

QVariantMap DenominationList::values() const
{
    QVariantMap v;
    for (int row = 0; row < m_counts.size(); ++row) {
        v.insert(rows()[row].countName, QVariant(qlonglong(m_counts[row])));
        v.insert(rows()[row].amountName, asNumber(amount(row)));
    }
    v.insert(u"pn1"_s, asNumber(m_free[0]));
    v.insert(u"pn2"_s, asNumber(m_free[1]));
    v.insert(u"pc"_s, asNumber(total()));
    // The book's names are present even when no book is chosen, with empty or zero values. A
    // rozdiel of zero may thus mean agreement or no book; kniha tells the two apart.
    v.insert(u"kniha"_s, m_book.has_value());
    v.insert(u"pokladna"_s, m_book ? m_book->naz : QString());
    v.insert(u"stav_knihy"_s, asNumber(m_book ? m_book->balance : Money()));
    v.insert(u"den_knihy"_s, m_book ? m_book->day : QDate());
    v.insert(u"rozdiel"_s, asNumber(difference().value_or(Money())));
    return v;
}

std::optional<Money> DenominationList::difference() const
{
    if (!m_book)
        return std::nullopt;
    // Positive when more was counted than the book holds: 120 counted against 100 gives 20.
    return total() - m_book->balance;
}

} // namespace omra::access
