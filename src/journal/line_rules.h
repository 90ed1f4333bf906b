// The rules of a journal line: which money pair a register uses, which column a movement code
// routes an amount to, the line balance, the document identifier, the next document number,
// the totals built from the fields, and the names and entry limits of the line's fields.
#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace omra::dbf { class Table; }

namespace omra::journal {

enum class Side { Receipt, Payment };

// The money pair of a register: cash ("P..."), bank ("B...") or none (blank or another letter).
enum class MoneyPair { None, Cash, Bank };
MoneyPair moneyPairOf(const QString &ucet);
// The receipt and payment field of a pair ("pokl_p"/"pokl_v", "ucet_p"/"ucet_v"); empty for None.
QString receiptField(MoneyPair pair);
QString paymentField(MoneyPair pair);

// The field that receives an amount classified by `code` on `side`: for a receipt "12.." goes to
// prieb_p and "NN.." to pNN, for a payment "11.." to prieb_v and "NN.." to vNN. Empty when the
// field so named does not exist on that side (a code outside the side's columns).
QString routedField(const QString &code, Side side);
// The same by the code's column alone, whatever the side (used when a correction re-routes an
// existing amount): 11 prieb_v, 12 prieb_p, 13-24 pNN, 25-43 vNN, anything else empty.
QString routedFieldByColumn(const QString &code);

// The two sides of a line as the line balance compares them.
struct LineSums
{
    Money receipts;         // pokl_p + ucet_p
    Money receiptsBooked;   // p13 ... p24 + prieb_p
    Money payments;         // pokl_v + ucet_v
    Money paymentsBooked;   // v25 ... v43 + prieb_v
    bool balanced() const { return receipts == receiptsBooked && payments == paymentsBooked; }
};
LineSums lineSums(const dbf::Table &journal, int rec);
inline bool isBalanced(const dbf::Table &journal, int rec) { return lineSums(journal, rec).balanced(); }

// "P1-7": the register code without trailing blanks, a hyphen, the number without leading zeros.
QString documentId(const QString &ucet, qint64 cid);

// The document number of a new line: mode 1 the last number + 1, mode 2 the month of `date`
// (the last number when the date is empty), otherwise the last number.
int nextDocumentNumber(int mode, int lastNumber, const QDate &date);

// Income (p13 ... p24) and expense (v25 ... v43) of one line; interim columns count as neither.
Money lineIncome(const dbf::Table &journal, int rec);
Money lineExpense(const dbf::Table &journal, int rec);

// Receipts (pokl_p + ucet_p) and payments (pokl_v + ucet_v) of one register over the lines up to
// and including `lastRec` (-1: the whole journal).
struct RegisterTotals
{
    Money receipts, payments;
    qint64 lastDocument = 0;   // cid of the register's last line in journal order, 0 when none
    bool hasLines = false;
};
RegisterTotals registerTotals(const dbf::Table &journal, const QString &ucet, int lastRec = -1);
// The same for every register code that has lines, in one pass (blank codes left out).
QHash<QString, RegisterTotals> registerTotalsByCode(const dbf::Table &journal, int lastRec = -1);

// Field names of a line, in the order of the screen.
const QStringList &moneyFields();            // pokl_p pokl_v ucet_p ucet_v
const QStringList &interimFields();          // prieb_v prieb_p
const QStringList &incomeFields();           // p13 ... p24
const QStringList &expenseFields();          // v25 ... v43
const QStringList &classificationFields();   // p13 ... v43
const QStringList &amountFields();           // money, interim and classification fields
const QStringList &dataFields();             // the 44 fields the journal screen edits
bool isAmountField(const QString &field);

// The column number printed beside an amount field ("05", "11", "43"); empty for other fields.
QString columnNumber(const QString &field);
// The largest amount an entry field accepts: 9 999 999,99 for the columns 28, 29, 32, 33, 36,
// 37, 40 and 41, 99 999 999,99 for every other amount.
Money maxAmount(const QString &field);

} // namespace omra::journal
