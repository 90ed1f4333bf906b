// Opening a table, reading and writing its records and memo texts, committing pending edits,
// and the whole-table rewrites.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"
#include "platform/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <map>
#include <mutex>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::dbf {

QString Decimal::toString() const
{
    const bool neg = units < 0;
    uint64_t mag = neg ? uint64_t(0) - uint64_t(units) : uint64_t(units);
    QString digits = QString::number(mag);
    if (scale > 0) {
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - scale, u'.');
    }
    return neg ? u'-' + digits : digits;
}

QString trimRight(const QString &s)
{
    int n = int(s.size());
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == QChar(0)))
        --n;
    return n == s.size() ? s : s.left(n);
}

bool textEquals(const QString &a, const QString &b) { return trimRight(a) == trimRight(b); }

bool versionHasBacklink(uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }
bool versionUsesDbt(uint8_t v) { return v == 0x83 || v == 0x8B || v == 0xCB || v == 0x8E; }

// ---------------------------------------------------------------------------------------------
// TableImpl

TableImpl::~TableImpl() { closeFiles(); }

namespace {

// The tables this process holds open, by device and inode: a second exclusive open is
// refused here as well, while a read-only look at a table the process holds is allowed
// (the file lock would refuse it, being held by another descriptor of the same process).
struct OpenFiles
{
    std::mutex lock;
    pid_t owner = 0;
    std::map<std::pair<uint64_t, uint64_t>, std::pair<int, int>> held;   // -> (exclusive, shared)
};
OpenFiles &openFiles()
{
    static OpenFiles f;
    return f;
}
// A child process made by fork() holds none of its parent's tables. Call with `lock` held.
void forgetIfForked(OpenFiles &f)
{
    if (f.owner != ::getpid()) {
        f.held.clear();
        f.owner = ::getpid();
    }
}

QString openError(int e)
{
    switch (e) {
    case ENOENT: return u"súbor neexistuje"_s;
    case EACCES: case EPERM: return u"prístup je zamietnutý"_s;
    case EISDIR: return u"je to priečinok, nie súbor"_s;
    default: return QString::fromLocal8Bit(std::strerror(e));
    }
}

} // namespace

void TableImpl::closeFiles()
{
    if (fd >= 0) {
        {
            OpenFiles &of = openFiles();
            std::lock_guard<std::mutex> g(of.lock);
            forgetIfForked(of);
            auto it = of.held.find(fileKey);
            if (it != of.held.end()) {
                (exclusive ? it->second.first : it->second.second)--;
                if (it->second.first <= 0 && it->second.second <= 0)
                    of.held.erase(it);
            }
        }
        ::close(fd);   // releases the file lock taken through this descriptor
        fd = -1;
    }
    if (memoFd >= 0) {
        ::close(memoFd);
        memoFd = -1;
    }
    if (journalFd >= 0) {
        ::close(journalFd);
        journalFd = -1;
    }
}

void TableImpl::fail(const QString &what) const
{
    throw Error(u"Tabuľka %1: %2"_s.arg(displayName, what));
}

static QByteArray readAt(int fd, qint64 offset, qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out.data() + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    out.resize(done);
    return out;
}

static QByteArray readWhole(int fd, qint64 size) { return readAt(fd, 0, size); }

// ---------------------------------------------------------------------------------------------
// RecordStore

