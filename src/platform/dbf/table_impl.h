// The inside of a Table: the parsed header, the committed records held in memory, the pending
// edits, and the memo file. Only the engine's own sources include this.
#pragma once

#include "platform/dbf/codec.h"
#include "platform/dbf/table.h"

#include <QHash>
#include <map>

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
};

// Parses a header and field list from the bytes of a whole file (or its beginning and its
// size). Never throws: what is unsound goes into problems.
ParsedHeader parseHeader(const QByteArray &bytes, qint64 fileSize, const QString &displayName);

bool versionHasBacklink(uint8_t version);     // the later FoxPro layout (0x30, 0x31, 0x32)
bool versionUsesDbt(uint8_t version);         // dBASE memo files (.dbt)

class TableImpl
{
public:
    QString path;
    QString memoPath;
    QString displayName;        // the file name for messages
    int fd = -1;
    int memoFd = -1;
    bool readOnly = false;
    QStringList problems;

    uint8_t version = 0x03;
    uint8_t codePageMark = 0xC8;
    Codec codec;
    QByteArray header;           // headerLength bytes as in the file
    int headerLength = 0;
    int recordLength = 1;
    int storedCount = 0;
    QList<FieldDef> fields;
    QHash<QString, int> byName;  // lower-case name -> index

    QByteArray data;             // storedCount * recordLength bytes
    std::map<int, QByteArray> pending;                 // record -> its edited bytes
    std::map<std::pair<int, int>, QString> pendingMemo; // (record, field) -> new memo text
    int appended = 0;            // pending records after the stored ones

    MemoKind memoKind = MemoKind::None;
    int memoBlockSize = 512;
    uint32_t memoNextFree = 0;
    QByteArray memo;             // the memo file's bytes

    ~TableImpl();
    void load(bool exclusive);   // (re)reads the file at `path`
    void closeFiles();

    int recordCount() const { return storedCount + appended; }
    void checkRecord(int rec) const;
    int fieldOrThrow(const QString &name) const;
    const char *recordBytes(int rec) const;
    QByteArray &editable(int rec);
    void requireWritable() const;

    QString memoText(int rec, int field) const;
    QByteArray memoPointerBytes(uint32_t block, int length) const;
    uint32_t memoBlockOf(const char *fieldBytes, const FieldDef &f) const;
    uint32_t writeMemo(const QString &text);    // appends a block, returns its number

    void writeAt(int fdToWrite, qint64 offset, const char *bytes, qint64 length, const QString &what);
    void commitOne(int rec);
    // Writes a whole new table file (and memo when needed) and replaces this one atomically.
    void rewrite(const QList<FieldDef> &newFields, const std::vector<QByteArray> &records, uint8_t newVersion,
                 bool createMemo);
    [[noreturn]] void fail(const QString &what) const;
};

// Builds the bytes of a complete table file.
QByteArray buildTableFile(uint8_t version, uint8_t codePageMark, const QList<FieldDef> &fields,
                          const std::vector<QByteArray> &records);
// Assigns offsets and checks a field list for a new table; throws Error naming `file`.
QList<FieldDef> layoutFields(const QList<FieldDef> &fields, uint8_t version, const QString &file);
// An empty memo file of the given kind.
QByteArray emptyMemoFile(MemoKind kind);

} // namespace omra::dbf
