// The journal of updates in place: the new bytes of the records flushed beside the table
// before the table is written, and completed from there after a crash.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include "platform/core/files.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace omra::dbf {

namespace {

// Makes updates of a table in place recoverable. writeInPlace puts the new bytes into a
// checksummed side file, flushes it and then touches the table; journalDone empties that file, and
// forgetJournal removes it. On open, replayJournal checks the file and either writes its entries
// into the table or just returns them for a read-only caller. The open descriptor journalFd is
// shared by the writing methods and reused from one update to the next.
constexpr char kJournalMagic[] = "OMRAJRN1";

// XORs in each byte, then multiplies modulo 2^64, so the order of the bytes counts. Writer and
// replay must use the same constants, or a good journal is taken for a torn one.
uint64_t fnv1a(const char *p, qint64 n)
{
    uint64_t h = 1469598103934665603ULL;
    for (qint64 i = 0; i < n; ++i)
        h = (h ^ uint8_t(p[i])) * 1099511628211ULL;
    return h;
}
void putLe64(QByteArray &out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.append(char(v >> (8 * i)));
}
uint64_t le64(const char *p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(uint8_t(p[i])) << (8 * i);
    return v;
}

} // namespace

void TableImpl::writeInPlace(const std::vector<std::pair<qint64, QByteArray>> &entries)
{
    if (entries.empty())
        return;
    // The deletion mark (the first byte) stays out: it is written alone, at once, elsewhere.
    QByteArray j(kJournalMagic, 8);
    putLe64(j, fileKey.second);
    putLe64(j, entries.size());
    for (const auto &[offset, bytes] : entries) {
        putLe64(j, uint64_t(offset + 1));
        putLe64(j, uint64_t(bytes.size() - 1));
        j.append(bytes.constData() + 1, bytes.size() - 1);
    }
    putLe64(j, fnv1a(j.constData(), j.size()));
    const QString jp = Table::journalPathFor(path);
    if (journalFd < 0) {
        const bool existed = QFileInfo::exists(jp);
        journalFd = ::open(QFile::encodeName(jp).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (journalFd < 0)
            throw Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(userFileName(jp), sysError()));
        if (!existed)
            syncDirectory(QFileInfo(path).path());
    }
    writeAt(journalFd, 0, j.constData(), j.size(), jp);
    if (::ftruncate(journalFd, j.size()) != 0)
        throw Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(userFileName(jp), sysError()));
    syncOrThrow(journalFd, jp);
    journalOpen = true;
    for (const auto &[offset, bytes] : entries)
        writeAt(fd, offset + 1, bytes.constData() + 1, bytes.size() - 1, path);
}

void TableImpl::journalDone()
{
    // Not flushed: a journal that outlives this comes back with the bytes the table now has.
    journalOpen = false;
    if (journalFd >= 0 && ::ftruncate(journalFd, 0) != 0) {
        ::close(journalFd);
        journalFd = -1;
    }
}

void TableImpl::forgetJournal()
{
    const QString jp = Table::journalPathFor(path);
    journalOpen = false;
    if (journalFd >= 0) {
        ::close(journalFd);
        journalFd = -1;
    }
    ::unlink(QFile::encodeName(jp).constData());
}

std::vector<std::pair<qint64, QByteArray>> TableImpl::replayJournal(uint64_t inode, qint64 fileSize, bool apply)
{
    std::vector<std::pair<qint64, QByteArray>> out;
    // `path` is the table's own name as it is on disk: no other spelling is looked for.
    const QFileInfo fi(path);
    const QString jp = fi.path() + u"/."_s + fi.fileName() + u".journal"_s;
    const int jfd = ::open(QFile::encodeName(jp).constData(), O_RDONLY | O_CLOEXEC);
    if (jfd < 0)
        return out;
    struct stat js {};
    const QByteArray j = ::fstat(jfd, &js) == 0 && js.st_size > 0 ? readAt(jfd, 0, std::min<qint64>(js.st_size, kJournalLimit)) : QByteArray();
    ::close(jfd);
    if (j.isEmpty())
        return out;
    const char *p = j.constData();
    bool whole = j.size() >= 32 && std::memcmp(p, kJournalMagic, 8) == 0 && le64(p + 8) == inode
                 && le64(p + j.size() - 8) == fnv1a(p, j.size() - 8);
    if (whole) {
        const uint64_t n = le64(p + 16);
        qint64 at = 24;
        for (uint64_t i = 0; i < n && whole; ++i) {
            if (at + 16 > j.size() - 8) {
                whole = false;
                break;
            }
            const qint64 offset = qint64(le64(p + at)), length = qint64(le64(p + at + 8));
            at += 16;
            // Records, or the header's date and count of an update that appends as well.
            const bool header = offset >= 1 && offset + length <= 8;
            if ((offset < 32 && !header) || length < 0 || length > j.size() - 8 - at || offset + length > fileSize) {
                whole = false;
                break;
            }
            out.emplace_back(offset, QByteArray(p + at, length));
            at += length;
        }
    }
    if (!whole) {
        // Torn while it was written: the table was not touched yet.
        out.clear();
        if (apply)
            ::truncate(QFile::encodeName(jp).constData(), 0);
        return out;
    }
    if (apply) {
        for (const auto &[offset, bytes] : out)
            writeAt(fd, offset, bytes.constData(), bytes.size(), path);
        syncOrThrow(fd, path);
        ::truncate(QFile::encodeName(jp).constData(), 0);
    }
    return out;
}

} // namespace omra::dbf
