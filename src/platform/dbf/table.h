// A .dbf record table: fields, records in physical order with deletion marks, per-record
// pending edits committed or reverted as a whole, memo files, and safe whole-table rewrites.
#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace omra::dbf {

// Every failure of the table engine: a file that cannot be opened, read or written, a damaged
// file, a value that does not fit its field, a field that does not exist. The message is
// Slovak and names the file.
class Error : public std::runtime_error
{
public:
    // InUse: the table is held open by another program (the file is sound as far as we know).
    enum class Kind { Failure, InUse };
    explicit Error(const QString &message, Kind kind = Kind::Failure)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind) {}
    const QString &message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

enum class FieldType : char {
    Char = 'C', Numeric = 'N', Float = 'F', Date = 'D', Logical = 'L', Memo = 'M',
    Integer = 'I', Double = 'B', Currency = 'Y', DateTime = 'T', General = 'G', Picture = 'P',
    Varchar = 'V', Varbinary = 'Q', Blob = 'W'
};

struct FieldDef
{
    QString name;                    // lower-case in this program; looked up case-insensitively
    FieldType type = FieldType::Char;
    int length = 1;
    int decimals = 0;
    int offset = 0;                  // within the record, the deletion byte being offset 0
    uint8_t flags = 0;               // 0x01 system field (_NullFlags), 0x02 nullable, 0x04 binary

    static FieldDef text(const QString &n, int len) { return {n, FieldType::Char, len, 0}; }
    static FieldDef number(const QString &n, int len, int dec = 0) { return {n, FieldType::Numeric, len, dec}; }
    static FieldDef date(const QString &n) { return {n, FieldType::Date, 8, 0}; }
    static FieldDef logical(const QString &n) { return {n, FieldType::Logical, 1, 0}; }
    static FieldDef memo(const QString &n) { return {n, FieldType::Memo, 10, 0}; }
    bool isSystem() const { return flags & 0x01; }
};

// An exact decimal number as stored in an N or F field: value = units / 10^scale.
struct Decimal
{
    int64_t units = 0;
    int scale = 0;
    bool operator==(const Decimal &) const = default;
    QString toString() const;       // "12.50" style, with a decimal point
};

// The code page mark of the header (byte 29).
enum class CodePage : uint8_t { None = 0x00, Cp437 = 0x01, Cp850 = 0x02, Cp1252 = 0x03, Cp852 = 0x64, Kamenicky = 0x68, Cp1250 = 0xC8 };

struct CreateOptions
{
    CodePage codePage = CodePage::Cp1250;
    // 0x30 (later FoxPro layout with backlink) or 0x03 (dBASE III) for tables without memo;
    // tables with memo fields always get 0xF5 with an .fpt file.
    uint8_t versionWithoutMemo = 0x03;
};

// One field's change for Table::alter.
struct FieldChange
{
    enum Kind { Add, Drop, Rename, Retype } kind;
    QString name;        // the field changed (Drop, Rename, Retype)
    FieldDef def;        // the new definition (Add, Retype; Rename uses def.name)
    static FieldChange add(const FieldDef &d) { return {Add, d.name, d}; }
    static FieldChange drop(const QString &n) { return {Drop, n, {}}; }
    static FieldChange rename(const QString &n, const QString &to) { FieldDef d; d.name = to; return {Rename, n, d}; }
    static FieldChange retype(const QString &n, const FieldDef &d) { return {Retype, n, d}; }
};

class TableImpl;

namespace detail {

struct ScanField
{
    int offset = 0;
    int length = 0;
    bool number = false;      // N or F: read by parseCents
    bool twoDecimals = false; // N(w,2) with 11 <= w <= 16: blanks told inline, fixedCents first
};

// What the inline readers need: the committed records as stored. `count` is 0 while an edit
// is pending, which sends every read through the general path.
struct ScanView
{
    const char *records = nullptr;
    int recordLength = 0;
    int count = 0;
    const ScanField *fields = nullptr;
    int fieldCount = 0;
    std::vector<ScanField> fieldStore;
};

} // namespace detail

class Table
{
public:
    enum class Mode { Exclusive, ReadOnly };

