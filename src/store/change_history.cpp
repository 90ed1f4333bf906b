#include "store/change_history.h"

#include "platform/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cstring>
#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

namespace {

const QList<dbf::FieldDef> &historyFields()
{
    static const QList<dbf::FieldDef> f = {
        dbf::FieldDef::number(u"cis"_s, 9),     dbf::FieldDef::text(u"stav"_s, 1),
        dbf::FieldDef::text(u"kto"_s, 30),      dbf::FieldDef::date(u"datum"_s),
        dbf::FieldDef::text(u"cas"_s, 8),       dbf::FieldDef::text(u"akcia"_s, 30),
        dbf::FieldDef::text(u"tabulka"_s, 12),  dbf::FieldDef::number(u"riadok"_s, 9),
        dbf::FieldDef::number(u"zaznam"_s, 9),  dbf::FieldDef::memo(u"pred"_s),
        dbf::FieldDef::memo(u"po"_s),           dbf::FieldDef::text(u"ident"_s, 64),
        dbf::FieldDef::text(u"kontrola"_s, 64),
    };
    return f;
}

QString hexOf(const unsigned char *bytes, size_t n)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(n)).toHex());
}

// The history's fields by index, for the loops over many entries.
struct HistoryFields
{
    int cis, stav, kto, datum, cas, akcia, tabulka, riadok, zaznam, pred, po, ident, kontrola;
    explicit HistoryFields(const dbf::Table &t)
        : cis(t.requireField(u"cis"_s)), stav(t.requireField(u"stav"_s)), kto(t.requireField(u"kto"_s)),
          datum(t.requireField(u"datum"_s)), cas(t.requireField(u"cas"_s)), akcia(t.requireField(u"akcia"_s)),
          tabulka(t.requireField(u"tabulka"_s)), riadok(t.requireField(u"riadok"_s)), zaznam(t.requireField(u"zaznam"_s)),
          pred(t.requireField(u"pred"_s)), po(t.requireField(u"po"_s)), ident(t.requireField(u"ident"_s)),
          kontrola(t.requireField(u"kontrola"_s))
    {
    }
};

StoredChange readChange(const dbf::Table &t, const HistoryFields &f, int rec)
{
    StoredChange c;
    c.number = int(t.integer(rec, f.cis));
    const QString st = t.text(rec, f.stav);
    c.state = st.isEmpty() ? QChar(u' ') : st.at(0);
    c.author.who = t.text(rec, f.kto);
    c.author.date = t.date(rec, f.datum);
    c.author.time = t.text(rec, f.cas);
    c.entry.action = t.text(rec, f.akcia);
    c.entry.table = t.text(rec, f.tabulka);
    c.entry.line = t.integer(rec, f.riadok);
    c.entry.record = int(t.integer(rec, f.zaznam));
    c.entry.before = t.text(rec, f.pred);
    c.entry.after = t.text(rec, f.po);
    return c;
}

StoredChange readChange(const dbf::Table &t, int rec) { return readChange(t, HistoryFields(t), rec); }

QString valueText(const dbf::Table &t, int rec, int fi)
{
    const dbf::FieldDef &f = t.field(fi);
    switch (f.type) {
    case dbf::FieldType::Date: {
        const QDate d = t.date(rec, fi);
        return d.isValid() ? d.toString(u"d.M.yyyy"_s) : QString();
    }
    case dbf::FieldType::Logical:
        return t.isBlank(rec, f.name) ? QString() : (t.logical(rec, fi) ? u"áno"_s : u"nie"_s);
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
        return t.isBlank(rec, f.name) ? QString() : t.decimal(rec, fi).toString();
    default:
        return t.text(rec, fi).trimmed();
    }
}

// The anchor of a year's history (see the header).
enum class AnchorState { Missing, Bad, Good };
struct Anchor
{
    AnchorState state = AnchorState::Missing;
    int number = 0;   // 0: no entry yet
    QString hash;
};

QString anchorMac(const QByteArray &key, int year, int number, const QString &hash)
{
    if (sodium_init() < 0)
        throw dbf::Error(u"Knižnicu libsodium sa nepodarilo pripraviť."_s);
    // Unlike every message of the chain, this one starts with a word, so neither passes for the other.
    const QByteArray bytes = QStringList{u"omra-kotva-historie"_s, QString::number(year), QString::number(number), hash}
                                 .join(QChar(0x1f))
                                 .toUtf8();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return hexOf(out, sizeof out);
}

