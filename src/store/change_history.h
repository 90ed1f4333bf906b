// The history of the year's changes: every correction, deletion, insertion, sort and
// renumbering of committed journal lines and every change of registers and codes, one entry per
// changed line, in the table "DBF/histYYYY.dbf" beside the year's tables (so every backup of DBF
// holds it).
//
// A change and its entries reach the disk as one unit this way: the entries are appended first,
// durably, marked pending and carrying the identity of the state the changed table will have
// (a hash of its records); then the table is committed; then the entries are marked done. An
// interruption in between leaves pending entries, which the next opening of the year (and the
// next change) settles against the table as it is: an entry whose table has the state it names
// is marked done, any other is marked void. So the history never claims a change that did not
// happen and never misses one that did.
//
// Every entry carries a keyed hash (BLAKE2b, keyed with the installation key) of its own values
// and of the hash of the entry before it: an entry removed or changed outside the program breaks
// the chain at that entry, and verify() names it.
//
// Entries cut off the end leave a whole chain, so the last settled entry is also anchored
// outside DBF: "histYYYY.kotva" in the program folder, beside the installation key, holds the
// year, the number of the last settled entry and its chain hash, keyed the same way. It is
// rewritten after every change of the history that settles entries, while the history table is
// still held. A power cut between the two leaves the anchor behind by the last change's
// entries, which is no fault: only a history shorter than its anchor, or whose anchored entry is
// another, is. The anchor is made (naming no entry) before the first entry is written, so a
// history with settled entries and no anchor has lost it outside the program; the program then
// does not make a new one (that would hide what was cut off), and verify() keeps naming it.
#pragma once

#include "platform/dbf/table.h"
#include "store/program_folder.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace omra::store {

// One changed line, as the code that changes it describes it.
struct ChangeEntry
{
    QString action;    // "oprava", "nový riadok", "vymazanie", "vloženie", "zoradenie", "prečíslovanie", ...
    QString table;     // the changed table's file name without ".dbf" ("omra2026", "ucpok2026")
    qint64 line = 0;   // the journal line number (por_c), 0 for a register or a code
    int record = 0;    // the record number, from 1
    QString before;    // the changed fields before ("suma: 100.00; popis: Zbierka"), empty for a new line
    QString after;     // the same after, empty for a deleted line
    QString identity;  // when set, the state its own table will have (a change of several tables)
};

// Who and when.
struct ChangeAuthor
{
    QString who;       // the logged-in name, "(-)" when nobody logged in
    QDate date;
    QString time;      // "HH:MM:SS"
};

// An entry as stored.
struct StoredChange
{
    int number = 0;    // its number in the history, from 1
    QChar state;       // 'N' pending, 'A' done, 'X' void
    ChangeAuthor author;
    ChangeEntry entry;
};

// A table's state identity: a hash of its records (deletion marks and values, memo fields
// left out) as they are read now, pending edits included; with `order`, of the live records in
// that order (the table a reorder() to it will leave).
QString tableIdentity(const dbf::Table &t, const std::vector<int> *order = nullptr);

// The compact text of fields of record `rec` ("name: value; ..."), the fields in `only` or
// every field with a value.
QString fieldsText(const dbf::Table &t, int rec, const QStringList &only = {});

// The changes of the pending edits of `t` against its committed records (read from its file):
// a changed record as `action` with the changed fields before and after, a new record as
// `newAction` with its filled fields. `lineField` names the field of the line number.
QList<ChangeEntry> pendingChanges(const dbf::Table &t, const QString &action, const QString &newAction,
                                  const QString &lineField = QStringLiteral("por_c"));

// The changes from `before` to `after`, the same table as it was and as it is rewritten (a
// staged copy): a record whose values differ as `action` with the differing fields, a record
// only `after` has as `newAction` with its filled fields; each entry names `before`'s table and
// carries `after`'s identity. `keyField`, when set, is named first in a change that leaves it.
QList<ChangeEntry> tableChanges(const dbf::Table &before, const dbf::Table &after, const QString &action,
                                const QString &newAction, const QString &lineField = QStringLiteral("por_c"),
                                const QString &keyField = {});

class ChangeHistory
{
public:
    // `key`: the installation key the chain is keyed with.
    ChangeHistory(const ProgramFolder &folder, int year, QByteArray key);

    QString path() const { return m_path; }
    static QString pathFor(const ProgramFolder &folder, int year);

    // Appends `entries` as pending with `identity`, the state their table will have; settles
    // older pending entries first. Nothing is written for no entries.
    void appendPending(const QList<ChangeEntry> &entries, const ChangeAuthor &author, const QString &identity);
    // Marks the pending entries done (their change was committed).
    void confirm();
    // Settles the pending entries against the tables as their files hold them now.
    void settle();

    // Appends the entries, runs `commit` (the change) and confirms them; when `commit` throws,
    // the entries are settled against what reached the file and the error goes on.
    void record(const QList<ChangeEntry> &entries, const ChangeAuthor &author, const QString &identity,
                const std::function<void()> &commit);

    // The entries, in order; with `from`/`to`, of those days; with `line`, of that journal line,
    // followed back through its renumberings (the entries under the numbers it had before).
    QList<StoredChange> entries(const QDate &from = {}, const QDate &to = {}, std::optional<qint64> line = {}) const;

    // Problems of the chain, each naming the table and the entry; empty when it is whole (or
    // there is no history yet).
    // The anchor is checked too, and a history table that is missing while its anchor names
    // entries is named.
    QStringList verify() const { return verifyFile(m_path, m_key, anchorPathFor(m_folder, m_year)); }
    // The same of the history table at `path`; with `anchorPath`, against that anchor.
    static QStringList verifyFile(const QString &path, const QByteArray &key, const QString &anchorPath = {});

    // The anchor of `year`'s history in the program folder.
    static QString anchorPathFor(const ProgramFolder &folder, int year);
    // The years of the anchors in the program folder.
    static QList<int> anchoredYears(const ProgramFolder &folder);
    // The content of the anchor of the history table at `path` (of `year`) as it is now: its
    // last settled entry, or no entry.
    static QByteArray anchorOf(const QString &path, int year, const QByteArray &key);

private:
    void mark(const std::function<QChar(const dbf::Table &, int rec)> &stateOf);
    // Whether the anchor is there and names an entry of `t` as it is: only then is it moved on.
    bool anchorHolds(const dbf::Table &t) const;
    void writeAnchor(const QByteArray &content) const;
    static QString chainHash(const QByteArray &key, const QString &previous, const StoredChange &c, const QString &identity);

    ProgramFolder m_folder;
    int m_year;
    QByteArray m_key;
    QString m_path;
};

} // namespace omra::store
