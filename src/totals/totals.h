// Running totals of the journal up to a line: the column sums with the cash and bank balances
// and the check that both sides of the journal agree, and the per-register totals (the
// balances table `xc`) that the balances screen shows and a new year takes its balances from.
#pragma once

#include "journal/line_rules.h"
#include "platform/core/money.h"
#include "platform/dbf/table.h"

#include <QString>
#include <array>
#include <vector>

namespace omra {
struct Session;
}

namespace omra::totals {

struct Totals
{
    Money pokl_p, pokl_v, ucet_p, ucet_v, prieb_p, prieb_v;
    std::array<Money, 12> p{};      // p13 ... p24
    std::array<Money, 19> v{};      // v25 ... v43
    Money openingCash;              // poc_zost of every register whose code begins with "P"
    Money openingBank;              // ... with "B"

    Money closingCash() const { return openingCash + pokl_p - pokl_v; }
    Money closingBank() const { return openingBank + ucet_p - ucet_v; }
    Money totalBalance() const { return closingCash() + closingBank(); }
    Money income() const;
    Money expense() const;
    Money leftReceipts() const { return pokl_p + ucet_p; }
    Money rightReceipts() const { return income() + prieb_p; }
    Money leftPayments() const { return pokl_v + ucet_v; }
    Money rightPayments() const { return expense() + prieb_v; }
    // "#" when the two sides differ, else blank.
    QString receiptMarker() const;
    QString paymentMarker() const;
};

// Sums the journal lines at positions 0 ... bound (bound -1: none) and the opening balances of
// the registers (rows marked deleted left out).
Totals computeTotals(const dbf::Table &journal, const dbf::Table &registers, int bound);

// One row of the balances table `xc`.
struct BalanceRow
{
    QString naz, nazov;
    Money poc_zost, prijem, vydaj, kon_zost;
    QString mena, cislouctu, banka, bic;
    int cd = 0;
};
using BalanceTable = std::vector<BalanceRow>;

// The balances table over the lines at positions 0 ... bound: one row per register not marked
// deleted, in register-code order. A line counts for the register whose code equals its
// `ucet`, whichever money pair carries its amount.
BalanceTable registerTotals(const dbf::Table &journal, const dbf::Table &registers, int bound);
// The same from each register's totals over the whole journal, gathered already.
BalanceTable registerTotals(const dbf::Table &registers, const QHash<QString, journal::RegisterTotals> &sums);

// The titles of the two screens: plain with the last line current, otherwise with the line
// number part "(po por. č. N)" (N = 0 on an empty journal).
QString totalsTitle(bool lastLineCurrent, int porC);
QString balancesTitle(bool lastLineCurrent, int porC);

// What the totals and balances commands note before they start and restore when they end.
struct Noted
{
    int position = -1;      // the current line's record number, -1 on an empty journal
    int porC = 0;           // its line number
    bool isLast = false;    // it is the last line
};
Noted noteCurrentLine(Session &s);

// The totals command: sets `q` and `qq`, computes the totals up to the current line.
Totals startTotals(Session &s, Noted &noted);
// The balances command: sets `q`, builds `xc` up to the current line and sets `qq`.
BalanceTable startBalances(Session &s, Noted &noted);
// When either screen closes: clears `qq` (`q` stays until the journal screen takes the focus
// again) and returns the journal to the noted line.
void finishTotals(Session &s, const Noted &noted);

} // namespace omra::totals