QByteArray anchorContent(const QByteArray &key, int year, int number, const QString &hash)
{
    const QString h = hash.isEmpty() ? u"-"_s : hash;
    return u"omra-kotva 1 %1 %2 %3 %4\n"_s.arg(year).arg(number).arg(h, anchorMac(key, year, number, hash)).toLatin1();
}

Anchor readAnchor(const QString &path, const QByteArray &key, int year)
{
    Anchor a;
    QFile f(path);
    if (!f.exists())
        return a;
    a.state = AnchorState::Bad;
    if (!f.open(QIODevice::ReadOnly))
        return a;
    const QStringList w = QString::fromLatin1(f.read(512)).trimmed().split(u' ');
    if (w.size() != 6 || w[0] != u"omra-kotva"_s || w[1] != u"1"_s || w[2] != QString::number(year))
        return a;
    bool ok = false;
    a.number = w[3].toInt(&ok);
    a.hash = w[4] == u"-"_s ? QString() : w[4];
    if (ok && a.number >= 0 && anchorMac(key, year, a.number, a.hash) == w[5])
        a.state = AnchorState::Good;
    return a;
}

// The last entry that is settled (done or void), as (number, chain hash); (0, "") for none.
QPair<int, QString> lastSettled(const dbf::Table &t)
{
    for (int r = t.recordCount() - 1; r >= 0; --r)
        if (t.text(r, u"stav"_s) != u"N"_s)
            return {int(t.integer(r, u"cis"_s)), t.text(r, u"kontrola"_s)};
    return {0, QString()};
}

int yearOfHistory(const QString &path)
{
    static const QRegularExpression name(u"^hist(\\d{4})\\.(?:dbf|kotva)$"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = name.match(QFileInfo(path).fileName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// What the anchor says against the table (null: no table).
QStringList anchorProblems(const QString &name, const dbf::Table *t, const QString &anchorPath, const QByteArray &key, int year)
{
    const Anchor a = readAnchor(anchorPath, key, year);
    const QString file = QDir::toNativeSeparators(anchorPath);
    if (a.state == AnchorState::Bad)
        return {u"%1: kotva histórie (súbor %2) bola zmenená mimo programu (kontrolný súčet nesedí)"_s.arg(name, file)};
    if (!t) {
        if (a.state == AnchorState::Good && a.number > 0)
            return {u"%1: chýba tabuľka histórie, hoci jej kotva (súbor %2) uvádza záznamy až po č. %3"_s.arg(name, file).arg(a.number)};
        return {};
    }
    if (a.state == AnchorState::Missing) {
        if (lastSettled(*t).first > 0)
            return {u"%1: chýba kotva histórie (súbor %2): záznamy na konci histórie mohli byť odstránené mimo programu"_s.arg(name, file)};
        return {};
    }
    if (a.number == 0)
        return {};
    const int last = t->recordCount() > 0 ? int(t->integer(t->recordCount() - 1, u"cis"_s)) : 0;
    if (last < a.number)
        return {u"%1: chýbajú záznamy histórie od č. %2 (podľa kotvy histórie má byť posledný aspoň č. %3)"_s.arg(name).arg(last + 1).arg(a.number)};
    for (int r = t->recordCount() - 1; r >= 0; --r)
        if (t->integer(r, u"cis"_s) == a.number) {
            if (t->text(r, u"kontrola"_s) != a.hash)
                return {u"%1: záznam histórie č. %2 sa nezhoduje s kotvou histórie (súbor %3): história bola nahradená inou"_s
                            .arg(name).arg(a.number).arg(file)};
            return {};
        }
    return {u"%1: chýba záznam histórie č. %2, ktorý uvádza kotva histórie"_s.arg(name).arg(a.number)};
}

} // namespace

QString tableIdentity(const dbf::Table &t, const std::vector<int> *order)
{
    if (sodium_init() < 0)
        throw dbf::Error(u"Knižnicu libsodium sa nepodarilo pripraviť."_s);
    // The bytes of every field but memo pointers (a memo's block is given only when it is written).
    std::vector<std::pair<int, int>> spans;
    int start = 0;
    for (const dbf::FieldDef &f : t.fields()) {
        if (f.type == dbf::FieldType::Memo) {
            spans.emplace_back(start, f.offset - start);
            start = f.offset + f.length;
        }
    }
    spans.emplace_back(start, t.recordLength() - start);
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, 32);
    auto add = [&](int rec) {
        const char *p = t.recordData(rec);
        for (const auto &[at, n] : spans)
            crypto_generichash_update(&st, reinterpret_cast<const unsigned char *>(p + at), quint64(n));
    };
    int count = 0;
    if (order) {
        for (int r : *order)
            if (!t.isDeleted(r)) {
                add(r);
                ++count;
            }
    } else {
        count = t.recordCount();
        for (int r = 0; r < count; ++r)
            add(r);
    }
    const QByteArray n = QByteArray::number(count);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char *>(n.constData()), quint64(n.size()));
    unsigned char out[32];
    crypto_generichash_final(&st, out, sizeof out);
    return hexOf(out, sizeof out);
}

