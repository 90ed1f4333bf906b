// The journal listings of the Tlač menu: for each entry its dialog, the order and selection of
// the journal lines it prints, the named values its layout reads and the layout; and the
// preparation that turns an entry and the user's choice into the lines and values of one run.
// Nothing here changes a table.
#pragma once

#include "print/period.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace omra::dbf { class Table; }

namespace omra::print {

enum class ListingAsk {
    Nothing,
    Period,     // a date dialog (see ListingEntry::period)
    Column,     // the income code list "Stĺpec"
    Register,   // the register list "Účet / Pokladňa"
};

enum class ListingOrder {
    Stored,       // the journal's own order
    ByCode,       // by movement code, equal codes in stored order
    ByRegister,   // by register code, equal codes in stored order
};

enum class ListingLines {
    All,
    Period,         // dated within ved_od..ved_do
    Column,         // the chosen code, or its whole column for a base row (..00)
    Register,       // the chosen register
    CashAndBank,    // register code beginning with P or B
    Groups,         // the columns in `groups`
    CurrentLine,    // the current line alone (a title page)
};

struct ListingEntry
{
    QString name;           // printout name, also for "omra print": "prehlad", "zbierky"
    QString caption;        // the Tlač menu entry
    QString menuId;         // the menu's action id
    QString layout;         // the standard layout
    ListingAsk ask = ListingAsk::Nothing;
    PeriodDialog period = PeriodDialog::Selection;   // for ListingAsk::Period
    ListingOrder order = ListingOrder::Stored;
    ListingLines lines = ListingLines::All;
    QStringList groups;     // ListingLines::Groups: two-digit column numbers
    QString nadpis;         // the title handed over as nadpis; empty: nadpis is left as it is
    bool pageCount = false; // nstrana is computed
    bool balances = false;  // pokl_poc and ucet_poc are computed
    bool periodValues = false;      // ved_od and ved_do are handed over
    std::optional<bool> xsum;       // xsum is set
    bool leftPages = false;         // p13 is set to 100000 (the left pages of the money journal)
};

// The eighteen entries in menu order.
const std::vector<ListingEntry> &listingEntries();
const ListingEntry *findListing(const QString &name);
const ListingEntry *findListingByMenuId(const QString &menuId);

// The tables a listing reads.
struct ListingTables
{
    const dbf::Table *omra = nullptr;    // the journal
    const dbf::Table *ucpok = nullptr;   // cash registers and bank accounts
    const dbf::Table *nast = nullptr;    // the code table
    const dbf::Table *tlac = nullptr;    // print captions (may be null)
    const dbf::Table *udaje = nullptr;   // identification (may be null)
};

// What the entry's dialog or list gave, and the values of the run that stay for the next one.
struct ListingChoice
{
    int year = 0;           // the open year (nrocn)
    Period period;          // ved_od, ved_do as they stand (the dialog's when it was shown)
    int rokdenika = 0;
    QString code;           // oPrij: the chosen income code
    QString account;        // oUcet: the chosen register
    QString nadpis;         // the title left by the last listing
    int currentRecord = -1; // the journal's current line (record number)
};

struct ListingRun
{
    std::vector<int> records;   // journal records in printing order
    QVariantMap values;         // named values for the layout
    QString layout;
};

// Lines, order and values of one run of `entry`.
ListingRun prepareListing(const ListingEntry &entry, const ListingTables &tables, const ListingChoice &choice);

// The number of journal pages of 20 lines that the live lines fill (41 lines: 3 pages).
int journalPages(const dbf::Table &omra);

} // namespace omra::print
