// The cash denomination list ("Peňažný lístok"): counts of notes and coins, their amounts and
// the total, in euro or in the former Slovak crowns. No table is read or written.
#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QMetaType>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace omra::access {

enum class DenominationVariant { Euro, Crown };

// One row of the list: the label, the names of its count and amount (the layout reads them by
// these names) and the value of one piece.
struct Denomination
{
    QString label;         // "500 €"
    QString countName;     // "e500"
    QString amountName;    // "e500a"
    Money piece;
};

const QList<Denomination> &denominations(DenominationVariant variant);

// The layout of the printed list: "penleur" (euro) or "penlist" (crowns).
QString denominationLayoutName(DenominationVariant variant);

// The cash book a count is compared with: a cash register and its balance from the journal.
struct CashBookCheck
{
    QString naz;       // "P1"
    Money balance;     // up to `day`
    QDate day;
};

class DenominationList
{
public:
    // The largest count of one denomination.
    static constexpr int64_t maxCount = 999'999;

    explicit DenominationList(DenominationVariant variant);

    DenominationVariant variant() const { return m_variant; }
    const QList<Denomination> &rows() const { return denominations(m_variant); }

    int64_t count(int row) const { return m_counts.value(row); }
    Money amount(int row) const;          // count × value of one piece
    Money freeAmount(int i) const;        // pn1 (i = 0) and pn2 (i = 1)
    Money total() const;                  // pc: every amount plus pn1 and pn2

    void setCount(int row, int64_t count);   // clamped to 0 .. maxCount
    void setFreeAmount(int i, Money amount);
    void reset();                            // "Vynuluj": everything back to zero

    // What the user typed into a count or a free amount: on bad input a Slovak message and no
    // change; on good input the value is stored and the amounts are recalculated.
    std::optional<QString> enterCount(int row, const QString &text);
    std::optional<QString> enterFreeAmount(int i, const QString &text);

    // The book beside the count; none until a cash register is chosen. The counts and their
    // amounts do not depend on it.
    void setBook(std::optional<CashBookCheck> book) { m_book = std::move(book); }
    const std::optional<CashBookCheck> &book() const { return m_book; }
    // The counted total less the book balance; none without a book.
    std::optional<Money> difference() const;

    // The named values the layout reads: every count and amount by its name, pn1, pn2 and pc;
    // and of the book kniha (true when one is chosen), pokladna, stav_knihy, den_knihy, rozdiel.
    // Counts are whole numbers (qlonglong); amounts are Money.
    QVariantMap values() const;

private:
    DenominationVariant m_variant;
    QList<int64_t> m_counts;
    Money m_free[2];
    std::optional<CashBookCheck> m_book;
};

} // namespace omra::access