QString fieldsText(const dbf::Table &t, int rec, const QStringList &only)
{
    QStringList parts;
    for (int fi = 0; fi < t.fieldCount(); ++fi) {
        const dbf::FieldDef &f = t.field(fi);
        if (f.isSystem() || (!only.isEmpty() && !only.contains(f.name, Qt::CaseInsensitive)))
            continue;
        const QString v = valueText(t, rec, fi);
        if (!v.isEmpty() || !only.isEmpty())
            parts.append(f.name.toLower() + u": "_s + v);
    }
    return parts.join(u"; "_s);
}

QList<ChangeEntry> pendingChanges(const dbf::Table &t, const QString &action, const QString &newAction, const QString &lineField)
{
    QList<ChangeEntry> out;
    if (!t.hasPendingEdits())
        return out;
    auto stored = dbf::Table::open(t.path(), dbf::Table::Mode::ReadOnly);
    const QString name = QFileInfo(t.path()).completeBaseName().toLower();
    const bool hasLine = !lineField.isEmpty() && t.hasField(lineField);
    for (int r = 0; r < t.recordCount(); ++r) {
        if (!t.hasPending(r))
            continue;
        ChangeEntry e;
        e.table = name;
        e.record = r + 1;
        e.line = hasLine ? t.integer(r, lineField) : 0;
        if (r >= stored->recordCount()) {
            e.action = newAction;
            e.after = fieldsText(t, r);
        } else {
            QStringList changed;
            for (int fi = 0; fi < t.fieldCount(); ++fi) {
                const dbf::FieldDef &f = t.field(fi);
                const int sf = stored->fieldIndex(f.name);
                if (f.isSystem() || sf < 0)
                    continue;
                if (valueText(t, r, fi) != valueText(*stored, r, sf))
                    changed.append(f.name);
            }
            if (changed.isEmpty())
                continue;
            e.action = action;
            e.before = fieldsText(*stored, r, changed);
            e.after = fieldsText(t, r, changed);
        }
        out.append(e);
    }
    return out;
}

