// A bank's account statement in the ISO 20022 message camt.053 (versions .001.02 and later): the
// account, the entries booked on it and the balance it states at its end.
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
    QString reference;             // the bank's reference (unique within the account)
};

struct Statement
{
    QString messageVersion;        // "camt.053.001.02"
    QString iban;                  // the statement's account, without blanks
    QString currency;              // the account's currency when stated
    std::optional<Money> closingBalance;   // CLBD, signed
    QDate closingDate;
    QList<StatementEntry> entries;
};

struct ReadResult
{
    std::optional<Statement> statement;
    QString error;                 // a Slovak sentence when the file is refused
};

// Reads the message; a file that is not XML, another message, or an entry without amount or
// booking date is refused with a message naming the place.
ReadResult readCamt053(const QByteArray &xml);
// Reads a regular file of at most kMaxStatementBytes; anything else is refused.
inline constexpr qint64 kMaxStatementBytes = 50 * 1024 * 1024;
ReadResult readStatementFile(const QString &path);

// An account number as compared: blanks removed, upper case.
QString normalizedAccount(const QString &account);

} // namespace omra::bank
