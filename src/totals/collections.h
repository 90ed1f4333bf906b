// What the open year's collections still have to send on: per collection (the 14xx code of the
// money collected and the 37xx code with the same last two digits for the money sent on) what
// the year before left to send, the amounts collected and sent, the rest, and the days of the
// last collection and the last sending. Lines on the general codes 1400 and 3700 make a row of
// their own.
#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace omra::store { class OpenYear; }
namespace omra { class NamedValues; }

namespace omra::totals {

struct CollectionBalance
{
    QString receivedCode;   // "1410"; empty when the year has only the sending code
    QString sentCode;       // "3710"; empty when the year has only the collecting code
    QString name;           // the collecting code's name, else the sending code's
    Money collected;        // column 14 of the lines with the collecting code
    Money sent;             // column 37 of the lines with the sending code
    QDate lastCollected, lastSent;
    Money opening;          // what the year before left to send (by the codes' last two digits)
    Money toSend() const { return opening + collected - sent; }
    bool open() const { return toSend() > Money(); }
};

// The collections of the code table, those with money left to send first, each part in code
// order. Collections with no movement in the year are listed too; the general codes only with
// lines, a collection of the year before that this year's code table lacks with its opening.
// The opening is the year before's rest, itself opened by its own year before, as far back as
// the years' tables go.
QList<CollectionBalance> collectionBalances(const store::OpenYear &year);

// The collections with money left to send, for the warning of a new year: one line each,
// "1410 Zbierka na misie: 120,00".
QStringList openCollectionLines(const store::OpenYear &year);

// The figures as named values: zb_pocet (collections), zb_zostava (those with money left),
// zb_spolu (the total left) and per collection NN (the codes' last two digits) zbNN_nazov,
// zbNN_prenos, zbNN_prijate, zbNN_odoslane, zbNN_zostava, zbNN_posl_prijem, zbNN_posl_odoslanie.
NamedValues collectionValues(const QList<CollectionBalance> &list);

} // namespace omra::totals
