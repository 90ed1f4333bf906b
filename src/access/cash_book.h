// The cash book beside the counted cash: the balance of a cash register from the journal of the
// open year, over its lines dated up to a day.
#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QStringList>

namespace omra::store { class OpenYear; }

namespace omra::access {

// The cash registers of the open year (codes beginning with "P"), in code order.
QStringList cashRegisters(const store::OpenYear &year);
// Those kept in `currency` ("EUR" or "SKK"): a count is compared only with a book of its own
// currency.
QStringList cashRegisters(const store::OpenYear &year, const QString &currency);

// The currency a register's book is kept in, from its `mena` ("€", "EUR", "Sk", "SKK"); a blank
// one is the currency of the year (crowns before 2009).
QString bookCurrency(const store::OpenYear &year, const QString &naz);

// The register's opening balance plus its receipts less its payments over the journal lines
// dated `day` or earlier (a line without a date counts: it belongs to the book already).
Money cashBookBalance(const store::OpenYear &year, const QString &naz, const QDate &day);

} // namespace omra::access
