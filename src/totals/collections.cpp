#include "totals/collections.h"

#include "platform/dbf/table.h"
#include "session/session.h"
#include "session/named_values.h"
#include "store/open_year.h"

#include <QMap>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals {

namespace {

// A collection code: column 14 or 37, not the column's base row, not the version record.
bool isCollectionCode(const QString &kod, const QString &column)
{
    return kod.startsWith(column) && kod.size() >= 2 && kod.mid(2, 2) != u"00"_s;
}

} // namespace

QList<CollectionBalance> collectionBalances(const store::OpenYear &year)
{
    // By the last two characters of the codes, in code order.
    QMap<QString, CollectionBalance> bySuffix;
    const dbf::Table &nast = year.nast();
    for (int r = 0; r < nast.recordCount(); ++r) {
        if (nast.isDeleted(r) || nast.text(r, u"typ"_s) == u"-"_s)
            continue;
        const QString kod = nast.text(r, u"kod"_s).leftJustified(4, u' ');
        const bool received = isCollectionCode(kod, u"14"_s), sent = isCollectionCode(kod, u"37"_s);
        if (!received && !sent)
            continue;
        CollectionBalance &c = bySuffix[kod.mid(2, 2)];
        const QString name = nast.text(r, u"nazov"_s);
        if (received) {
            if (!c.receivedCode.isEmpty())
                continue;   // a second row of one code counts once
            c.receivedCode = dbf::trimRight(kod);
            c.name = name;
        } else {
            if (!c.sentCode.isEmpty())
                continue;
            c.sentCode = dbf::trimRight(kod);
            if (c.name.isEmpty())
                c.name = name;
        }
    }
    QHash<QString, CollectionBalance *> byCode;
    for (CollectionBalance &c : bySuffix) {
        if (!c.receivedCode.isEmpty())
            byCode.insert(c.receivedCode, &c);
        if (!c.sentCode.isEmpty())
            byCode.insert(c.sentCode, &c);
    }
    const dbf::Table &j = year.omra();
    const int stlp = j.requireField(u"stlp"_s), datum = j.requireField(u"datum"_s);
    const int p14 = j.requireField(u"p14"_s), v37 = j.requireField(u"v37"_s);
    for (int r = 0; r < j.recordCount(); ++r) {
        if (j.isDeleted(r))
            continue;
        const QString code = j.text(r, stlp);
        CollectionBalance *c = byCode.value(code);
        if (!c)
            continue;
        const QDate d = j.date(r, datum);
        if (code == c->receivedCode) {
            const Money m = j.money(r, p14);
            c->collected += m;
            if (m != Money() && d.isValid() && (c->lastCollected.isNull() || d > c->lastCollected))
                c->lastCollected = d;
        } else {
            const Money m = j.money(r, v37);
            c->sent += m;
            if (m != Money() && d.isValid() && (c->lastSent.isNull() || d > c->lastSent))
                c->lastSent = d;
        }
    }
    QList<CollectionBalance> out = bySuffix.values();
    std::stable_partition(out.begin(), out.end(), [](const CollectionBalance &c) { return c.open(); });
    return out;
}

QStringList openCollectionLines(const store::OpenYear &year)
{
    QStringList out;
    for (const CollectionBalance &c : collectionBalances(year))
        if (c.open())
            out.append(u"%1 %2: %3"_s.arg(c.receivedCode, c.name.trimmed(), c.toSend().toString()));
    return out;
}

NamedValues collectionValues(const QList<CollectionBalance> &list)
{
    NamedValues v;
    int open = 0;
    Money left;
    for (const CollectionBalance &c : list) {
        const QString code = c.receivedCode.isEmpty() ? c.sentCode : c.receivedCode;
        QString nn = code.mid(2, 2);
        nn.replace(u' ', u'_');
        const QString p = u"zb"_s + (nn.isEmpty() ? u"__"_s : nn) + u'_';
        v.setText(p + u"nazov"_s, c.name);
        v.setMoney(p + u"prijate"_s, c.collected);
        v.setMoney(p + u"odoslane"_s, c.sent);
        v.setMoney(p + u"zostava"_s, c.toSend());
        v.setDate(p + u"posl_prijem"_s, c.lastCollected);
        v.setDate(p + u"posl_odoslanie"_s, c.lastSent);
        if (c.open()) {
            ++open;
            left += c.toSend();
        }
    }
    v.setInteger(u"zb_pocet"_s, list.size());
    v.setInteger(u"zb_zostava"_s, open);
    v.setMoney(u"zb_spolu"_s, left);
    return v;
}

} // namespace omra::totals