QList<ChangeEntry> tableChanges(const dbf::Table &before, const dbf::Table &after, const QString &action,
                                const QString &newAction, const QString &lineField, const QString &keyField)
{
    QList<ChangeEntry> out;
    const QString name = QFileInfo(before.path()).completeBaseName().toLower();
    const QString identity = tableIdentity(after);
    // Each field of `after` and where `before` has it; the same layout lets equal records be
    // passed over by their bytes.
    std::vector<std::pair<int, int>> fields;
    bool sameLayout = before.recordLength() == after.recordLength() && before.fieldCount() == after.fieldCount();
    for (int fi = 0; fi < after.fieldCount(); ++fi) {
        const dbf::FieldDef &f = after.field(fi);
        const int bi = before.fieldIndex(f.name);
        sameLayout = sameLayout && bi == fi && before.field(bi).offset == f.offset && before.field(bi).length == f.length
                     && before.field(bi).type == f.type;
        if (!f.isSystem())
            fields.emplace_back(fi, bi);
    }
    const bool hasLine = !lineField.isEmpty() && after.hasField(lineField);
    const bool hasKey = !keyField.isEmpty() && after.hasField(keyField);
    const size_t length = size_t(after.recordLength());
    for (int r = 0; r < after.recordCount(); ++r) {
        if (after.isDeleted(r))
            continue;
        const bool added = r >= before.recordCount();
        if (!added && sameLayout && std::memcmp(before.recordData(r), after.recordData(r), length) == 0)
            continue;
        ChangeEntry e;
        e.table = name;
        e.record = r + 1;
        e.line = hasLine ? after.integer(r, lineField) : 0;
        e.identity = identity;
        if (added) {
            e.action = newAction;
            e.after = fieldsText(after, r);
        } else {
            QStringList changed, was, now;
            const char *pa = after.recordData(r), *pb = before.recordData(r);
            for (const auto &[fi, bi] : fields) {
                const dbf::FieldDef &f = after.field(fi);
                if (sameLayout && f.type != dbf::FieldType::Memo && std::memcmp(pa + f.offset, pb + f.offset, size_t(f.length)) == 0)
                    continue;
                const QString a = valueText(after, r, fi), b = bi >= 0 ? valueText(before, r, bi) : QString();
                if (a == b)
                    continue;
                const QString field = after.field(fi).name.toLower();
                changed.append(field);
                was.append(field + u": "_s + b);
                now.append(field + u": "_s + a);
            }
            if (changed.isEmpty())
                continue;
            if (hasKey && !changed.contains(keyField, Qt::CaseInsensitive)) {
                const QString key = keyField.toLower() + u": "_s + after.text(r, keyField).trimmed();
                was.prepend(key);
                now.prepend(key);
            }
            e.action = action;
            e.before = was.join(u"; "_s);
            e.after = now.join(u"; "_s);
        }
        out.append(e);
    }
    return out;
}

ChangeHistory::ChangeHistory(const ProgramFolder &folder, int year, QByteArray key)
    : m_folder(folder), m_year(year), m_key(std::move(key)), m_path(pathFor(folder, year))
{
}

QString ChangeHistory::pathFor(const ProgramFolder &folder, int year)
{
    return folder.dataDir() + u"/hist"_s + QString::number(year) + u".dbf"_s;
}

QString ChangeHistory::chainHash(const QByteArray &key, const QString &previous, const StoredChange &c, const QString &identity)
{
    if (sodium_init() < 0)
        throw dbf::Error(u"Knižnicu libsodium sa nepodarilo pripraviť."_s);
    const QStringList parts = {previous, QString::number(c.number), QString(c.state), c.author.who,
                               c.author.date.toString(Qt::ISODate), c.author.time, c.entry.action, c.entry.table,
                               QString::number(c.entry.line), QString::number(c.entry.record), c.entry.before,
                               c.entry.after, identity};
    const QByteArray bytes = parts.join(QChar(0x1f)).toUtf8();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return hexOf(out, sizeof out);
}

void ChangeHistory::appendPending(const QList<ChangeEntry> &entries, const ChangeAuthor &author, const QString &identity)
{
    if (entries.isEmpty())
        return;
    settle();
    // The anchor comes before the first entry: a history with settled entries and no anchor
    // then tells that the anchor was removed.
    const bool anchorMissing = !QFileInfo::exists(anchorPathFor(m_folder, m_year));
    if (anchorMissing && !QFileInfo::exists(m_path))
        writeAnchor(anchorContent(m_key, m_year, 0, {}));
    if (!QFileInfo::exists(m_path))
        dbf::Table::create(m_path, historyFields());
    auto t = dbf::Table::open(m_path);
    if (anchorMissing && lastSettled(*t).first == 0)
        writeAnchor(anchorContent(m_key, m_year, 0, {}));
    const HistoryFields f(*t);
    const int n = t->recordCount();
    QString previous = n > 0 ? t->text(n - 1, f.kontrola) : QString();
    int number = n > 0 ? int(t->integer(n - 1, f.cis)) : 0;
    for (const ChangeEntry &e : entries) {
        StoredChange c;
        c.number = ++number;
        c.state = u'N';
        c.author = author;
        c.author.who = author.who.left(30);
        c.entry = e;
        c.entry.action = e.action.left(30);
        c.entry.table = e.table.left(12);
        const QString &ident = e.identity.isEmpty() ? identity : e.identity;
        const int rec = t->appendBlank();
        t->setInteger(rec, u"cis"_s, c.number);
        t->setText(rec, f.stav, u"N"_s);
        t->setText(rec, f.kto, c.author.who);
        t->setDate(rec, u"datum"_s, c.author.date);
        t->setText(rec, f.cas, c.author.time);
        t->setText(rec, f.akcia, c.entry.action);
        t->setText(rec, f.tabulka, c.entry.table);
        t->setInteger(rec, u"riadok"_s, c.entry.line);
        t->setInteger(rec, u"zaznam"_s, c.entry.record);
        t->setText(rec, f.pred, c.entry.before);
        t->setText(rec, f.po, c.entry.after);
        t->setText(rec, f.ident, ident);
        previous = chainHash(m_key, previous, c, ident);
        t->setText(rec, f.kontrola, previous);
    }
    t->commitAll();
}

