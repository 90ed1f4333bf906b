// The upkeep of a year's tables in the program folder, done while the year is opened and before
// it is open: the newer layouts of the journal and the cash-and-account table, the rebuild of an
// old code table, the statement table, the opening and last year's closing balances.
#pragma once

#include "platform/core/money.h"
#include "store/program_folder.h"

#include <QList>
#include <QString>
#include <functional>

namespace omra::dbf { class Table; }

namespace omra::store {

// A shared table's path in the data folder DBF/.
QString inDataDir(const ProgramFolder &folder, const QString &name);

// The fields of `t` that are numbers where the table `templatePath` has another type, or the
// other way round (a number field that another program made a text field): one line per field,
// empty when none or when the template cannot be read.
QStringList fieldTypeDifferences(const dbf::Table &t, const QString &templatePath);

// The year's side table of the bank references of imported entries ("bvyp2026.dbf" beside
// its journal).
QString bankReferencesPath(const ProgramFolder &folder, int year);

// The journal's 47th field, the line's movement code before a renumbering of codes.
bool journalNeedsUpgrade(const dbf::Table &journal);
void upgradeJournal(const ProgramFolder &folder, int year);
// The newer layout of the cash-and-account table: wider names, the BIC and the numbering mode.
// `record`, when given, stores the numbering modes it sets with their entries of the history
// (the entries, the table's state after them, the commit to run).
struct ChangeEntry;
using UpgradeRecorder = std::function<void(const QList<ChangeEntry> &, const QString &identity,
                                           const std::function<void()> &commit)>;
void upgradeRegisters(const ProgramFolder &folder, int year, const UpgradeRecorder &record = {});
// The code table without its deleted records.
void packCodeTable(const ProgramFolder &folder, int year);

// The opening balances of the year's cash registers and bank accounts.
void openingBalances(const ProgramFolder &folder, int year, Money &cash, Money &bank);

// The statement table DBF/vykaz.dbf, made from its template when it is missing.
void ensureStatementTable(const ProgramFolder &folder);
// The record of `year` in the statement table, or -1.
int findYearRecord(const dbf::Table &vykaz, int year);

// Last year's closing balances of cash and of bank, from its journal and cash-and-account table.
struct LastYearClosing
{
    bool exists = false;
    Money cash;
    Money bank;
};
LastYearClosing lastYearClosing(const ProgramFolder &folder, int year);

// Rebuilds the code table of `year` from dbf0/nast.db0 when it has no code 1300 or its `min`
// is 0: the template's records, then the table's own records, every code after the first of
// its kind left out. Returns true when it rebuilt the table. `record`, when given, puts the
// rebuilt table in place with its entry of the history (the own rows the template's replaced).
bool rebuildOldCodeTable(const ProgramFolder &folder, int year, const UpgradeRecorder &record = {});

} // namespace omra::store
