// Opening a table: the file opened and locked (and registered among the tables this process
// holds), an interrupted update completed, the header parsed, the records mapped or read.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"
#include "platform/core/files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace omra::dbf {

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
    // Never destroyed: a table closed by another static object's destructor at exit still
    // finds it.
    static OpenFiles *f = new OpenFiles;
    return *f;
}
// A child process made by fork() holds none of its parent's tables. Call with `lock` held.
void forgetIfForked(OpenFiles &f)
{
    if (f.owner != ::getpid()) {
        f.held.clear();
        f.owner = ::getpid();
    }
}

} // namespace

QString openError(int e)
{
    switch (e) {
    case ENOENT: return u"súbor neexistuje"_s;
    case EACCES: case EPERM: return u"prístup je zamietnutý"_s;
    case EISDIR: return u"je to priečinok, nie súbor"_s;
    default: return systemReason(e);
    }
}

QByteArray readAt(int fd, qint64 offset, qint64 size)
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

int TableImpl::openFile(int openFd, struct stat &st)
{
    if (openFd >= 0) {
        ::fstat(openFd, &st);
        return openFd;
    }
    const QByteArray name = QFile::encodeName(path);
    int f = ::open(name.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (f < 0 && !readOnly && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        readOnly = true;
        f = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (f < 0)
        throw Error(u"Tabuľku %1 nie je možné otvoriť: %2"_s.arg(userFileName(path), openError(errno)));
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        throw Error(u"Tabuľku %1 nie je možné otvoriť: %2"_s.arg(userFileName(path), u"nie je to súbor"_s));
    }
    return f;
}

bool TableImpl::lockFile(int f, const struct stat &st, bool wantExclusive, bool alreadyLocked)
{
    const std::pair<uint64_t, uint64_t> key{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    bool heldHere = false;
    {
        OpenFiles &of = openFiles();
        std::lock_guard<std::mutex> g(of.lock);
        forgetIfForked(of);
        heldHere = of.held.find(key) != of.held.end();
        if (heldHere && wantExclusive) {
            ::close(f);
            throw Error(u"Tabuľka %1 je už otvorená."_s.arg(userFileName(path)));
        }
        if (!heldHere && !alreadyLocked && ::flock(f, (wantExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            const int e = errno;
            ::close(f);
            if (e == EWOULDBLOCK)
                throw Error(u"Tabuľka %1 je otvorená iným programom. Zatvorte ho a skúste znova."_s.arg(userFileName(path)), Error::Kind::InUse);
            throw Error(u"Tabuľku %1 nie je možné uzamknúť: %2"_s.arg(userFileName(path), openError(e)));
        }
        auto &counts = of.held[key];
        (wantExclusive ? counts.first : counts.second)++;
    }
    fd = f;
    fileKey = key;
    exclusive = wantExclusive;
    return heldHere;
}

void TableImpl::takeHeader(const ParsedHeader &h, const QByteArray &head)
{
    problems = h.problems;
    notes = h.notes;
    uncounted = h.uncounted;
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
    for (const FieldDef &f : h.fields) {
        byName.insert(f.name, int(fields.size()));
        if (f.isSystem() && f.name == u"_nullflags"_s)
            nullFlagsField = int(fields.size());
        // Variable-length fields take a bit of their own before the null bit.
        if (f.type == FieldType::Varchar || f.type == FieldType::Varbinary)
            ++bit;
        nullBit.push_back((f.flags & 0x02) && !f.isSystem() ? bit++ : -1);
        fields.append(f);
    }
    if (nullFlagsField < 0)
        std::fill(nullBit.begin(), nullBit.end(), -1);
    header = head.left(headerLength);
    if (header.size() < headerLength)
        header.append(QByteArray(headerLength - header.size(), '\0'));
}

void TableImpl::readRecords(bool snapshot, const std::vector<std::pair<qint64, QByteArray>> &journal, const QByteArray &head)
{
    const qint64 bytes = qint64(storedCount) * recordLength;
    // A small table came whole with its header: its records are taken from there.
    if (head.size() >= headerLength + bytes)
        data.assign(head.mid(headerLength, bytes));
    else if (snapshot || !data.map(fd, headerLength, bytes))
        data.assign(readAt(fd, headerLength, bytes));
    if (data.size() < bytes) {
        problems << u"súbor sa nedá prečítať celý"_s;
        storedCount = int(data.size() / recordLength);
        data.truncate(qint64(storedCount) * recordLength);
    }
    if (readOnly) {
        // An update that did not finish, completed in what we read (the file stays as it is).
        for (const auto &[offset, b] : journal)
            if (offset >= headerLength && offset - headerLength + b.size() <= data.size())
                data.write(offset - headerLength, b.constData(), b.size());
    }
    pending.clear();
    pendingMemo.clear();
    appended = 0;
}

void TableImpl::load(bool wantExclusive, int openFd)
{
    unsync();
    view->fieldStore.clear();
    view->fields = nullptr;
    view->fieldCount = 0;
    closeFiles();
    finishInterruptedInstall(path);
    struct stat st {};
    const int f = openFile(openFd, st);
    // A read-only look at a table this process holds keeps the records as they are now,
    // whatever the holder commits later: those are read, not mapped.
    const bool snapshot = lockFile(f, st, wantExclusive, openFd >= 0);
    if (wantExclusive && !readOnly)
        removeLeftovers(path);
    const std::vector<std::pair<qint64, QByteArray>> journal = replayJournal(fileKey.second, st.st_size, !readOnly);

    // The header first, then the records straight into their buffer (one copy of each byte).
    QByteArray head = readAt(fd, 0, std::min<qint64>(st.st_size, 65536 + 32));
    if (readOnly) {
        // The count of an update that appends too, completed in what we read like its records.
        for (const auto &[offset, b] : journal)
            if (offset + b.size() <= 8 && offset + b.size() <= head.size())
                head.replace(offset, b.size(), b);
    }
    char lastByte = 0;
    if (st.st_size > 0 && head.size() == st.st_size)
        lastByte = head.back();
    else if (st.st_size > 0 && ::pread(fd, &lastByte, 1, st.st_size - 1) != 1)
        lastByte = 0;
    const ParsedHeader h = parseHeader(head, st.st_size, displayName, lastByte);
    if (h.headerLength < 33 || h.recordLength < 1 || head.size() < 32) {
        closeFiles();
        throw Error(u"Tabuľka %1 je poškodená: %2"_s.arg(userFileName(path), h.problems.join(u"; "_s)));
    }
    takeHeader(h, head);
    readRecords(snapshot, journal, head);
    openMemo();
    pagesLost = false;
    if (!problems.isEmpty())
        readOnly = true;
    sync();
}

std::unique_ptr<Table> Table::open(const QString &path, Mode mode)
{
    auto impl = std::make_unique<TableImpl>();
    impl->path = resolveCase(path);
    impl->displayName = QFileInfo(userFileName(impl->path)).fileName();
    impl->readOnly = mode == Mode::ReadOnly;
    impl->load(mode == Mode::Exclusive);
    return std::unique_ptr<Table>(new Table(std::move(impl)));
}

} // namespace omra::dbf