void ChangeHistory::mark(const std::function<QChar(const dbf::Table &, int rec)> &stateOf)
{
    if (!QFileInfo::exists(m_path))
        return;
    auto t = dbf::Table::open(m_path);
    const HistoryFields f(*t);
    int first = t->recordCount();
    while (first > 0 && t->text(first - 1, f.stav) == u"N"_s)
        --first;
    if (first == t->recordCount())
        return;
    const bool anchored = anchorHolds(*t);
    // The pending entries are the last ones: their hashes are made again from the last settled one.
    QString previous = first > 0 ? t->text(first - 1, f.kontrola) : QString();
    for (int r = first; r < t->recordCount(); ++r) {
        StoredChange c = readChange(*t, f, r);
        c.state = stateOf(*t, r);
        const QString identity = t->text(r, f.ident);
        t->setText(r, f.stav, QString(c.state));
        previous = chainHash(m_key, previous, c, identity);
        t->setText(r, f.kontrola, previous);
    }
    t->commitAll();
    // While the table is still held: no other process can settle entries in between. An anchor
    // that cannot be written stays behind, which is no fault; the next settling moves it on.
    if (anchored)
        try {
            writeAnchor(anchorContent(m_key, m_year, int(t->integer(t->recordCount() - 1, u"cis"_s)), previous));
        } catch (const dbf::Error &) {
        }
}

bool ChangeHistory::anchorHolds(const dbf::Table &t) const
{
    return anchorProblems(QString(), &t, anchorPathFor(m_folder, m_year), m_key, m_year).isEmpty()
           && readAnchor(anchorPathFor(m_folder, m_year), m_key, m_year).state == AnchorState::Good;
}

void ChangeHistory::writeAnchor(const QByteArray &content) const
{
    const QString failure = writeFileAtomically(anchorPathFor(m_folder, m_year), content);
    if (!failure.isEmpty())
        throw dbf::Error(failure);
}

QString ChangeHistory::anchorPathFor(const ProgramFolder &folder, int year)
{
    return folder.path(u"hist"_s + QString::number(year) + u".kotva"_s);
}

QList<int> ChangeHistory::anchoredYears(const ProgramFolder &folder)
{
    QList<int> years;
    for (const QString &f : QDir(folder.root()).entryList(QDir::Files))
        if (f.endsWith(u".kotva"_s, Qt::CaseInsensitive))
            if (const int y = yearOfHistory(f); y > 0)
                years.append(y);
    return years;
}

QByteArray ChangeHistory::anchorOf(const QString &path, int year, const QByteArray &key)
{
    QPair<int, QString> last{0, QString()};
    if (QFileInfo::exists(path)) {
        auto t = dbf::Table::open(path, dbf::Table::Mode::ReadOnly);
        last = lastSettled(*t);
    }
    return anchorContent(key, year, last.first, last.second);
}

void ChangeHistory::confirm()
{
    mark([](const dbf::Table &, int) { return QChar(u'A'); });
}