    // Opens a table (and its memo file). Exclusive mode locks the file against every other open
    // (this or another process) and fails with a clear message when it is taken; a read-only
    // open by the process that holds the table is allowed (it sees the committed records). A
    // damaged file is opened as far as it is sound; problems() then lists what was wrong, and
    // the table is read-only. An update in place that a crash interrupted is completed first.
    static std::unique_ptr<Table> open(const QString &path, Mode mode = Mode::Exclusive);

    // Creates a new empty table; an existing file of that name is replaced atomically.
    static void create(const QString &path, const QList<FieldDef> &fields, const CreateOptions &opt = {});
    // Creates `dest` with the structure of `source` (empty), or as a copy with its undeleted records.
    static void createFrom(const QString &source, const QString &dest, bool withRecords);
    // Copies a table file and its memo file byte for byte, atomically replacing `dest`.
    static void copyFile(const QString &source, const QString &dest);
    // The memo file name that belongs to a table file (".fpt" or ".dbt" beside it), empty if none.
    static QString memoPathFor(const QString &tablePath);
    // The hidden file beside a table where an update of records in place keeps their new bytes
    // until the table itself is on disk; empty except while such an update is under way.
    static QString journalPathFor(const QString &tablePath);

    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    QString path() const;
    bool isReadOnly() const;
    // Damage found when opening, or later when another program cut the file short while it was
    // open (what is gone then reads as zero bytes); empty when sound. A damaged table is read-only.
    QStringList problems() const;
    // The message for the user about the damage: names the file and says what is wrong; empty
    // when the table is sound.
    QString damageMessage() const;
    // Called once with damageMessage() when damage is found after opening. It may be called from
    // within a read, so a listener that shows a window should show it later.
    void setDamageListener(std::function<void(const QString &message)> listener);
    // Oddities found when opening that lose nothing committed, such as the bytes of an append
    // that was interrupted before the header counted it; they do not make the table read-only.
    QStringList notes() const;
    // The bytes past the counted records that an append interrupted before the header counted
    // it leaves (at most one record's worth); 0 when there are none. The next append writes
    // over them.
    qint64 uncountedBytes() const;
    // Damage that only the caller can tell (a table of one record that counts none): it joins
    // problems() and the table becomes read-only.
    void markDamaged(const QString &problem);
    uint8_t version() const;
    CodePage codePage() const;

    const QList<FieldDef> &fields() const;
    int fieldCount() const;
    int fieldIndex(const QString &name) const;   // -1 when missing (case-insensitive)
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    const FieldDef &field(int index) const;

    // Records in physical order, deleted ones included; a pending appended record counts.
    int recordCount() const;
    bool isDeleted(int rec) const;
    void prefetch(int rec, int field) const;

    // Reading (a pending edit is seen). Text has its trailing blanks removed.
    QString text(int rec, const QString &field) const;
    Money money(int rec, const QString &field) const;      // N/F with up to 2 decimals, exact
    int64_t integer(int rec, const QString &field) const;  // N/F/I with the fraction cut off
    Decimal decimal(int rec, const QString &field) const;
    QDate date(int rec, const QString &field) const;        // null for the empty date
    bool logical(int rec, const QString &field) const;      // false when unset
    bool isBlank(int rec, const QString &field) const;      // all blanks in the record
    // A later-FoxPro nullable field whose bit in _NullFlags is set (it then reads as blank).
    bool isNull(int rec, int field) const;
    QByteArray raw(int rec, int fieldIndex) const;           // the bytes of the field as stored
    // The bytes of a whole record as stored (the deletion byte first), recordLength() of them;
    // valid until the table changes.
    const char *recordData(int rec) const;
    int recordLength() const;

    // The same by field index, for loops over many records (no name lookup).
    QString text(int rec, int field) const;
    Money money(int rec, int field) const;
    int64_t integer(int rec, int field) const;
    Decimal decimal(int rec, int field) const;
    QDate date(int rec, int field) const;
    bool logical(int rec, int field) const;
    // A field index that must exist; an Error naming the table when it does not.
    int requireField(const QString &name) const;

