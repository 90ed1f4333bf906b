// The inside of a Table: the parsed header, the committed records held in memory, the pending
// edits, and the memo file. Only the engine's own sources include this.
#pragma once

#include "platform/dbf/codec.h"
#include "platform/dbf/table.h"

#include <QHash>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>

struct stat;

namespace omra::dbf {

enum class MemoKind { None, Fpt, Dbt };

// What a table file holds once parsed: used to open a table and to check one.
struct ParsedHeader
{
    uint8_t version = 0;
    int headerLength = 0;
    int recordLength = 0;
    uint32_t declaredCount = 0;
    int usableCount = 0;           // records actually present in the file
    uint8_t codePageMark = 0;
    QList<FieldDef> fields;
    QStringList problems;          // damage; the table is then opened read-only
    QStringList notes;             // oddities that lose nothing (an interrupted append)
    qint64 uncounted = 0;          // bytes of at most one record past the count
};

// Parses a header and field list from the beginning of a file (at least its header), given
// the file's size and last byte. Never throws: what is unsound goes into problems.
ParsedHeader parseHeader(const QByteArray &bytes, qint64 fileSize, const QString &displayName, char lastByte);

bool versionHasBacklink(uint8_t version);     // the later FoxPro layout (0x30, 0x31, 0x32)
bool versionUsesDbt(uint8_t version);         // dBASE memo files (.dbt)
// The memo file beside a table, the kind its version expects looked for first.
QString memoPathForVersion(const QString &tablePath, uint8_t version);
// Puts finished temporary files in place of a table and its memo file, so that a crash leaves
// the old pair or the new one (an interrupted swap is completed at the next open).
void installTableFiles(const QString &tmpTable, const QString &tmpMemo, const QString &table, const QString &memo);
void finishInterruptedInstall(const QString &table);
// Removes the temporary files of rewrites and copies of this table whose process has died.
void removeLeftovers(const QString &table);
// A temporary name beside `path` that this process owns ("." + name + "." + what + pid).
QString tempNameFor(const QString &path, const QString &what);
// Writes a new file completely and flushes it; returns its open descriptor or throws.
int writeNewFile(const QString &path, const QByteArray &bytes);
// A new file written through a large buffer: a few big writes however many small pieces are
// added. On any failure the file is removed and an Error naming `path` is thrown.
class NewFile
{
public:
    explicit NewFile(const QString &path);
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;
    // Room for `n` bytes at the end of the file, to be filled by the caller.
    char *grow(qint64 n);
    void append(const char *bytes, qint64 n) { std::memcpy(grow(n), bytes, size_t(n)); }
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }
    // Writes what is buffered, flushes the file to disk and hands over its open descriptor.
    int finish();

private:
    void flushBuffer();
    [[noreturn]] void failWith(const QString &what);
    QString m_path;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_used = 0;
};
void renameOrThrow(const QString &from, const QString &to);
// Reads up to `size` bytes from `offset` (fewer at the end of the file).
QByteArray readAt(int fd, qint64 offset, qint64 size);
// Why a file could not be opened, in Slovak.
QString openError(int error);
// The name of a new memo file beside `table` with extension `ext`, in the case of the table's.
QString newMemoName(const QString &table, const QString &ext);

// The committed records of an open table: mapped from the file (private, so nothing written
// here reaches the file) when the system allows it, else read into memory; records committed
// after opening follow in memory of their own. Offsets count from the first record. Should
// another program cut the file short in spite of the lock, the pages lost read as zero bytes
// instead of ending the program, and pagesLost() tells the table so.
class RecordStore
{
public:
    RecordStore() = default;
    ~RecordStore() { clear(); }
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    void clear();
    // Maps `length` bytes of the file from `offset` (the header's length) on; false when the
    // file cannot be mapped or its pages cannot be read, and the caller reads it instead.
    bool map(int fd, qint64 offset, qint64 length);
    void assign(QByteArray bytes) { clear(); m_tail = std::move(bytes); }

    qint64 size() const { return m_mappedBytes + m_tail.size(); }
    const char *at(qint64 pos) const
    {
        return pos < m_mappedBytes ? m_base + pos : m_tail.constData() + (pos - m_mappedBytes);
    }
    // Overwrites bytes already held (the private mapping takes a copy of the pages touched).
    void write(qint64 pos, const char *bytes, qint64 length);
    void append(const QByteArray &bytes) { m_tail.append(bytes); }
    void truncate(qint64 size);
    // The leading part held in one piece, for the inline readers.
    const char *contiguous() const { return m_mappedBytes ? m_base : m_tail.constData(); }
    qint64 contiguousSize() const { return m_mappedBytes ? m_mappedBytes : m_tail.size(); }
    // Whether a page of the mapping was read after the file lost it.
    bool pagesLost() const { return m_lost && m_lost->load(std::memory_order_relaxed); }

private:
    void *m_map = nullptr;
    size_t m_mapLength = 0;
    int m_guard = -1;            // its slot among the guarded mappings
    const std::atomic<bool> *m_lost = nullptr;
    char *m_base = nullptr;
    qint64 m_mappedBytes = 0;
    QByteArray m_tail;
};

// The largest journal of updates in place that an opening reads back; commits that would need a
// larger one rewrite the table instead.
constexpr qint64 kJournalLimit = qint64(64) << 20;

class TableImpl
{
public:
    QString path;
    QString memoPath;
    QString displayName;        // the file name for messages
    int fd = -1;
    int memoFd = -1;
    bool exclusive = false;
    std::pair<uint64_t, uint64_t> fileKey{0, 0};   // device and inode of the open file
    bool readOnly = false;
    QStringList problems;
    bool pagesLost = false;      // the file was cut short behind our back while open
    std::function<void(const QString &)> damageListener;
    QStringList notes;
    qint64 uncounted = 0;

