// The editing summary (`xc` while a line is edited): per register of the open year its opening
// balance, numbering mode, receipts, payments, closing balance and last document number, over
// the whole journal. It gives the journal screen the balance warnings and document numbers.
#pragma once

#include "platform/core/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace omra::store { class OpenYear; }

namespace omra::journal {

struct SummaryRow
{
    QString naz;                // register code
    Money poc_zost;             // opening balance
    std::optional<int> cd;      // numbering mode; only an add's summary carries it
    Money prijem;               // pokl_p + ucet_p of the register's lines
    Money vydaj;                // pokl_v + ucet_v of the same lines
    Money kon_zost;             // poc_zost + prijem - vydaj
    int cislo = 0;              // cid of the register's last line, 0 when none
};

// Cash and bank over every line of the journal, by the money pairs whatever the line's register.
struct MoneyPairTotals
{
    Money cashReceipts, cashPayments;   // pokl_p, pokl_v
    Money bankReceipts, bankPayments;   // ucet_p, ucet_v
};

class EditingSummary
{
public:
    // Builds the summary from the cash-and-account table and the stored journal (pending edits
    // are seen as well; the summary is built before a line is appended or changed). With
    // `withMode` the numbering mode of every register is copied too.
    static EditingSummary build(const store::OpenYear &year, bool withMode);

    const QList<SummaryRow> &rows() const { return m_rows; }   // in register-code order
    const SummaryRow *row(const QString &naz) const;            // null for a register not listed
    const MoneyPairTotals &pairTotals() const { return m_pairs; }

private:
    QList<SummaryRow> m_rows;
    MoneyPairTotals m_pairs;
    QHash<QString, int> m_byCode;
};

// Refills the pick lists `xpopis` and `xnazov2` from the journal's texts.
void refillPickLists(store::OpenYear &year);

} // namespace omra::journal
