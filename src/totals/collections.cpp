#include "totals/collections.h"

#include "platform/dbf/table.h"
#include "session/session.h"
#include "session/named_values.h"
#include "store/open_year.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::totals {

namespace {

// A collection code: column 14 or 37, the general code NN00 included; not the version record.
bool isCollectionCode(const QString &kod, const QString &column)
{
    return kod.startsWith(column) && kod.size() >= 2 && kod.mid(2, 2).trimmed().size() == 2;
}

bool isGeneral(const CollectionBalance &c)
{
    return (c.receivedCode.isEmpty() || c.receivedCode.mid(2, 2) == u"00"_s)
        && (c.sentCode.isEmpty() || c.sentCode.mid(2, 2) == u"00"_s);
}

// A year's collections from its code table and journal, opened with the rest of the year before
// (by the codes' last two digits).
QList<CollectionBalance> balancesOf(const dbf::Table &nast, const dbf::Table &j, const QMap<QString, CollectionBalance> &opening)
{
    // By the last two characters of the codes, in code order.
    QMap<QString, CollectionBalance> bySuffix;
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
    QSet<QString> carried;
    for (auto it = opening.cbegin(); it != opening.cend(); ++it) {
        auto found = bySuffix.find(it.key());
        if (found == bySuffix.end()) {
            // The collection is gone from this year's codes; its money is not.
            CollectionBalance c;
            c.receivedCode = it->receivedCode;
            c.sentCode = it->sentCode;
            c.name = it->name;
            found = bySuffix.insert(it.key(), c);
        }
        found->opening = it->toSend();
        carried.insert(it.key());
    }
    QHash<QString, CollectionBalance *> byCode;
    for (CollectionBalance &c : bySuffix) {
        if (!c.receivedCode.isEmpty())
            byCode.insert(c.receivedCode, &c);
        if (!c.sentCode.isEmpty())
            byCode.insert(c.sentCode, &c);
    }
    QSet<const CollectionBalance *> moved;
    const int stlp = j.requireField(u"stlp"_s), datum = j.requireField(u"datum"_s);
    const int p14 = j.requireField(u"p14"_s), v37 = j.requireField(u"v37"_s);
    // Each code's collection found once, by the code's number among the journal's codes.
    dbf::FieldTexts codes(j, stlp);
    std::vector<std::pair<CollectionBalance *, bool>> ofCode;   // the collection, and whether the code is its received one
    for (int r = 0; r < j.recordCount(); ++r) {
        if (j.isDeleted(r))
            continue;
        const int id = codes.idOf(r);
        if (size_t(id) == ofCode.size()) {
            CollectionBalance *found = byCode.value(codes.text(id));
            ofCode.emplace_back(found, found && codes.text(id) == found->receivedCode);
        }
        const auto [c, received] = ofCode[size_t(id)];
        if (!c)
            continue;
        moved.insert(c);
        const QDate d = j.date(r, datum);
        if (received) {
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
    QList<CollectionBalance> out;
    for (auto it = bySuffix.cbegin(); it != bySuffix.cend(); ++it)
        if (!isGeneral(*it) || moved.contains(&*it) || carried.contains(it.key()))
            out.append(*it);
    std::stable_partition(out.begin(), out.end(), [](const CollectionBalance &c) { return c.open(); });
    return out;
}

// What each collection of a year leaves to send, by the codes' last two digits.
QMap<QString, CollectionBalance> restOf(const QList<CollectionBalance> &list)
{
    QMap<QString, CollectionBalance> rest;
    for (const CollectionBalance &c : list) {
        if (c.toSend() == Money())
            continue;
        CollectionBalance r = c;
        r.opening = c.toSend();
        r.collected = r.sent = Money();
        r.lastCollected = r.lastSent = QDate();
        rest.insert((c.receivedCode.isEmpty() ? c.sentCode : c.receivedCode).mid(2, 2), r);
    }
    return rest;
}

} // namespace

QList<CollectionBalance> collectionBalances(const store::OpenYear &year)
{
    // The chain of years before this one, as far back as their tables are there without a gap.
    constexpr int kMaxYearsBack = 50;
    const store::ProgramFolder &folder = year.folder();
    int first = year.year();
    while (first > year.year() - kMaxYearsBack && QFileInfo::exists(folder.journalPath(first - 1))
           && QFileInfo::exists(folder.codesPath(first - 1)))
        --first;
    QMap<QString, CollectionBalance> opening;
    for (int y = first; y < year.year(); ++y) {
        try {
            const auto nast = dbf::Table::open(folder.codesPath(y), dbf::Table::Mode::ReadOnly);
            const auto j = dbf::Table::open(folder.journalPath(y), dbf::Table::Mode::ReadOnly);
            opening = restOf(balancesOf(*nast, *j, opening));
        } catch (const dbf::Error &) {
            opening.clear();   // a year that cannot be read starts the chain anew
        }
    }
    return balancesOf(year.nast(), year.omra(), opening);
}

QStringList openCollectionLines(const store::OpenYear &year)
{
    QStringList out;
    for (const CollectionBalance &c : collectionBalances(year))
        if (c.open())
            out.append(u"%1 %2: %3"_s.arg(c.receivedCode.isEmpty() ? c.sentCode : c.receivedCode, c.name.trimmed(),
                                          c.toSend().toString()));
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
        v.setMoney(p + u"prenos"_s, c.opening);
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
