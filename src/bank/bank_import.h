// Appending a bank statement to the journal: which bank account of the open year it belongs
// to, the movement code proposed for each entry, the entries already in the journal, and the
// append of the chosen entries in one commit. The bank's references of imported entries are
// kept in a side table of the year, beside its journal.
#pragma once

#include "bank/camt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace omra::store { class OpenYear; class ProgramFolder; }

namespace omra::bank {

struct ImportLine
{
    StatementEntry entry;
    QString code;        // the movement code the line gets; blank leaves the amount unclassified
    bool ticked = true;
    QString note;        // why an entry starts unticked ("už importované ...")
};

struct ImportPlan
{
    QString account;     // register code ("B1")
    QList<ImportLine> lines;
    QString error;       // the statement does not fit the account (currency); nothing to import
};

// The bank accounts of the open year (registers beginning with "B"), in code order.
QStringList bankAccounts(const store::OpenYear &year);
// The bank account whose `cislouctu` is the statement's IBAN (blanks and case ignored); empty
// when none or more than one is.
QString accountByIban(const store::OpenYear &year, const QString &iban);

// The entries with proposed codes and the duplicates unticked.
ImportPlan planImport(const store::OpenYear &year, const QString &account, const Statement &statement);

struct ImportOutcome
{
    QString error;                 // nothing was appended when set
    int appended = 0;
    int firstRecord = -1;          // the first appended journal line
    QStringList lines;             // "B1-4  05.01.2026  +120,00  1410  text" per appended line
    Money balanceAfter;            // the account's book balance after the import
    std::optional<Money> difference;   // closing balance of the statement minus balanceAfter
};

// Appends the ticked lines as journal lines of the plan's account, or with `dryRun` only says
// what it would append. Either all lines are appended or none.
ImportOutcome applyImport(store::OpenYear &year, const ImportPlan &plan, const Statement &statement, bool dryRun = false);

// The side table of the year's imported references ("bvyp2026.dbf" beside the journal).
QString referenceTablePath(const store::ProgramFolder &folder, int year);

} // namespace omra::bank