    // Writing: each setter changes the pending edit of the record (starting one if needed).
    // A value that does not fit the field is an Error and changes nothing.
    void setText(int rec, const QString &field, const QString &value);
    void setMoney(int rec, const QString &field, Money value);
    void setInteger(int rec, const QString &field, int64_t value);
    void setDecimal(int rec, const QString &field, Decimal value);
    void setDate(int rec, const QString &field, const QDate &value);
    void setLogical(int rec, const QString &field, bool value);
    void setBlank(int rec, const QString &field);
    void setMoney(int rec, int field, Money value);
    void setText(int rec, int field, const QString &value);

    // Appends a blank record as a pending edit and returns its number.
    int appendBlank();
    // Copies every field of record `from` of `source` whose name exists here into the pending
    // edit of `rec` (values converted by type, as the alter rules do).
    void copyFields(int rec, const Table &source, int from);

    bool hasPending(int rec) const;
    bool hasPendingEdits() const;
    // Writes the pending record (memo blocks first, then the record, then the header count) and
    // flushes it to disk before returning.
    void commit(int rec);
    void commitAll();
    // Forgets the pending edit; a pending appended record disappears.
    void revert(int rec);
    void revertAll();

    // Deletion marks are written (and flushed) at once.
    void markDeleted(int rec, bool deleted = true);

    // Whole-table rewrites: a complete new file replaces the old one atomically. Pending edits
    // are committed first.
    void pack();                                   // drop deleted records
    void zap();                                    // drop every record
    // New physical order: order[i] = old record. Every live record must appear exactly once;
    // deleted records left out are dropped as by pack().
    void reorder(const std::vector<int> &order);
    void alter(const QList<FieldChange> &changes);

    // Physical record numbers of live records in a stable order of `less` (for sorting).
    std::vector<int> sortedRecords(const std::function<bool(int, int)> &less, bool includeDeleted = false) const;

private:
    explicit Table(std::unique_ptr<TableImpl> impl);
    Money moneyStored(int rec, int field) const;
    Money moneySlow(int rec, int field) const;
    bool isDeletedSlow(int rec) const;
    const char *recordDataSlow(int rec) const;
    std::unique_ptr<TableImpl> d;
    detail::ScanView m_view;   // kept by d
    friend class TableImpl;
};

// Asks for the bytes of a field of a record to be fetched into the cache ahead of its reading: a
// pass over a long table that reads a few fields of each record waits for memory otherwise.
[[gnu::always_inline]] inline void Table::prefetch(int rec, int fi) const
{
    const detail::ScanView &v = m_view;
    if (unsigned(rec) < unsigned(v.count) && unsigned(fi) < unsigned(v.fieldCount))
        __builtin_prefetch(v.records + qint64(rec) * v.recordLength + v.fields[fi].offset);
}

[[gnu::always_inline]] inline const char *Table::recordData(int rec) const
{
    const detail::ScanView &v = m_view;
    if (unsigned(rec) < unsigned(v.count))
        return v.records + qint64(rec) * v.recordLength;
    return recordDataSlow(rec);
}

[[gnu::always_inline]] inline bool Table::isDeleted(int rec) const
{
    const detail::ScanView &v = m_view;
    if (unsigned(rec) < unsigned(v.count))
        return v.records[qint64(rec) * v.recordLength] == '*';
    return isDeletedSlow(rec);
}

[[gnu::always_inline]] inline Money Table::money(int rec, int fi) const
{
    const detail::ScanView &v = m_view;
    if (unsigned(rec) < unsigned(v.count) && unsigned(fi) < unsigned(v.fieldCount)) {
        // Most money fields of a journal line are blank: two overlapping words tell.
        const detail::ScanField &f = v.fields[fi];
        if (f.twoDecimals) {
            constexpr uint64_t blanks = 0x2020202020202020ULL;
            const char *p = v.records + qint64(rec) * v.recordLength + f.offset;
            uint64_t head, tail;
            __builtin_memcpy(&head, p, 8);
            __builtin_memcpy(&tail, p + f.length - 8, 8);
            if (head == blanks && tail == blanks)
                return Money();
        }
    }
    return moneyStored(rec, fi);
}

