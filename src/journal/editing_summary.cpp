/*
 * Sums the journal per register in two passes: the first lists the registers with their opening
 * balances, the second adds each undeleted line to its register. m_byCode maps a register code to
 * a position in m_rows, so rows must not be moved or removed once entered. Closing balances are
 * worked out last, when all the sums are complete.
 */
#include "journal/editing_summary.h"

#include "platform/dbf/table.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

EditingSummary EditingSummary::build(const store::OpenYear &year, bool withMode)
{
    EditingSummary s;
    const dbf::Table &reg = year.ucpok();
    const dbf::Index &byCode = year.registerIndex();
    const int fNaz = reg.requireField(u"naz"_s);
    const int fPoc = reg.requireField(u"poc_zost"_s);
    const int fCd = reg.fieldIndex(u"cd"_s);
    for (int i = 0; i < byCode.size(); ++i) {
        const int r = byCode.recordAt(i);
        SummaryRow row;
        row.naz = reg.text(r, fNaz);
        row.poc_zost = reg.money(r, fPoc);
        // Without `withMode` the field has no value at all; with it, a table lacking `cd` gives
        // mode 0.
        if (withMode)
            row.cd = fCd < 0 ? 0 : int(reg.integer(r, fCd));
        if (s.m_byCode.contains(row.naz))
            continue;   // a register code listed twice counts once
        s.m_byCode.insert(row.naz, int(s.m_rows.size()));
        s.m_rows.append(row);
    }

    const dbf::Table &j = year.omra();
    const int fU = j.requireField(u"ucet"_s), fC = j.requireField(u"cid"_s);
    const int fPp = j.requireField(u"pokl_p"_s), fPv = j.requireField(u"pokl_v"_s);
    const int fUp = j.requireField(u"ucet_p"_s), fUv = j.requireField(u"ucet_v"_s);
    MoneyPairTotals &pairs = s.m_pairs;
    for (int r = 0; r < j.recordCount(); ++r) {
        if (j.isDeleted(r))
            continue;
        const Money pp = j.money(r, fPp), pv = j.money(r, fPv), up = j.money(r, fUp), uv = j.money(r, fUv);
        // Added before the register lookup, so a line whose register is not listed still counts in
        // the pair totals.
        pairs.cashReceipts += pp;
        pairs.cashPayments += pv;
        pairs.bankReceipts += up;
        pairs.bankPayments += uv;
        auto it = s.m_byCode.constFind(j.text(r, fU));
        if (it == s.m_byCode.constEnd())
            continue;
        SummaryRow &row = s.m_rows[*it];
        row.prijem += pp + up;
        row.vydaj += pv + uv;
        // Overwritten by each line, so the last in record order stays, not the highest: 7 followed
        // by 5 leaves 5.
        row.cislo = int(j.integer(r, fC));
    }
    // For example, 100 opening, 50 received and 30 paid give 120.
    for (SummaryRow &row : s.m_rows)
        row.kon_zost = row.poc_zost + row.prijem - row.vydaj;
    return s;
}

const SummaryRow *EditingSummary::row(const QString &naz) const
{
    // Trailing blanks are dropped first, so a padded "P1  " finds the row keyed "P1".
    auto it = m_byCode.constFind(dbf::trimRight(naz));
    return it == m_byCode.constEnd() ? nullptr : &m_rows[*it];
}

void refillPickLists(store::OpenYear &year)
{
    year.xpopis().rebuild(year.omra(), u"popis"_s);
    year.xnazov2().rebuild(year.omra(), u"nazov2"_s);
}

} // namespace omra::journal
