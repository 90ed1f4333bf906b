// A bank's account statements as the bank sends them: the ISO 20022 message camt.053 (versions
// .001.02 and later) or the SWIFT message MT940, one or several statements in a file, each with
// the account, its entries and the balance it states at its end.
#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace omra::bank {

// One movement of the statement. An entry that a bank books as a batch of several transactions
// gives one movement per transaction.
struct StatementEntry
{
    QString label;                 // "položka 3", "položka 3/2" for the second transaction of a batch
    QDate date;                    // booking date
    Money amount;                  // positive for a credit, negative for a debit
    QString currency;
    QString counterpartyName;      // the debtor of a credit, the creditor of a debit
    QString counterpartyAccount;   // IBAN or other account number, without blanks
    QString remittance;            // unstructured remittance information, joined
    QString reference;             // the bank's reference (unique within the account); for an
                                   // entry without one, the statement's identity and its position
    bool pending = false;          // not booked (camt status PDNG or FUTR, or INFO: for information only)
    bool informationOnly = false;  // INFO: the bank will not book it at all
};

struct Statement
{
    QString messageVersion;        // "camt.053.001.02", "MT940"
    QString id;                    // the statement's identity ("2026-001", MT940 ":20:/:28C:")
    QString iban;                  // the statement's account, without blanks
    QString currency;              // the account's currency when stated
    std::optional<Money> closingBalance;   // CLBD, signed
    QDate closingDate;
    QList<StatementEntry> entries;

    // The day the statement's balance is stated for: the closing date, else its last entry's.
    QDate balanceDate() const;
};

struct ReadResult
{
    QList<Statement> statements;   // in the file's order; empty when refused
    QString error;                 // a Slovak sentence when the file is refused
};

// Reads the message; a file that is not XML, another message, or an entry without amount or
// booking date is refused with a message naming the place.
ReadResult readCamt053(const QByteArray &xml);
// Reads a file of MT940 messages (UTF-8, else Windows-1250).
ReadResult readMt940(const QByteArray &text);
// Reads a regular file of at most kMaxStatementBytes in either format, told by its content;
// anything else is refused.
inline constexpr qint64 kMaxStatementBytes = 50 * 1024 * 1024;
ReadResult readStatementFile(const QString &path);
ReadResult readStatementData(const QByteArray &data);

// The reference of an entry its bank gave none, the same in every sending of the statement: the
// statement's number (else its id), its closing day and the entry's place ("12/1 20260228#3").
QString positionReference(const QString &sequence, const QDate &closingDay, int position);

// An account number as compared: blanks removed, upper case.
QString normalizedAccount(const QString &account);

} // namespace omra::bank