// The texts of a short field (a code of up to eight characters) over many records of a table,
// decoded once for each value stored: a pass over a long journal meets a few hundred codes, and
// decoding the field at every line costs more than the rest of the line. Each distinct text gets
// a number, 0, 1, 2 ... in the order the records first show it. The table must not change while
// this is used.
class FieldTexts
{
public:
    FieldTexts(const Table &table, int field);
    // The number of the value that record `rec` holds.
    int idOf(int rec)
    {
        if (!m_raw)
            return slowIdOf(rec);
        uint64_t key = 0;
        __builtin_memcpy(&key, m_table.recordData(rec) + m_offset, size_t(m_length));
        // An open-addressed table of the stored values seen: most lookups end at the first slot.
        for (size_t i = slotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot &slot = m_slots[i];
            if (slot.id < 0)
                return idOfKey(rec, key);
            if (slot.key == key)
                return slot.id;
        }
    }
    const QString &text(int id) const { return m_texts[size_t(id)]; }
    int count() const { return int(m_texts.size()); }

private:
    struct Slot
    {
        uint64_t key = 0;
        int id = -1;   // -1: empty
    };
    size_t slotOf(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ULL) >> m_shift); }
    int idOfKey(int rec, uint64_t key);
    int slowIdOf(int rec);
    const Table &m_table;
    int m_field, m_offset = 0, m_length = 0;
    bool m_raw = false;   // told by the stored bytes (a short text field of a table without null flags)
    std::vector<Slot> m_slots;
    int m_shift = 0;
    size_t m_used = 0;
    QHash<QString, int> m_byText;
    std::vector<QString> m_texts;
};

// While one lives on this thread, the temporary files that ended processes left beside tables
// (removed when a table is opened for exclusive use) are looked for once per folder, not at every
// table: a year's opening opens a dozen tables of one folder. A file such a process leaves after
// the folder was looked at is removed at a later opening.
class LeftoverSweep
{
public:
    LeftoverSweep();
    ~LeftoverSweep();
    LeftoverSweep(const LeftoverSweep &) = delete;
    LeftoverSweep &operator=(const LeftoverSweep &) = delete;

private:
    bool m_outer = false;
};

// Text comparison of the program: equal when equal after trailing blanks are removed.
bool textEquals(const QString &a, const QString &b);
QString trimRight(const QString &s);
// The first control character of a typed text (TAB, ESC, ...; line breaks too unless
// `lineBreaks`), named as the user can read it ("TAB", "U+0001"); empty when there is none.
// Such characters are never stored from an entry field: they would reach every printout.
QString controlCharacterIn(const QString &text, bool lineBreaks = false);

// An in-memory index of a table on a key built from its fields. Keys compare ordinally
// (by code point), trailing blanks ignored. Rebuild it after the table changes.
class Index
{
public:
    using KeyFn = std::function<QString(const Table &, int rec)>;

    Index() = default;
    // Builds the index over live records (optionally only those `filter` accepts).
    Index(const Table &table, KeyFn key, std::function<bool(const Table &, int)> filter = {});
    // Key on one field: texts (and logicals as T/F) as read, trailing blanks ignored; numbers
    // by numberKey(); dates as yyyymmdd.
    static Index onField(const Table &table, const QString &field);
    // The key of a number in an index on a numeric field: its text order is the numeric order,
    // negative numbers included (a fixed scale of 4 decimals).
    static QString numberKey(const Decimal &value);

    int size() const { return int(m_entries.size()); }
    int recordAt(int pos) const { return m_entries[size_t(pos)].rec; }
    const QString &keyAt(int pos) const { return m_entries[size_t(pos)].key; }

    // The position of the first entry whose key equals `key` (trailing blanks ignored), or, when
    // none does, of the first greater key (size() when none is greater). `found` tells which.
    int seek(const QString &key, bool *found = nullptr) const;
    // The record whose key equals `key`, or -1.
    int find(const QString &key) const;

private:
    struct Entry { QString key; int rec; };
    std::vector<Entry> m_entries;
};

} // namespace omra::dbf
