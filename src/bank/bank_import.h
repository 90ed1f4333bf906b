// Appending bank statements to the journal: which bank account of the open year they belong
// to, the movement code proposed for each entry, the entries already in the journal, those that
// cannot go in (not booked yet, dated outside the year), and the append of the chosen entries in
// one commit, each statement's closing balance compared with the book at its date. The bank's
// references of imported entries are kept in a side table of the year, beside its journal.
#pragma once

#include "bank/camt.h"
#include "platform/ui/ui_port.h"
#include "session/change_recording.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace omra::store { class OpenYear; class ProgramFolder; }

namespace omra::bank {

struct ImportLine
{
    StatementEntry entry;     // as it is stored: texts in the journal's code page
    QString code;        // the movement code the line gets; blank leaves the amount unclassified
    bool ticked = true;
    QString note;        // why an entry starts unticked ("už importované ...") or is refused
    bool refused = false;     // never imported, whatever its tick: pending, outside the year
    int statement = 0;        // index into ImportPlan::statements
    QString bankName, bankText;   // the partner and remittance as the bank wrote them
};

struct ImportPlan
{
    QString account;     // register code ("B1")
    QList<Statement> statements;   // in date order, their entries in `lines`
    QList<ImportLine> lines;
    QString error;       // the statement does not fit the account or the year; nothing to import
    QList<int> staleReferences;   // side-table rows whose journal line is gone
};

// The bank accounts of the open year (registers beginning with "B"), in code order.
QStringList bankAccounts(const store::OpenYear &year);
// The bank account whose `cislouctu` is the statement's IBAN (blanks and case ignored); empty
// when none or more than one is.
QString accountByIban(const store::OpenYear &year, const QString &iban);

// The entries of the statements, taken in date order, with proposed codes, the duplicates
// unticked and the entries that cannot be imported refused. Walks the account's lines once,
// telling `progress` the journal's records looked at; when it answers false, the plan has only
// the error that the import was stopped.
ImportPlan planImport(const store::OpenYear &year, const QString &account, const QList<Statement> &statements,
                      const ui::StepReport &progress = {});
ImportPlan planImport(const store::OpenYear &year, const QString &account, const Statement &statement);

// The refusal of a journal that has no room for `lines` more lines (the line number's field is
// full), empty when they fit: "Denník roka 2025 má 9 999 riadkov, viac sa doň nezmestí."
QString journalRoomError(const store::OpenYear &year, int lines = 1);

struct BalanceCheck
{
    QString statement;             // the statement's identity
    QDate date;                    // the day its balance is stated for
    Money closing;                 // as the statement states it
    Money book;                    // the account's book balance over the lines up to `date`
    Money difference() const { return closing - book; }
    // "Výpis 2026-001 k 31.01.2026: zostatok súhlasí." or "... zostatok výpisu 10,00, v knihe 5,00, rozdiel 5,00."
    QString text() const;
};

struct ImportOutcome
{
    QString error;                 // nothing was appended when set
    int appended = 0;
    int firstRecord = -1;          // the first appended journal line
    QStringList lines;             // "B1-4  05.01.2026  +120,00  1410  text" per appended line
    Money balanceAfter;            // the account's book balance after the import
    QList<BalanceCheck> checks;    // one per statement that states its closing balance
    bool balancesAgree() const;
};

// Appends the ticked lines as journal lines of the plan's account, or with `dryRun` goes the
// same way to the point of writing and writes nothing. Either all lines are appended or none.
// With `record`, the appended lines go into the year's history of changes. `progress` is told
// the lines appended so far (it cannot stop the import).
ImportOutcome applyImport(store::OpenYear &year, const ImportPlan &plan, bool dryRun = false,
                          const ChangeRecorder &record = {}, const ui::StepReport &progress = {});

// The number of lines an import of the plan appends.
int linesToImport(const ImportPlan &plan);

// The text of a plan that the user stopped.
inline constexpr const char16_t *kImportStopped = u"Import bol zastavený, do denníka sa nič nepridalo.";

// The side table of the year's imported references ("bvyp2026.dbf" beside the journal).
QString referenceTablePath(const store::ProgramFolder &folder, int year);

} // namespace omra::bank