namespace {

// The mapped tables, for the bus error handler: a page of a mapping that the file no longer
// backs (cut short behind our back) is replaced by a zero page, and the read goes on.
constexpr int kGuardSlots = 256;
struct GuardSlot
{
    std::atomic<uintptr_t> start{0};
    std::atomic<uintptr_t> end{0};
};
GuardSlot g_guards[kGuardSlots];
struct sigaction g_previousBusHandler {};

void onBusError(int sig, siginfo_t *info, void *context)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardSlot &g : g_guards) {
        const uintptr_t start = g.start.load(std::memory_order_acquire);
        if (start && at >= start && at < g.end.load(std::memory_order_acquire)) {
            const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
            void *p = reinterpret_cast<void *>(at & ~(page - 1));
            if (::mmap(p, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
                return;
        }
    }
    // Not ours: as it would have been without this handler.
    if (g_previousBusHandler.sa_flags & SA_SIGINFO) {
        g_previousBusHandler.sa_sigaction(sig, info, context);
        return;
    }
    if (g_previousBusHandler.sa_handler != SIG_DFL && g_previousBusHandler.sa_handler != SIG_IGN) {
        g_previousBusHandler.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

int guardMapping(void *p, size_t length)
{
    static std::once_flag installed;
    static bool ok = false;
    std::call_once(installed, [] {
        struct sigaction sa {};
        sa.sa_sigaction = onBusError;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ok = ::sigaction(SIGBUS, &sa, &g_previousBusHandler) == 0;
    });
    if (!ok)
        return -1;
    for (int i = 0; i < kGuardSlots; ++i) {
        uintptr_t expected = 0;
        if (g_guards[i].start.compare_exchange_strong(expected, uintptr_t(1))) {
            g_guards[i].end.store(uintptr_t(p) + length, std::memory_order_release);
            g_guards[i].start.store(uintptr_t(p), std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void unguardMapping(int slot)
{
    g_guards[slot].end.store(0, std::memory_order_release);
    g_guards[slot].start.store(0, std::memory_order_release);
}

} // namespace

void RecordStore::clear()
{
    if (m_guard >= 0)
        unguardMapping(m_guard);
    m_guard = -1;
    if (m_map)
        ::munmap(m_map, m_mapLength);
    m_map = nullptr;
    m_mapLength = 0;
    m_base = nullptr;
    m_mappedBytes = 0;
    m_tail.clear();
}

bool RecordStore::map(int fd, qint64 offset, qint64 length)
{
    clear();
    if (length <= 0 || offset < 0)
        return false;
    const size_t total = size_t(offset + length);
    void *p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED)
        return false;
#ifdef MADV_POPULATE_READ
    // Every page is looked at once now: a file that became shorter or cannot be read is
    // found here (and read the ordinary way), and the scans that follow take no page faults.
    if (::madvise(p, total, MADV_POPULATE_READ) != 0 && errno != EINVAL) {
        ::munmap(p, total);
        return false;
    }
#endif
    m_guard = guardMapping(p, total);
    if (m_guard < 0) {
        ::munmap(p, total);
        return false;
    }
    m_map = p;
    m_mapLength = total;
    m_base = static_cast<char *>(p) + offset;
    m_mappedBytes = length;
    return true;
}

void RecordStore::write(qint64 pos, const char *bytes, qint64 length)
{
    if (pos < m_mappedBytes) {
        const qint64 n = std::min(length, m_mappedBytes - pos);
        std::memcpy(m_base + pos, bytes, size_t(n));
        pos += n;
        bytes += n;
        length -= n;
    }
    if (length > 0)
        std::memcpy(m_tail.data() + (pos - m_mappedBytes), bytes, size_t(length));
}

void RecordStore::truncate(qint64 size)
{
    if (size <= m_mappedBytes) {
        m_tail.clear();
        m_mappedBytes = size;
    } else {
        m_tail.truncate(size - m_mappedBytes);
    }
}

void TableImpl::load(bool wantExclusive, int openFd)
{
    unsync();
    view->fieldStore.clear();
    view->fields = nullptr;
    view->fieldCount = 0;
    closeFiles();
    finishInterruptedInstall(path);
    const QByteArray name = QFile::encodeName(path);
    int f = openFd;
    bool locked = openFd >= 0;
    if (f < 0) {
        f = ::open(name.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        if (f < 0 && !readOnly && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            readOnly = true;
            f = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (f < 0)
            throw Error(u"Tabuľku %1 nie je možné otvoriť: %2"_s.arg(path, openError(errno)));
    }
    struct stat st {};
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        throw Error(u"Tabuľku %1 nie je možné otvoriť: %2"_s.arg(path, u"nie je to súbor"_s));
    }
    const std::pair<uint64_t, uint64_t> key{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    // A read-only look at a table this process holds keeps the records as they are now,
    // whatever the holder commits later: those are read, not mapped.
    bool snapshot = false;
    {
        OpenFiles &of = openFiles();
        std::lock_guard<std::mutex> g(of.lock);
        forgetIfForked(of);
        auto it = of.held.find(key);
        const bool heldHere = it != of.held.end();
        snapshot = heldHere;
        if (heldHere && wantExclusive) {
            ::close(f);
            throw Error(u"Tabuľka %1 je už otvorená."_s.arg(path));
        }
        if (!heldHere && !locked && ::flock(f, (wantExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            const int e = errno;
            ::close(f);
            if (e == EWOULDBLOCK)
                throw Error(u"Tabuľka %1 je otvorená iným programom. Zatvorte ho a skúste znova."_s.arg(path));
            throw Error(u"Tabuľku %1 nie je možné uzamknúť: %2"_s.arg(path, openError(e)));
        }
        auto &counts = of.held[key];
        (wantExclusive ? counts.first : counts.second)++;
    }
    fd = f;
    fileKey = key;
    exclusive = wantExclusive;
    if (wantExclusive && !readOnly)
        removeLeftovers(path);
    const std::vector<std::pair<qint64, QByteArray>> journal = replayJournal(key.second, st.st_size, !readOnly);

    // The header first, then the records straight into their buffer (one copy of each byte).
    const QByteArray whole = readAt(fd, 0, std::min<qint64>(st.st_size, 65536 + 32));
    char lastByte = 0;
    if (st.st_size > 0 && ::pread(fd, &lastByte, 1, st.st_size - 1) != 1)
        lastByte = 0;
    ParsedHeader h = parseHeader(whole, st.st_size, displayName, lastByte);
    if (h.headerLength < 33 || h.recordLength < 1 || whole.size() < 32) {
        closeFiles();
        throw Error(u"Tabuľka %1 je poškodená: %2"_s.arg(path, h.problems.join(u"; "_s)));
    }
    problems = h.problems;
    notes = h.notes;
    version = h.version;
    codePageMark = h.codePageMark;
    codec = Codec(codePageMark);
    headerLength = h.headerLength;
    recordLength = h.recordLength;
    storedCount = h.usableCount;
    fields.clear();
    byName.clear();
    nullBit.clear();
    nullFlagsField = -1;
    int bit = 0;
    for (const FieldDef &fd : h.fields) {
        byName.insert(fd.name, int(fields.size()));
        if (fd.isSystem() && fd.name == u"_nullflags"_s)
            nullFlagsField = int(fields.size());
        // Variable-length fields take a bit of their own before the null bit.
        if (fd.type == FieldType::Varchar || fd.type == FieldType::Varbinary)
            ++bit;
        nullBit.push_back((fd.flags & 0x02) && !fd.isSystem() ? bit++ : -1);
        fields.append(fd);
    }
    if (nullFlagsField < 0)
        std::fill(nullBit.begin(), nullBit.end(), -1);
    header = whole.left(headerLength);
    if (header.size() < headerLength)
        header.append(QByteArray(headerLength - header.size(), '\0'));
    if (snapshot || !data.map(fd, headerLength, qint64(storedCount) * recordLength))
        data.assign(readAt(fd, headerLength, qint64(storedCount) * recordLength));
    if (data.size() < qint64(storedCount) * recordLength) {
        problems << u"súbor sa nedá prečítať celý"_s;
        storedCount = int(data.size() / recordLength);
        data.truncate(qint64(storedCount) * recordLength);
    }
    if (readOnly) {
        // An update that did not finish, completed in what we read (the file stays as it is).
        for (const auto &[offset, bytes] : journal)
            if (offset >= headerLength && offset - headerLength + bytes.size() <= data.size())
                data.write(offset - headerLength, bytes.constData(), bytes.size());
    }
    pending.clear();
    pendingMemo.clear();
    appended = 0;

    memoKind = MemoKind::None;
    memo.clear();
    const bool hasMemoField = std::any_of(fields.begin(), fields.end(), [](const FieldDef &f) {
        return f.type == FieldType::Memo || f.type == FieldType::General || f.type == FieldType::Picture;
    });
    memoPath = memoPathForVersion(path, version);
    if (hasMemoField) {
        if (memoPath.isEmpty()) {
            problems << u"chýba súbor poznámok (memo)"_s;
        } else {
            memoKind = memoPath.endsWith(u".dbt"_s, Qt::CaseInsensitive) ? MemoKind::Dbt : MemoKind::Fpt;
            const QByteArray mname = QFile::encodeName(memoPath);
            memoFd = ::open(mname.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
            if (memoFd < 0) {
                problems << u"súbor poznámok %1 sa nedá otvoriť: %2"_s.arg(memoPath, openError(errno));
                memoKind = MemoKind::None;
            } else {
                struct stat ms {};
                ::fstat(memoFd, &ms);
                memo = readWhole(memoFd, ms.st_size);
                if (memo.size() < 512) {
                    problems << u"súbor poznámok %1 má neúplnú hlavičku"_s.arg(QFileInfo(memoPath).fileName());
                    memoKind = MemoKind::None;
                } else if (memoKind == MemoKind::Fpt) {
                    memoNextFree = be32(memo.constData());
                    const int bs = (uint8_t(memo[6]) << 8) | uint8_t(memo[7]);
                    memoBlockSize = bs == 0 ? 1 : bs;
                } else {
                    memoNextFree = le32(memo.constData());
                    // dBASE IV keeps its block size at 20; dBASE III always uses 512.
                    const int bs = le16(memo.constData() + 20);
                    memoBlockSize = version == 0x8B || version == 0xCB || version == 0x8E ? (bs >= 64 ? bs : 512) : 512;
                }
                if (memoKind != MemoKind::None) {
                    // New memos go after everything that is in the file, whatever its header
                    // says: nothing is overwritten, and no hole is made past the end.
                    memoNextFree = uint32_t((memo.size() + memoBlockSize - 1) / memoBlockSize);
                    const uint32_t firstBlock = uint32_t((512 + memoBlockSize - 1) / memoBlockSize);
                    if (memoNextFree < firstBlock)
                        memoNextFree = firstBlock;
                    int past = 0, cut = 0, garbled = 0;
                    for (int fi = 0; fi < fields.size(); ++fi) {
                        if (fields[fi].type != FieldType::Memo)
                            continue;
                        for (int r = 0; r < storedCount; ++r) {
                            const char *p = data.at(qint64(r) * recordLength) + fields[fi].offset;
                            bool ok = true;
                            const uint32_t blk = memoBlockOf(p, fields[fi], &ok);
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
            }
        }
    }
    if (!problems.isEmpty())
        readOnly = true;
    sync();
}

bool TableImpl::isNull(const char *record, int field) const
{
    const int bit = nullBit[size_t(field)];
    if (bit < 0)
        return false;
    const FieldDef &nf = fields[nullFlagsField];
    if (bit / 8 >= nf.length)
        return false;
    return (uint8_t(record[nf.offset + bit / 8]) >> (bit % 8)) & 1;
}

void TableImpl::checkRecord(int rec) const
{
    if (rec < 0 || rec >= recordCount())
        fail(u"záznam č. %1 neexistuje (záznamov je %2)"_s.arg(rec + 1).arg(recordCount()));
}

int TableImpl::fieldOrThrow(const QString &name) const
{
    auto it = byName.constFind(name);
    if (it != byName.constEnd())
        return it.value();
    it = byName.constFind(name.toLower());
    if (it != byName.constEnd())
        return it.value();
    fail(u"pole %1 neexistuje"_s.arg(name));
}

const char *TableImpl::recordBytes(int rec) const
{
    checkRecord(rec);
    if (!pending.empty()) {
        auto it = pending.find(rec);
        if (it != pending.end())
            return it->second.constData();
    }
    return data.at(qint64(rec) * recordLength);
}

void TableImpl::requireWritable() const
{
    if (readOnly)
        fail(problems.isEmpty() ? u"je otvorená len na čítanie"_s
                                : u"je poškodená a dá sa len čítať (%1)"_s.arg(problems.join(u"; "_s)));
}

QByteArray &TableImpl::editable(int rec)
{
    requireWritable();
    checkRecord(rec);
    unsync();
    auto it = pending.find(rec);
    if (it == pending.end())
        it = pending.emplace(rec, QByteArray(data.at(qint64(rec) * recordLength), recordLength)).first;
    return it->second;
}

uint32_t TableImpl::memoBlockOf(const char *p, const FieldDef &f, bool *ok) const
{
    if (ok)
        *ok = true;
    if (f.length == 4)
        return le32(p);
    uint32_t v = 0;
    for (int i = 0; i < f.length; ++i) {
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
        length = std::clamp<qint64>(len, 0, maxLen - 8);
        complete = length == len;
        return true;
    }
    qint64 len = 0;
    while (len < maxLen && p[len] != 0x1A)
        ++len;
    start = at;
    length = len;
    complete = len < maxLen;
    return true;
}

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

uint32_t TableImpl::writeMemo(const QString &text)
{
    if (memoKind == MemoKind::None)
        fail(u"nemá súbor poznámok"_s);
    QByteArray bytes;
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
    if (memo.size() < qint64(at) * memoBlockSize)
        memo.append(QByteArray(qint64(at) * memoBlockSize - memo.size(), '\0'));
    memo.replace(qint64(at) * memoBlockSize, block.size(), block);
    memo.replace(0, 4, QByteArray(head, 4));
    memoNextFree = next;
    return at;
}

void TableImpl::writeAt(int f, qint64 offset, const char *bytes, qint64 length, const QString &what)
{
    qint64 done = 0;
    while (done < length) {
        ssize_t n = ::pwrite(f, bytes + done, size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(what, sysError()));
        done += n;
    }
}

void TableImpl::commitOne(int rec)
{
    // Memo blocks first, so that a record never points at a block that is not on disk.
    bool memoWritten = false;
    for (auto it = pendingMemo.lower_bound({rec, 0}); it != pendingMemo.end() && it->first.first == rec;) {
        QByteArray &bytes = editable(rec);
        const FieldDef &f = fields[it->first.second];
        const uint32_t blk = it->second.isEmpty() ? 0 : writeMemo(it->second);
        const QByteArray ptr = memoPointerBytes(blk, f.length);
        bytes.replace(f.offset, f.length, ptr);
        memoWritten = true;
        it = pendingMemo.erase(it);
    }
    if (memoWritten)
        syncOrThrow(memoFd, memoPath);
    auto it = pending.find(rec);
    if (it == pending.end())
        return;
    const QByteArray bytes = it->second;
    const bool isNew = rec >= storedCount;
    if (isNew && rec != storedCount)
        fail(u"nový záznam sa musí uložiť po predchádzajúcich nových záznamoch"_s);
    const qint64 at = headerLength + qint64(rec) * recordLength;
    if (isNew) {
        QByteArray withEnd = bytes;
        withEnd.append('\x1A');
        writeAt(fd, at, withEnd.constData(), withEnd.size(), path);
        syncOrThrow(fd, path);
        // The record counts only once the header says so.
        char head[7];
        const QDate today = QDate::currentDate();
        head[0] = char(today.year() - 1900);
        head[1] = char(today.month());
        head[2] = char(today.day());
        putLe32(head + 3, uint32_t(storedCount + 1));
        writeAt(fd, 1, head, 7, path);
        syncOrThrow(fd, path);
        header.replace(1, 7, QByteArray(head, 7));
        data.append(bytes);
        ++storedCount;
        --appended;
    } else {
        writeInPlace({{at, bytes}});
        syncOrThrow(fd, path);
        journalDone();
        data.write(qint64(rec) * recordLength, bytes.constData(), recordLength);
    }
    pending.erase(it);
    sync();
}

void TableImpl::rewrite(const QList<FieldDef> &newFields, const std::vector<QByteArray> &records, uint8_t newVersion,
                        bool createMemo)
{
    requireWritable();
    const QByteArray bytes = buildTableFile(newVersion, codePageMark, newFields, records);
    if (createMemo) {
        const MemoKind kind = versionUsesDbt(newVersion) ? MemoKind::Dbt : MemoKind::Fpt;
        QString mp = memoPathForVersion(path, newVersion);
        if (mp.isEmpty()) {
            const QFileInfo fi(path);
            const bool upper = !fi.suffix().isEmpty() && fi.suffix()[0].isUpper();
            mp = fi.path() + u'/' + fi.completeBaseName() + (kind == MemoKind::Dbt ? (upper ? u".DBT"_s : u".dbt"_s) : (upper ? u".FPT"_s : u".fpt"_s));
            const QString err = writeFileAtomically(mp, emptyMemoFile(kind));
            if (!err.isEmpty())
                throw Error(err);
        }
    }
    // The memo file is only ever appended to, so the old and the new table both stay valid
    // against it whichever of them a crash leaves behind. The new file is locked before it
    // takes the old one's name, so no other program can slip in between.
    const QString tmp = tempNameFor(path, u"new"_s);
    const int f = writeNewFile(tmp, bytes);
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        ::close(f);
        ::unlink(QFile::encodeName(tmp).constData());
        fail(u"nový súbor sa nedá uzamknúť"_s);
    }
    forgetJournal();
    try {
        renameOrThrow(tmp, path);
    } catch (...) {
        ::close(f);
        ::unlink(QFile::encodeName(tmp).constData());
        throw;
    }
    syncDirectory(QFileInfo(path).path());
    load(true, f);
}

// ---------------------------------------------------------------------------------------------
// Table

Table::Table(std::unique_ptr<TableImpl> impl) : d(std::move(impl))
{
    d->view = &m_view;
    d->ownView = {};
    d->sync();
}

void TableImpl::sync()
{
    view->records = data.contiguous();
    view->recordLength = recordLength;
    view->count = pending.empty() ? int(std::min<qint64>(storedCount, data.contiguousSize() / recordLength)) : 0;
    if (view->fieldStore.size() != size_t(fields.size())) {
        view->fieldStore.clear();
        for (const FieldDef &f : fields) {
            const bool number = (f.type == FieldType::Numeric || f.type == FieldType::Float) && nullFlagsField < 0;
            view->fieldStore.push_back({f.offset, f.length, number, number && f.decimals == 2 && f.length >= 11 && f.length <= 16});
        }
        view->fields = view->fieldStore.data();
        view->fieldCount = int(view->fieldStore.size());
    }
}
Table::~Table() = default;

std::unique_ptr<Table> Table::open(const QString &path, Mode mode)
{
    auto impl = std::make_unique<TableImpl>();
    impl->path = resolveCase(path);
    impl->displayName = QFileInfo(impl->path).fileName();
    impl->readOnly = mode == Mode::ReadOnly;
    impl->load(mode == Mode::Exclusive);
    return std::unique_ptr<Table>(new Table(std::move(impl)));
}

QString memoPathForVersion(const QString &tablePath, uint8_t version)
{
    const QFileInfo fi(resolveCase(tablePath));
    const QString base = fi.path() + u'/' + fi.completeBaseName();
    const QStringList order = versionUsesDbt(version) ? QStringList{u".dbt"_s, u".fpt"_s} : QStringList{u".fpt"_s, u".dbt"_s};
    for (const QString &ext : order) {
        const QString candidate = resolveCase(base + ext);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QString Table::journalPathFor(const QString &tablePath)
{
    const QFileInfo fi(resolveCase(tablePath));
    return fi.path() + u"/."_s + fi.fileName() + u".journal"_s;
}

QString Table::memoPathFor(const QString &tablePath)
{
    uint8_t version = 0xF5;
    QFile f(resolveCase(tablePath));
    if (f.open(QIODevice::ReadOnly)) {
        char v = 0;
        if (f.read(&v, 1) == 1)
            version = uint8_t(v);
    }
    return memoPathForVersion(tablePath, version);
}

namespace {

QString newMemoName(const QString &table, const QString &ext)
{
    const QFileInfo fi(table);
    const bool upper = !fi.suffix().isEmpty() && fi.suffix()[0].isUpper();
    return fi.path() + u'/' + fi.completeBaseName() + u'.' + (upper ? ext.toUpper() : ext.toLower());
}

} // namespace

void Table::create(const QString &path, const QList<FieldDef> &fields, const CreateOptions &opt)
{
    const QString target = resolveCase(path);
    finishInterruptedInstall(target);
    const QString name = QFileInfo(target).fileName();
    const bool hasMemo = std::any_of(fields.begin(), fields.end(), [](const FieldDef &f) { return f.type == FieldType::Memo; });
    const uint8_t version = hasMemo ? 0xF5 : opt.versionWithoutMemo;
    const QList<FieldDef> laid = layoutFields(fields, version, name);
    const QString tmp = tempNameFor(target, u"new"_s);
    QString tmpMemo, memo;
    if (hasMemo) {
        memo = memoPathForVersion(target, version);
        if (memo.isEmpty() || !memo.endsWith(u".fpt"_s, Qt::CaseInsensitive))
            memo = newMemoName(target, u"fpt"_s);
        tmpMemo = tempNameFor(memo, u"new"_s);
        ::close(writeNewFile(tmpMemo, emptyMemoFile(MemoKind::Fpt)));
    }
    ::close(writeNewFile(tmp, buildTableFile(version, uint8_t(opt.codePage), laid, {})));
    installTableFiles(tmp, tmpMemo, target, memo);
}

void Table::createFrom(const QString &source, const QString &dest, bool withRecords)
{
    auto src = open(source, Mode::ReadOnly);
    QList<FieldDef> defs;
    for (FieldDef f : src->fields()) {
        if (f.isSystem())
            continue;
        f.flags = 0;
        defs.append(f);
    }
    CreateOptions opt;
    opt.codePage = CodePage(src->codePage());
    if (src->version() == 0x30 || src->version() == 0x03)
        opt.versionWithoutMemo = src->version();
    if (!withRecords) {
        create(dest, defs, opt);
        return;
    }
    // Build the copy under a name of its own, then move the finished files into place.
    const QString target = resolveCase(dest);
    finishInterruptedInstall(target);
    const QFileInfo fi(target);
    const QString tmp = fi.path() + u"/.new"_s + QString::number(::getpid()) + u'_' + fi.fileName();
    create(tmp, defs, opt);
    try {
        auto out = open(tmp);
        for (int r = 0; r < src->recordCount(); ++r) {
            if (src->isDeleted(r))
                continue;
            const int n = out->appendBlank();
            out->copyFields(n, *src, r);
        }
        out->commitAll();
    } catch (...) {
        const QString tm = memoPathForVersion(tmp, 0xF5);
        ::unlink(QFile::encodeName(tmp).constData());
        if (!tm.isEmpty())
            ::unlink(QFile::encodeName(tm).constData());
        throw;
    }
    const QString tmpMemo = memoPathForVersion(tmp, 0xF5);
    QString memo;
    if (!tmpMemo.isEmpty()) {
        memo = memoPathForVersion(target, 0xF5);
        if (memo.isEmpty() || !memo.endsWith(u".fpt"_s, Qt::CaseInsensitive))
            memo = newMemoName(target, u"fpt"_s);
    }
    installTableFiles(tmp, tmpMemo, target, memo);
}

void Table::copyFile(const QString &source, const QString &dest)
{
    const QString src = resolveCase(source);
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(u"Súbor %1 sa nedá prečítať: %2"_s.arg(src, in.errorString()));
    const QByteArray bytes = in.readAll();
    const uint8_t version = bytes.isEmpty() ? 0 : uint8_t(bytes[0]);
    const QString srcMemo = memoPathForVersion(src, version);
    const QString target = resolveCase(dest);
    finishInterruptedInstall(target);
    QString tmpMemo, memo;
    if (!srcMemo.isEmpty()) {
        QFile m(srcMemo);
        if (!m.open(QIODevice::ReadOnly))
            throw Error(u"Súbor %1 sa nedá prečítať: %2"_s.arg(srcMemo, m.errorString()));
        const QString ext = QFileInfo(srcMemo).suffix();
        memo = resolveCase(newMemoName(target, ext));
        tmpMemo = tempNameFor(memo, u"new"_s);
        ::close(writeNewFile(tmpMemo, m.readAll()));
    }
    const QString tmp = tempNameFor(target, u"new"_s);
    ::close(writeNewFile(tmp, bytes));
    installTableFiles(tmp, tmpMemo, target, memo);
}

QString Table::path() const { return d->path; }
bool Table::isReadOnly() const { return d->readOnly; }
QStringList Table::problems() const { return d->problems; }
QStringList Table::notes() const { return d->notes; }

bool Table::isNull(int rec, int fi) const
{
    field(fi);
    return d->isNull(d->recordBytes(rec), fi);
}
uint8_t Table::version() const { return d->version; }
CodePage Table::codePage() const { return CodePage(d->codePageMark); }
const QList<FieldDef> &Table::fields() const { return d->fields; }
int Table::fieldCount() const { return int(d->fields.size()); }

int Table::fieldIndex(const QString &name) const
{
    auto it = d->byName.constFind(name);
    if (it != d->byName.constEnd())
        return it.value();
    it = d->byName.constFind(name.toLower());
    return it == d->byName.constEnd() ? -1 : it.value();
}

int Table::requireField(const QString &name) const { return d->fieldOrThrow(name); }

const FieldDef &Table::field(int index) const
{
    if (index < 0 || index >= d->fields.size())
        d->fail(u"pole č. %1 neexistuje"_s.arg(index + 1));
    return d->fields[index];
}

int Table::recordCount() const { return d->recordCount(); }
bool Table::isDeleted(int rec) const { return d->recordBytes(rec)[0] == '*'; }

QByteArray Table::raw(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    return QByteArray(d->recordBytes(rec) + f.offset, f.length);
}

bool Table::isBlank(int rec, const QString &name) const
{
    const int fi = d->fieldOrThrow(name);
    const FieldDef &f = d->fields[fi];
    if (f.type == FieldType::Memo)
        return text(rec, fi).isEmpty();
    const char *p = d->recordBytes(rec) + f.offset;
    for (int i = 0; i < f.length; ++i)
        if (p[i] != ' ' && p[i] != '\0')
            return false;
    return true;
}

QString Table::text(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char *record = d->recordBytes(rec);
    if (d->nullFlagsField >= 0 && d->isNull(record, fi))
        return QString();
    const char *p = record + f.offset;
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Varchar:
        return trimRight(d->codec.decode(p, f.length));
    case FieldType::Memo:
        return d->memoText(rec, fi);
    case FieldType::Numeric:
    case FieldType::Float: {
        Decimal v;
        if (!parseNumber(p, f.length, v))
            return QString();
        return rescale(v, f.decimals).toString();
    }
    case FieldType::Date: {
        const QDate dt = date(rec, fi);
        return dt.isValid() ? dt.toString(u"dd.MM.yyyy"_s) : QString();
    }
    case FieldType::Logical:
        if (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y')
            return u"T"_s;
        return *p == 'F' || *p == 'f' || *p == 'N' || *p == 'n' ? u"F"_s : QString();   // blank or '?': unset
    case FieldType::Integer:
        return QString::number(int32_t(le32(p)));
    case FieldType::Currency:
    case FieldType::Double:
        return decimal(rec, fi).toString();
    case FieldType::DateTime: {
        const uint32_t jd = le32(p);
        if (jd == 0)
            return QString();
        const QDateTime dt(QDate::fromJulianDay(jd), QTime(0, 0).addMSecs(int(le32(p + 4))));
        return dt.toString(u"dd.MM.yyyy hh:mm:ss"_s);
    }
    default:
        return QString::fromLatin1(QByteArray(p, f.length).toHex());
    }
}

Decimal Table::decimal(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char *record = d->recordBytes(rec);
    if (d->nullFlagsField >= 0 && d->isNull(record, fi))
        return Decimal{0, f.decimals};
    const char *p = record + f.offset;
    Decimal v;
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Char:
        if (!parseNumber(p, f.length, v))
            return Decimal{0, f.decimals};
        return f.type == FieldType::Char ? v : rescale(v, f.decimals);
    case FieldType::Integer:
        return Decimal{int32_t(le32(p)), 0};
    case FieldType::Currency: {
        int64_t u = 0;
        std::memcpy(&u, p, 8);
        return Decimal{u, 4};
    }
    case FieldType::Double: {
        double x = 0;
        std::memcpy(&x, p, 8);
        // Shown with four decimals; a double field is never a stored amount of this program.
        if (!std::isfinite(x) || std::fabs(x) > 9e14)
            return Decimal{0, 4};
        return Decimal{int64_t(std::llround(x * 10000.0)), 4};
    }
    default:
        return Decimal{0, 0};
    }
}

Money Table::moneyStored(int rec, int fi) const
{
    const detail::ScanView &v = m_view;
    if (unsigned(rec) < unsigned(v.count) && unsigned(fi) < unsigned(v.fieldCount)) {
        const detail::ScanField &f = v.fields[fi];
        const char *p = v.records + qint64(rec) * v.recordLength + f.offset;
        int64_t cents = 0;
        if ((f.twoDecimals && fixedCents(p, f.length, cents)) || (f.number && parseCents(p, f.length, cents)))
            return Money::fromCents(cents);
    }
    return moneySlow(rec, fi);
}

Money Table::moneySlow(int rec, int fi) const
{
    return Money::fromCents(rescale(decimal(rec, fi), 2).units);
}

int64_t Table::integer(int rec, int fi) const
{
    Decimal v = decimal(rec, fi);
    int64_t u = v.units;
    for (int i = 0; i < v.scale; ++i)
        u /= 10;
    return u;
}

QDate Table::date(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char *record = d->recordBytes(rec);
    if (d->nullFlagsField >= 0 && d->isNull(record, fi))
        return QDate();
    const char *p = record + f.offset;
    if (f.type == FieldType::DateTime) {
        const uint32_t jd = le32(p);
        return jd ? QDate::fromJulianDay(jd) : QDate();
    }
    if (f.type != FieldType::Date || f.length < 8)
        return QDate();
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return QDate();
        v[i] = p[i] - '0';
    }
    const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int m = v[4] * 10 + v[5];
    const int day = v[6] * 10 + v[7];
    const QDate out(y, m, day);
    return out.isValid() ? out : QDate();
}

bool Table::logical(int rec, int fi) const
{
    const FieldDef &f = field(fi);
    const char c = d->recordBytes(rec)[f.offset];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

QString Table::text(int rec, const QString &n) const { return text(rec, d->fieldOrThrow(n)); }
Money Table::money(int rec, const QString &n) const { return money(rec, d->fieldOrThrow(n)); }
int64_t Table::integer(int rec, const QString &n) const { return integer(rec, d->fieldOrThrow(n)); }
Decimal Table::decimal(int rec, const QString &n) const { return decimal(rec, d->fieldOrThrow(n)); }
QDate Table::date(int rec, const QString &n) const { return date(rec, d->fieldOrThrow(n)); }
bool Table::logical(int rec, const QString &n) const { return logical(rec, d->fieldOrThrow(n)); }

// --- writing ---------------------------------------------------------------------------------

static QByteArray formatNumber(const TableImpl &t, const FieldDef &f, Decimal v)
{
    bool exact = true;
    const Decimal r = rescale(v, f.decimals, &exact);
    if (!exact)
        t.fail(u"hodnota %1 má viac desatinných miest, ako pole %2 %3 dovoľuje"_s.arg(v.toString(), f.name, typeText(f)));
    const QByteArray s = r.toString().toLatin1();
    if (s.size() > f.length)
        t.fail(u"hodnota %1 sa nezmestí do poľa %2 %3"_s.arg(v.toString(), f.name, typeText(f)));
    return QByteArray(f.length - s.size(), ' ') + s;
}

static void putField(TableImpl &t, int rec, int fi, const QByteArray &bytes)
{
    const FieldDef &f = t.fields[fi];
    QByteArray &r = t.editable(rec);
    r.replace(f.offset, f.length, bytes);
}

void Table::setText(int rec, int fi, const QString &value)
{
    const FieldDef &f = field(fi);
    d->requireWritable();
    d->checkRecord(rec);
    switch (f.type) {
    case FieldType::Char: {
        QString v = trimRight(value);
        QByteArray bytes;
        if (!d->codec.encode(v, bytes))
            d->fail(u"text „%1“ poľa %2 obsahuje znak, ktorý sa nedá uložiť v kódovej stránke %3"_s.arg(v, f.name, QString::fromLatin1(d->codec.name())));
        if (bytes.size() > f.length)
            d->fail(u"text „%1“ je dlhší ako pole %2 %3"_s.arg(v, f.name, typeText(f)));
        bytes.append(QByteArray(f.length - bytes.size(), ' '));
        putField(*d, rec, fi, bytes);
        return;
    }
    case FieldType::Memo: {
        QByteArray probe;
        if (!d->codec.encode(value, probe))
            d->fail(u"text poľa %1 obsahuje znak, ktorý sa nedá uložiť v kódovej stránke %2"_s.arg(f.name, QString::fromLatin1(d->codec.name())));
        d->editable(rec);
        d->pendingMemo[{rec, fi}] = value;
        return;
    }
    case FieldType::Numeric:
    case FieldType::Float: {
        if (value.trimmed().isEmpty()) {
            putField(*d, rec, fi, QByteArray(f.length, ' '));
            return;
        }
        Decimal v;
        const QByteArray a = value.trimmed().toLatin1();
        if (!parseNumber(a.constData(), int(a.size()), v))
            d->fail(u"„%1“ nie je číslo pre pole %2"_s.arg(value, f.name));
        setDecimal(rec, f.name, v);
        return;
    }
    case FieldType::Date: {
        const QString t = value.trimmed();
        if (t.isEmpty()) {
            setDate(rec, f.name, QDate());
            return;
        }
        QDate dt = QDate::fromString(t, u"dd.MM.yyyy"_s);
        if (!dt.isValid())
            dt = QDate::fromString(t, u"yyyyMMdd"_s);
        if (!dt.isValid())
            d->fail(u"„%1“ nie je dátum pre pole %2"_s.arg(value, f.name));
        setDate(rec, f.name, dt);
        return;
    }
    case FieldType::Logical: {
        const QString t = value.trimmed().toUpper();
        if (t.isEmpty() || t == u"?"_s) {
            putField(*d, rec, fi, QByteArray(1, ' '));
            return;
        }
        if (t == u"T"_s || t == u"Y"_s || t == u"A"_s || t == u".T."_s)
            setLogical(rec, f.name, true);
        else if (t == u"F"_s || t == u"N"_s || t == u".F."_s)
            setLogical(rec, f.name, false);
        else
            d->fail(u"„%1“ nie je logická hodnota pre pole %2"_s.arg(value, f.name));
        return;
    }
    default:
        d->fail(u"pole %1 typu %2 sa nedá zapisovať"_s.arg(f.name, QChar::fromLatin1(char(f.type))));
    }
}

void Table::setText(int rec, const QString &n, const QString &value) { setText(rec, d->fieldOrThrow(n), value); }

void Table::setDecimal(int rec, const QString &n, Decimal value)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        putField(*d, rec, fi, formatNumber(*d, f, value));
    } else if (f.type == FieldType::Integer) {
        bool exact = true;
        const Decimal r = rescale(value, 0, &exact);
        if (!exact || r.units < INT32_MIN || r.units > INT32_MAX)
            d->fail(u"hodnota %1 sa nezmestí do poľa %2"_s.arg(value.toString(), f.name));
        char b[4];
        putLe32(b, uint32_t(int32_t(r.units)));
        putField(*d, rec, fi, QByteArray(b, 4));
    } else {
        d->fail(u"pole %1 nie je číselné"_s.arg(f.name));
    }
}

void Table::setMoney(int rec, int fi, Money value)
{
    setDecimal(rec, field(fi).name, Decimal{value.cents(), 2});
}
void Table::setMoney(int rec, const QString &n, Money value) { setDecimal(rec, n, Decimal{value.cents(), 2}); }
void Table::setInteger(int rec, const QString &n, int64_t value) { setDecimal(rec, n, Decimal{value, 0}); }

void Table::setDate(int rec, const QString &n, const QDate &value)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    if (f.type != FieldType::Date)
        d->fail(u"pole %1 nie je dátum"_s.arg(f.name));
    if (!value.isValid()) {
        putField(*d, rec, fi, QByteArray(8, ' '));
        return;
    }
    if (value.year() < 1 || value.year() > 9999)
        d->fail(u"dátum poľa %1 je mimo rozsahu"_s.arg(f.name));
    putField(*d, rec, fi, QString::asprintf("%04d%02d%02d", value.year(), value.month(), value.day()).toLatin1());
}

void Table::setLogical(int rec, const QString &n, bool value)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    if (f.type != FieldType::Logical)
        d->fail(u"pole %1 nie je logické"_s.arg(f.name));
    putField(*d, rec, fi, QByteArray(1, value ? 'T' : 'F'));
}

void Table::setBlank(int rec, const QString &n)
{
    const int fi = d->fieldOrThrow(n);
    const FieldDef &f = d->fields[fi];
    d->requireWritable();
    d->checkRecord(rec);
    if (f.type == FieldType::Memo) {
        d->editable(rec);
        d->pendingMemo[{rec, fi}] = QString();
        return;
    }
    putField(*d, rec, fi, f.type == FieldType::Integer ? QByteArray(4, '\0') : QByteArray(f.length, ' '));
}

int Table::appendBlank()
{
    d->requireWritable();
    const int rec = d->recordCount();
    QByteArray bytes(d->recordLength, ' ');
    for (const FieldDef &f : d->fields)
        if (f.type == FieldType::Integer || f.type == FieldType::Double || f.type == FieldType::Currency
            || f.type == FieldType::DateTime || (f.type == FieldType::Memo && f.length == 4) || f.isSystem())
            bytes.replace(f.offset, f.length, QByteArray(f.length, '\0'));
    d->unsync();
    d->pending.emplace(rec, bytes);
    ++d->appended;
    return rec;
}

void Table::copyFields(int rec, const Table &source, int from)
{
    for (int si = 0; si < source.fieldCount(); ++si) {
        const FieldDef &sf = source.field(si);
        if (sf.isSystem())
            continue;
        const int ti = fieldIndex(sf.name);
        if (ti < 0)
            continue;
        const FieldDef &tf = d->fields[ti];
        if (source.isBlank(from, sf.name)) {
            setBlank(rec, tf.name);
            continue;
        }
        switch (tf.type) {
        case FieldType::Numeric:
        case FieldType::Float:
        case FieldType::Integer:
            if (sf.type == FieldType::Char || sf.type == FieldType::Memo) {
                const QString t = source.text(from, si).trimmed();
                Decimal v;
                const QByteArray a = t.toLatin1();
                if (parseNumber(a.constData(), int(a.size()), v))
                    setDecimal(rec, tf.name, v);
                else
                    setBlank(rec, tf.name);
            } else {
                setDecimal(rec, tf.name, source.decimal(from, si));
            }
            break;
        case FieldType::Date:
            setDate(rec, tf.name, source.date(from, si));
            break;
        case FieldType::Logical:
            if (sf.type == FieldType::Logical)
                setLogical(rec, tf.name, source.logical(from, si));
            else
                setText(rec, ti, source.text(from, si));
            break;
        case FieldType::Char:
            if (sf.type == FieldType::Date)
                setText(rec, ti, source.date(from, si).isValid() ? source.date(from, si).toString(u"yyyyMMdd"_s) : QString());
            else
                setText(rec, ti, source.text(from, si).trimmed().isEmpty() ? QString() : (sf.type == FieldType::Char || sf.type == FieldType::Memo ? source.text(from, si) : source.text(from, si).trimmed()));
            break;
        case FieldType::Memo:
            setText(rec, ti, source.text(from, si));
            break;
        default:
            break;
        }
    }
}

bool Table::hasPending(int rec) const { return d->pending.count(rec) > 0; }
bool Table::hasPendingEdits() const { return !d->pending.empty(); }

void Table::commit(int rec)
{
    d->requireWritable();
    // New records reach the file in order.
    if (rec > d->storedCount && rec < d->recordCount())
        for (int r = d->storedCount; r < rec; ++r)
            d->commitOne(d->storedCount);
    d->commitOne(rec >= d->storedCount ? d->storedCount : rec);
}

void Table::commitAll()
{
    if (d->pending.empty())
        return;
    d->requireWritable();
    // Memo blocks of every record first.
    bool memoWritten = false;
    for (auto it = d->pendingMemo.begin(); it != d->pendingMemo.end(); it = d->pendingMemo.erase(it)) {
        const FieldDef &f = d->fields[it->first.second];
        const uint32_t blk = it->second.isEmpty() ? 0 : d->writeMemo(it->second);
        d->editable(it->first.first).replace(f.offset, f.length, d->memoPointerBytes(blk, f.length));
        memoWritten = true;
    }
    if (memoWritten)
        syncOrThrow(d->memoFd, d->memoPath);
    // Changed records in place, then the new ones after the stored ones, then the count.
    QByteArray tail;
    std::vector<std::pair<qint64, QByteArray>> inPlace;
    for (auto &[rec, bytes] : d->pending) {
        if (rec < d->storedCount)
            inPlace.emplace_back(d->headerLength + qint64(rec) * d->recordLength, bytes);
        else
            tail.append(bytes);
    }
    d->writeInPlace(inPlace);
    for (auto &[rec, bytes] : d->pending)
        if (rec < d->storedCount)
            d->data.write(qint64(rec) * d->recordLength, bytes.constData(), d->recordLength);
    const int added = d->appended;
    if (!tail.isEmpty()) {
        tail.append('\x1A');
        d->writeAt(d->fd, d->headerLength + qint64(d->storedCount) * d->recordLength, tail.constData(), tail.size(), d->path);
    }
    syncOrThrow(d->fd, d->path);
    d->journalDone();
    if (added > 0) {
        char head[7];
        const QDate today = QDate::currentDate();
        head[0] = char(today.year() - 1900);
        head[1] = char(today.month());
        head[2] = char(today.day());
        putLe32(head + 3, uint32_t(d->storedCount + added));
        d->writeAt(d->fd, 1, head, 7, d->path);
        syncOrThrow(d->fd, d->path);
        d->header.replace(1, 7, QByteArray(head, 7));
        tail.chop(1);
        d->data.append(tail);
        d->storedCount += added;
        d->appended = 0;
    }
    d->pending.clear();
    d->sync();
}

void Table::revert(int rec)
{
    if (!d->pending.count(rec))
        return;
    d->unsync();
    d->pending.erase(rec);
    for (auto it = d->pendingMemo.lower_bound({rec, 0}); it != d->pendingMemo.end() && it->first.first == rec;)
        it = d->pendingMemo.erase(it);
    if (rec >= d->storedCount) {
        // Later new records move up by one.
        std::map<int, QByteArray> moved;
        for (auto &[r, bytes] : d->pending)
            moved.emplace(r > rec ? r - 1 : r, std::move(bytes));
        d->pending = std::move(moved);
        std::map<std::pair<int, int>, QString> movedMemo;
        for (auto &[key, text] : d->pendingMemo)
            movedMemo.emplace(std::pair<int, int>{key.first > rec ? key.first - 1 : key.first, key.second}, text);
        d->pendingMemo = std::move(movedMemo);
        --d->appended;
    }
    d->sync();
}

void Table::revertAll()
{
    d->pending.clear();
    d->pendingMemo.clear();
    d->appended = 0;
    d->sync();
}

void Table::markDeleted(int rec, bool deleted)
{
    d->requireWritable();
    d->checkRecord(rec);
    const char mark = deleted ? '*' : ' ';
    d->unsync();
    if (rec >= d->storedCount) {
        d->pending[rec][0] = mark;
        return;
    }
    auto it = d->pending.find(rec);
    if (it != d->pending.end())
        it->second[0] = mark;
    d->writeAt(d->fd, d->headerLength + qint64(rec) * d->recordLength, &mark, 1, d->path);
    syncOrThrow(d->fd, d->path);
    d->data.write(qint64(rec) * d->recordLength, &mark, 1);
    d->sync();
}

void Table::pack()
{
    commitAll();
    std::vector<QByteArray> records;
    records.reserve(size_t(d->storedCount));
    for (int r = 0; r < d->storedCount; ++r)
        if (*d->recordBytes(r) != '*')
            records.push_back(QByteArray(d->recordBytes(r), d->recordLength));
    d->rewrite(d->fields, records, d->version, false);
}

void Table::zap()
{
    d->requireWritable();
    revertAll();
    d->rewrite(d->fields, {}, d->version, false);
}

void Table::reorder(const std::vector<int> &order)
{
    commitAll();
    std::vector<char> seen(size_t(d->storedCount), 0);
    std::vector<QByteArray> records;
    records.reserve(order.size());
    for (int r : order) {
        d->checkRecord(r);
        if (seen[size_t(r)]++)
            d->fail(u"nové poradie uvádza záznam č. %1 dvakrát"_s.arg(r + 1));
        records.push_back(QByteArray(d->data.at(qint64(r) * d->recordLength), d->recordLength));
    }
    for (int r = 0; r < d->storedCount; ++r)
        if (!seen[size_t(r)] && *d->data.at(qint64(r) * d->recordLength) != '*')
            d->fail(u"nové poradie vynecháva záznam č. %1"_s.arg(r + 1));
    d->rewrite(d->fields, records, d->version, false);
}

std::vector<int> Table::sortedRecords(const std::function<bool(int, int)> &less, bool includeDeleted) const
{
    std::vector<int> recs;
    recs.reserve(size_t(recordCount()));
    for (int r = 0; r < recordCount(); ++r)
        if (includeDeleted || !isDeleted(r))
            recs.push_back(r);
    std::stable_sort(recs.begin(), recs.end(), less);
    return recs;
}

} // namespace omra::dbf
