// Memo texts: the pointers in the records, reading a memo from the memo file, appending new ones.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace omra::dbf {

void TableImpl::openMemo()
{
    memoKind = MemoKind::None;
    memo.clear();
    const bool hasMemoField = std::any_of(fields.begin(), fields.end(), [](const FieldDef &f) {
        return f.type == FieldType::Memo || f.type == FieldType::General || f.type == FieldType::Picture;
    });
    // Without a memo field the memo file is never read or written: it is not looked for (which
    // lists the folder when no name matches as written).
    memoPath.clear();
    if (!hasMemoField)
        return;
    memoPath = memoPathForVersion(path, version);
    if (memoPath.isEmpty()) {
        problems << u"chýba súbor poznámok (memo)"_s;
        return;
    }
    const QByteArray mname = QFile::encodeName(memoPath);
    memoFd = ::open(mname.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (memoFd < 0) {
        problems << u"súbor poznámok %1 sa nedá otvoriť: %2"_s.arg(memoPath, openError(errno));
        return;
    }
    struct stat ms {};
    ::fstat(memoFd, &ms);
    memo = readAt(memoFd, 0, ms.st_size);
    if (memo.size() < 512) {
        problems << u"súbor poznámok %1 má neúplnú hlavičku"_s.arg(QFileInfo(memoPath).fileName());
        return;
    }
    memoKind = memoPath.endsWith(u".dbt"_s, Qt::CaseInsensitive) ? MemoKind::Dbt : MemoKind::Fpt;
    if (memoKind == MemoKind::Fpt) {
        const int bs = (uint8_t(memo[6]) << 8) | uint8_t(memo[7]);
        memoBlockSize = bs == 0 ? 1 : bs;
    } else {
        // dBASE IV keeps its block size at 20; dBASE III always uses 512.
        const int bs = le16(memo.constData() + 20);
        memoBlockSize = version == 0x8B || version == 0xCB || version == 0x8E ? (bs >= 64 ? bs : 512) : 512;
    }
    // New memos go after everything that is in the file, whatever its header says: nothing is
    // overwritten, and no hole is made past the end.
    memoNextFree = uint32_t((memo.size() + memoBlockSize - 1) / memoBlockSize);
    const uint32_t firstBlock = uint32_t((512 + memoBlockSize - 1) / memoBlockSize);
    if (memoNextFree < firstBlock)
        memoNextFree = firstBlock;
    checkMemoPointers();
}

// Counts bad pointers by kind and reports each kind once, instead of one message per record.
// Records marked as deleted are checked too, and nothing is repaired.
void TableImpl::checkMemoPointers()
{
    int past = 0, cut = 0, garbled = 0;
    for (int fi = 0; fi < fields.size(); ++fi) {
        if (fields[fi].type != FieldType::Memo)
            continue;
        for (int r = 0; r < storedCount; ++r) {
            const char *p = data.at(qint64(r) * recordLength) + fields[fi].offset;
            bool ok = true;
            const uint32_t blk = memoBlockOf(p, fields[fi], &ok);
            // Tested before the zero check, because an unreadable pointer also comes back as 0 and
            // would pass for an empty memo.
            if (!ok) {
                ++garbled;
                continue;
            }
            if (blk == 0)
                continue;
            qint64 start = 0, len = 0;
            bool complete = true;
            if (!memoSpan(blk, start, len, complete))
                ++past;
            else if (!complete)
                ++cut;
        }
    }
    const QString memoName = QFileInfo(memoPath).fileName();
    if (past)
        problems << u"%1 odkazov ukazuje za koniec súboru poznámok %2"_s.arg(past).arg(memoName);
    if (cut)
        problems << u"%1 poznámok presahuje koniec súboru %2"_s.arg(cut).arg(memoName);
    if (garbled)
        problems << u"%1 odkazov do súboru poznámok je nečitateľných"_s.arg(garbled);
}

// Reads a pointer either as a 4-byte little-endian number or as decimal text. Spaces and zero
// bytes are skipped, so a blank field gives 0, meaning no memo, with `ok` still true.
uint32_t TableImpl::memoBlockOf(const char *p, const FieldDef &f, bool *ok) const
{
    if (ok)
        *ok = true;
    if (f.length == 4)
        return le32(p);
    uint32_t v = 0;
    for (int i = 0; i < f.length; ++i) {
        // The limit is 429496728, so v * 10 + 9 still fits in 32 bits. A further digit beyond it
        // falls to the next branch and makes the pointer unreadable.
        if (p[i] >= '0' && p[i] <= '9' && v <= (UINT32_MAX - 9) / 10) {
            v = v * 10 + uint32_t(p[i] - '0');
        } else if (p[i] != ' ' && p[i] != '\0') {
            if (ok)
                *ok = false;
            return 0;
        }
    }
    return v;
}

// Finds where the text of a block lies within `memo`. False means the block starts in the header
// or past the end; a text that is merely cut short returns true with `complete` false and the
// length that is there.
bool TableImpl::memoSpan(uint32_t blk, qint64 &start, qint64 &length, bool &complete) const
{
    complete = true;
    const qint64 at = qint64(blk) * memoBlockSize;
    if (blk == 0 || at < 512 || at >= memo.size())
        return false;
    if (memoKind == MemoKind::Fpt) {
        if (at + 8 > memo.size())
            return false;
        const qint64 len = be32(memo.constData() + at + 4);
        start = at + 8;
        // With a stored length of 100 and 40 bytes left, the length becomes 40 and the memo counts
        // as incomplete.
        length = std::min<qint64>(len, memo.size() - start);
        complete = length == len;
        return true;
    }
    const char *p = memo.constData() + at;
    const qint64 maxLen = memo.size() - at;
    if (maxLen >= 8 && uint8_t(p[0]) == 0xFF && uint8_t(p[1]) == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
        // dBASE IV: a block header with the length, the header included.
        const qint64 len = qint64(le32(p + 4)) - 8;
        start = at + 8;
        // A stored length of 20 means 12 bytes of text. A value under 8 would go negative, so it
        // is raised to 0 and reported as incomplete.
        length = std::clamp<qint64>(len, 0, maxLen - 8);
        complete = length == len;
        return true;
    }
    // No length is stored in this form: the text runs to the first 0x1A, and reaching the end of
    // the file without one means it was cut.
    qint64 len = 0;
    while (len < maxLen && p[len] != 0x1A)
        ++len;
    start = at;
    length = len;
    complete = len < maxLen;
    return true;
}

// The reverse of memoBlockOf: block 12 in a 10-byte field becomes eight spaces and "12", and block
// 0 leaves the field blank.
QByteArray TableImpl::memoPointerBytes(uint32_t block, int length) const
{
    QByteArray out(length, ' ');
    if (length == 4) {
        putLe32(out.data(), block);
    } else if (block != 0) {
        const QByteArray digits = QByteArray::number(block);
        if (digits.size() > length)
            fail(u"odkaz do súboru poznámok je príliš veľký"_s);
        std::memcpy(out.data() + length - digits.size(), digits.constData(), size_t(digits.size()));
    }
    return out;
}

QString TableImpl::memoText(int rec, int field) const
{
    auto pm = pendingMemo.find({rec, field});
    if (pm != pendingMemo.end())
        return pm->second;
    const FieldDef &f = fields[field];
    const uint32_t blk = memoBlockOf(recordBytes(rec) + f.offset, f);
    if (blk == 0 || memoKind == MemoKind::None)
        return QString();
    qint64 start = 0, length = 0;
    bool complete = true;
    if (!memoSpan(blk, start, length, complete))
        return QString();
    return codec.decode(memo.constData() + start, int(std::min<qint64>(length, INT32_MAX)));
}

// Appends the text as new blocks and returns the first block number, for the caller to store in
// the record. Older blocks stay as they are, so pointers already on disk keep their texts.
uint32_t TableImpl::writeMemo(const QString &text)
{
    if (memoKind == MemoKind::None)
        fail(u"nemá súbor poznámok"_s);
    QByteArray bytes;
    // Encoding comes before any write, so a text that cannot be stored leaves the file unchanged.
    if (!codec.encode(text, bytes))
        fail(u"text poznámky obsahuje znak, ktorý sa nedá uložiť v kódovej stránke %1"_s.arg(QString::fromLatin1(codec.name())));
    QByteArray block;
    if (memoKind == MemoKind::Fpt) {
        block.resize(8);
        putBe32(block.data(), 1);
        putBe32(block.data() + 4, uint32_t(bytes.size()));
        block += bytes;
    } else {
        block = bytes + "\x1A\x1A";
    }
    // Rounds up to whole blocks: 100 bytes of FPT text make 108 with the head, padded to 128,
    // which is two 64-byte blocks. Written at block 16, it makes 18 the next free one.
    const qint64 padded = (block.size() + memoBlockSize - 1) / memoBlockSize * memoBlockSize;
    block.append(QByteArray(padded - block.size(), '\0'));
    const uint32_t at = memoNextFree;
    writeAt(memoFd, qint64(at) * memoBlockSize, block.constData(), block.size(), memoPath);
    const uint32_t next = at + uint32_t(padded / memoBlockSize);
    char head[4];
    if (memoKind == MemoKind::Fpt)
        putBe32(head, next);
    else
        putLe32(head, next);
    writeAt(memoFd, 0, head, 4, memoPath);
    // The file may have ended in the middle of a block; the gap is filled with zeros here so that
    // offsets in `memo` match those in the file.
    if (memo.size() < qint64(at) * memoBlockSize)
        memo.append(QByteArray(qint64(at) * memoBlockSize - memo.size(), '\0'));
    memo.replace(qint64(at) * memoBlockSize, block.size(), block);
    memo.replace(0, 4, QByteArray(head, 4));
    memoNextFree = next;
    return at;
}

} // namespace omra::dbf
