// Opening a year into the session: finding the year to open at start, the two year dialogs, the
// sample year, and the common opening with its checks and layout upgrades (last year's closing
// balances, missing statement data and code tables, the rebuild of an old code table, the
// journal's and the cash-and-account table's newer fields, the balance check, the statement data
// records).
#pragma once

#include "platform/core/money.h"

#include <QStringList>
#include <functional>

namespace omra {

struct Session;
namespace dbf {
class Table;
}
namespace store {
struct LastYearClosing;
}

// The operations of the menu Rok and of the start. Each leaves a year open: when the chosen
// year cannot be opened (a table that cannot be read), the error is shown and the year that
// was open before is opened again. They return true when they opened a year.

// The current calendar year; when it is missing, the latest of the three years before it, and
// when those are missing too, the current year created from the templates.
bool openCurrentYear(Session &s);
// The dialog "Výber roka" over the catalogue, then the chosen year.
bool openYearFromList(Session &s);
// The dialog "Výber ročníka" pre-filled with the current year, then openTypedYear.
bool openYearByNumber(Session &s);
// The checks of a typed year: four digits, 1111 to 2099, its journal present. 1111 opens the
// sample year.
bool openTypedYear(Session &s, const QString &typed);
// The sample year 1111 from the program folder, in place of the open year's three tables.
void openSampleYear(Session &s);

// The common opening of `year` (its tables are in DBF). Throws dbf::Error when a table cannot
// be opened or changed; then no year is open. `lastYear`, when given, is the closing of the year
// before as its creator has just summed it from that year's tables (the new year right after its
// creation); otherwise those tables are read for it.
void openYear(Session &s, int year, const store::LastYearClosing *lastYear = nullptr);

// The year-end loan balances of the rows G1 to G3 that a year created with carry-over starts with.
struct CarriedLoans
{
    Money g1, g2, g3;
};

// Makes sure the statement table `v` has the records of `year` - 1 and of `year`, a new record
// taking the tax and currency of the year before. With `carried`, the record of `year` (new or
// already there) gets those loan balances, except where it already holds another non-zero one:
// that one stays, and the returned lines name each such balance. `commitRecord`, when given,
// stores the record of `year` in place of a plain commit (with its entries of the history).
QStringList ensureStatementRecords(dbf::Table &v, int year, const CarriedLoans *carried,
                                   const std::function<void(int rec)> &commitRecord = {});

} // namespace omra
