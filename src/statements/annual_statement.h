// The annual statement on finances for the ordinariate: one computation that turns a year's
// journal, code marks, opening balances, statement data and identification into every value of
// the statement's header, its sections A to L and its signature block. The printout, the
// spreadsheet export, the creation of a new year (its closing loan balances) and the statement
// data screen all take their figures from annualStatement(); nothing else computes them.
#pragma once

#include "platform/core/money.h"
#include "settings/identification_values.h"
#include "statements/year_inputs.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>
#include <span>

namespace omra::statements {

// What the statement is computed from. The journal, codes and registers are those of the year
// the statement is for; the totals always cover every line given, whatever the period.
struct AnnualStatementInputs
{
    std::span<const JournalLine> journal;      // in the journal's stored order
    const JournalSummary *summary = nullptr;   // when given, stands for `journal`: its lines summed
    std::span<const CodeRow> codes;            // in the code table's stored order
    std::span<const RegisterRow> registers;
    StatementRecord record;                    // the statement data of the year (zeros if none)
    settings::IdentificationRecord identification;
    QDate from, to;                            // the period named in the heading only
    QDate today;                               // the day the statement is compiled and approved
    Money computedTax;                         // the year's computed corporate income tax
};

// One row of the collections section: collected, sent on, the names of the collections with a
// non-zero total, and the date sent (null when nothing was sent).
struct CollectionRow
{
    Money a, b;
    QString x;
    QDate c;
};

// One row of the loans section: opening balance, columns b and c, closing balance.
struct LoanRow
{
    Money a, b, c, d;
};

// An amount with its row text.
struct TextRow
{
    Money amount;
    QString text;
};

// The computed statement. Arrays are indexed by row - 1 (ra[0] is row A1); the comments give the
// names under which the layouts and the values command know each value.
struct AnnualStatement
{
    // Header and signatures.
    QString mena;                 // mena: currency label
    QString rx1, rx2, ry1;        // "Farnosť:" / "Komunita:", title, "za farnosť" / "za komunitu"
    QString rx3;                  // "za obdobie od ... do ..."
    QString rx4;                  // the three name lines
    QDate ry2a;                   // compiled on
    QString ry2b, ry2c;           // compiler, compiler's telephone
    QString ry3a;                 // approved on (a date text), empty when no one approves
    QString ry3b, ry3c;           // approver, approver's telephone

    std::array<Money, 13> ra{};   // ra1 ... ra13: income columns 13 to 24 and their total
    std::array<Money, 23> rb{};   // rb1 ... rb23: expenses
    QString rb6x, rb8x, rb9x;     // labels of the premises rows
    std::array<Money, 7> rca{}, rcb{};   // rc1a ... rc7a, rc1b ... rc7b
    std::array<Money, 7> rda{}, rdb{};   // rd1a ... rd7a, rd1b ... rd7b
    std::array<CollectionRow, 11> re{};  // re1a/b/x/c ... re10; re11a, re11b the totals
    std::array<TextRow, 4> rf{};         // rf1, rf1x ... rf4 (rf4x stays empty)
    std::array<LoanRow, 4> rg{};         // rg1a ... rg4d
    std::array<TextRow, 6> rj{};         // rj1, rj1x ... rj6 (rj6x stays empty)
    std::array<Money, 5> rk{};           // rk1 ... rk5
    std::array<QString, 4> rkx;          // rk1x ... rk4x
    Money rl1;                           // the tax liability

    Money pokl_poc, ucet_poc;            // the opening totals of cash and bank (rc4a, rc5a)
    int wzmena = 0;                      // the code-table version the subsidies were read by
};

AnnualStatement annualStatement(const AnnualStatementInputs &in);

// Every value of the statement under its name ("ra1", "re2x", "rg1d", "ry2a", ...): amounts as
// Money, texts as QString, dates as QDate (null for the empty date). `visit` is called once per
// value, in the order of the statement.
void forEachAnnualValue(const AnnualStatement &s, const std::function<void(const QString &, const QVariant &)> &visit);
// The same as one map, as a layout receives them.
QVariantMap annualValues(const AnnualStatement &s);

} // namespace omra::statements