    uint8_t version = 0x03;
    uint8_t codePageMark = 0xC8;
    Codec codec;
    QByteArray header;           // headerLength bytes as in the file
    int headerLength = 0;
    int recordLength = 1;
    int storedCount = 0;
    QList<FieldDef> fields;
    QHash<QString, int> byName;  // lower-case name -> index

    RecordStore data;            // storedCount * recordLength bytes
    std::map<int, QByteArray> pending;                 // record -> its edited bytes
    std::map<std::pair<int, int>, QString> pendingMemo; // (record, field) -> new memo text
    std::vector<int> nullBit;    // per field: its bit in _NullFlags, or -1
    int nullFlagsField = -1;
    int appended = 0;            // pending records after the stored ones

    MemoKind memoKind = MemoKind::None;
    int memoBlockSize = 512;
    uint32_t memoNextFree = 0;
    QByteArray memo;             // the memo file's bytes

    // Kept in step by sync(); the Table's own copy once there is one, for one step less.
    detail::ScanView ownView;
    detail::ScanView *view = &ownView;
    void sync();
    void unsync() { view->count = 0; }   // before a change: reads take the general path

    ~TableImpl();
    // (Re)reads the file at `path`, or the file already open as `openFd` (locked by the caller).
    void load(bool exclusive, int openFd = -1);
    int openFile(int openFd, struct stat &st);
    // Locks the file and registers it; true when this process held it already (the caller then
    // reads the records instead of mapping them).
    bool lockFile(int f, const struct stat &st, bool wantExclusive, bool alreadyLocked);
    void takeHeader(const ParsedHeader &h, const QByteArray &head);
    // The stored records, from `head` (the file's first bytes as read) when it holds them all.
    void readRecords(bool snapshot, const std::vector<std::pair<qint64, QByteArray>> &journal, const QByteArray &head);
    void openMemo();
    void checkMemoPointers();
    // Marks the table damaged and read-only once its mapping has lost pages, and tells the
    // listener; cheap when nothing was lost.
    void checkPages() const
    {
        if (Q_UNLIKELY(data.pagesLost()) && !pagesLost)
            const_cast<TableImpl *>(this)->noticeLostPages();
    }
    void noticeLostPages();
    QString damageMessage() const;
    void closeFiles();
    bool isNull(const char *record, int field) const;

    int recordCount() const { return storedCount + appended; }
    void checkRecord(int rec) const;
    int fieldOrThrow(const QString &name) const;
    const char *recordBytes(int rec) const;
    QByteArray &editable(int rec);
    void requireWritable();

    QString memoText(int rec, int field) const;
    QByteArray memoPointerBytes(uint32_t block, int length) const;
    uint32_t memoBlockOf(const char *fieldBytes, const FieldDef &f, bool *ok = nullptr) const;
    uint32_t writeMemo(const QString &text);    // appends a block, returns its number
    // Where a memo's text lies in `memo`, or false when the pointer leads nowhere sound.
    bool memoSpan(uint32_t block, qint64 &start, qint64 &length, bool &complete) const;

    void writeAt(int fdToWrite, qint64 offset, const char *bytes, qint64 length, const QString &what);
    // In-place record updates go through a small journal beside the table: their new bytes are
    // flushed there first, so an update torn by a power cut is completed at the next open.
    int journalFd = -1;
    // A journal was flushed and the update it holds has not reached the table yet: the update
    // failed after it, and the next opening completes it. Until then nothing more is written
    // (a new journal would take the place of that one).
    bool journalOpen = false;
    void writeInPlace(const std::vector<std::pair<qint64, QByteArray>> &entries);   // file offset -> bytes
    void journalDone();           // after the table is flushed
    void forgetJournal();         // before the file is replaced by a new one
    // Reads a journal left by an interrupted update; writes it into the file when `apply`, and
    // returns its entries (empty when there is none or it is not whole).
    std::vector<std::pair<qint64, QByteArray>> replayJournal(uint64_t inode, qint64 fileSize, bool apply);
    void commitOne(int rec);
    // The memo blocks of every pending edit, written and flushed, their pointers set.
    void writePendingMemos();
    // Writes a whole new table file of `count` records (and a memo file when needed) and
    // replaces this one atomically; `record(i, out)` fills the bytes of new record i. The file
    // is written as it is made, so that no second copy of the table is held in memory.
    using RecordMaker = std::function<void(qint64 i, char *out)>;
    void rewrite(const QList<FieldDef> &newFields, qint64 count, const RecordMaker &record, uint8_t newVersion,
                 bool createMemo);
    // Commits every pending edit by writing the table anew (many appended records at once).
    void commitByRewrite();
    [[noreturn]] void fail(const QString &what) const;
};

// The header of a table file that holds `count` records.
QByteArray buildTableHeader(uint8_t version, uint8_t codePageMark, const QList<FieldDef> &fields, qint64 count);
// Builds the bytes of a complete table file.
QByteArray buildTableFile(uint8_t version, uint8_t codePageMark, const QList<FieldDef> &fields,
                          const std::vector<QByteArray> &records);
// Assigns offsets and checks a field list for a new table; throws Error naming `file`.
QList<FieldDef> layoutFields(const QList<FieldDef> &fields, uint8_t version, const QString &file);
// An empty memo file of the given kind.
QByteArray emptyMemoFile(MemoKind kind);

} // namespace omra::dbf