void ChangeHistory::settle()
{
    if (!QFileInfo::exists(m_path))
        return;
    QHash<QString, QString> identities;
    auto identityOf = [&](const QString &table) {
        auto it = identities.find(table);
        if (it != identities.end())
            return *it;
        QString path;
        if (table == QFileInfo(ProgramFolder::journalFileName(m_year)).completeBaseName().toLower())
            path = m_folder.journalPath(m_year);
        else if (table == QFileInfo(ProgramFolder::registersFileName(m_year)).completeBaseName().toLower())
            path = m_folder.registersPath(m_year);
        else if (table == QFileInfo(ProgramFolder::codesFileName(m_year)).completeBaseName().toLower())
            path = m_folder.codesPath(m_year);
        else
            path = m_folder.path(u"DBF/"_s + table + u".dbf"_s);
        QString id;
        if (QFileInfo::exists(path)) {
            auto t = dbf::Table::open(path, dbf::Table::Mode::ReadOnly);
            id = tableIdentity(*t);
        }
        identities.insert(table, id);
        return id;
    };
    mark([&](const dbf::Table &h, int r) {
        const QString ident = h.text(r, u"ident"_s);
        return identityOf(h.text(r, u"tabulka"_s)) == ident ? QChar(u'A') : QChar(u'X');
    });
}

void ChangeHistory::record(const QList<ChangeEntry> &entries, const ChangeAuthor &author, const QString &identity,
                           const std::function<void()> &commit)
{
    if (entries.isEmpty()) {
        commit();
        return;
    }
    appendPending(entries, author, identity);
    try {
        commit();
    } catch (...) {
        try {
            settle();
        } catch (const dbf::Error &) {
            // The next opening of the year settles them.
        }
        throw;
    }
    confirm();
}

QList<StoredChange> ChangeHistory::entries(const QDate &from, const QDate &to, std::optional<qint64> line) const
{
    QList<StoredChange> out;
    if (!QFileInfo::exists(m_path))
        return out;
    auto t = dbf::Table::open(m_path, dbf::Table::Mode::ReadOnly);
    for (int r = 0; r < t->recordCount(); ++r) {
        if (t->isDeleted(r))
            continue;
        StoredChange c = readChange(*t, r);
        if (from.isValid() && c.author.date < from)
            continue;
        if (to.isValid() && c.author.date > to)
            continue;
        if (line && !c.entry.table.startsWith(u"omra"_s))
            continue;
        out.append(c);
    }
    if (!line)
        return out;
    // A line keeps its history through renumberings: from the newest entry back, a done
    // renumbering of the line hands on to the number the line had before it.
    QList<StoredChange> own;
    qint64 number = *line;
    static const QRegularExpression before(u"(?:^|; )por_c: (\\d+)"_s);
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        const StoredChange &c = out[i];
        if (c.entry.line != number)
            continue;
        own.prepend(c);
        if (c.state == u'A' && c.entry.action == u"prečíslovanie"_s)
            if (const QRegularExpressionMatch m = before.match(c.entry.before); m.hasMatch())
                number = m.captured(1).toLongLong();
    }
    return own;
}

QStringList ChangeHistory::verifyFile(const QString &path, const QByteArray &key, const QString &anchorPath)
{
    QStringList out;
    const QString name = QFileInfo(path).fileName();
    const int year = yearOfHistory(path);
    if (!QFileInfo::exists(path))
        return anchorPath.isEmpty() ? out : anchorProblems(name, nullptr, anchorPath, key, year);
    auto t = dbf::Table::open(path, dbf::Table::Mode::ReadOnly);
    QString previous;
    int expected = 1;
    for (int r = 0; r < t->recordCount(); ++r) {
        const StoredChange c = readChange(*t, r);
        if (t->isDeleted(r))
            out.append(u"%1: záznam histórie č. %2 je označený na vymazanie"_s.arg(name).arg(c.number));
        if (c.number != expected)
            out.append(c.number > expected
                           ? u"%1: chýba záznam histórie č. %2 (nasleduje č. %3)"_s.arg(name).arg(expected).arg(c.number)
                           : u"%1: záznam histórie č. %2 je mimo poradia (za č. %3)"_s.arg(name).arg(c.number).arg(expected - 1));
        const QString stored = t->text(r, u"kontrola"_s);
        if (chainHash(key, previous, c, t->text(r, u"ident"_s)) != stored)
            out.append(u"%1: záznam histórie č. %2 bol zmenený mimo programu alebo chýba záznam pred ním "
                       u"(kontrolný súčet nesedí)"_s.arg(name).arg(c.number));
        previous = stored;
        expected = c.number + 1;
    }
    if (!anchorPath.isEmpty())
        out += anchorProblems(name, t.get(), anchorPath, key, year);
    return out;
}

} // namespace omra::store
