#include "platform/core/files.h"

#include "platform/core/file_errors.h"
#include "platform/core/reflink.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace omra {

QString resolveCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? u"/"_s : QString();
    // Builds the real path one component at a time, listing a folder only when the name as spelt
    // is not there. With "data/omra.dbf" on disk, "Data/OMRA.DBF" becomes "data" and then
    // "data/omra.dbf". If several entries differ only in case, the first one listed wins.
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const QString direct = current.isEmpty() ? part : (current.endsWith(u'/') ? QString(current + part) : QString(current + u'/' + part));
        if (part == u"."_s || part == u".."_s || QFileInfo::exists(direct)) {
            current = direct;
            continue;
        }
        QDir dir(current.isEmpty() ? u"."_s : current);
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        for (const QString &e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        // One component without a match gives up the whole lookup: the path comes back as the
        // caller spelt it, including the components already matched.
        if (match.isEmpty())
            return path;
        current = current.isEmpty() ? match : (current.endsWith(u'/') ? QString(current + match) : QString(current + u'/' + match));
    }
    return current;
}

// Failures are passed over: in writeFileAtomically the rename has already taken effect, and only
// its survival of a power loss is still open.
void syncDirectory(const QString &dir)
{
    const QByteArray d = QFile::encodeName(dir.isEmpty() ? u"."_s : dir);
    int fd = ::open(d.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {

// Every byte of `data` to `fd`; 0 or the system's error number.
int writeAll(int fd, const char *data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

} // namespace

bool isSpecialFile(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

QString writeFileAtomically(const QString &path, const QByteArray &data)
{
    const QFileInfo info(path);
    if (isSpecialFile(path)) {
        // A device or a pipe (/dev/stdout) is written to as it is, never replaced by a file.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return fileFailure(path, u"sa nedá zapísať"_s, errno);
        int e = writeAll(fd, data.constData(), data.size());
        if (::close(fd) != 0 && e == 0)
            e = errno;
        return e == 0 ? QString() : fileFailure(path, u"sa nedá zapísať"_s, e);
    }
    const QString tmp = info.absolutePath() + u"/."_s + info.fileName() + u".tmp"_s + QString::number(::getpid());
    const QByteArray tmpName = QFile::encodeName(tmp);
    int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fileFailure(path, u"sa nedá zapísať"_s, errno);
    qsizetype done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            ::unlink(tmpName.constData());
            return fileFailure(path, u"sa nedá zapísať"_s, e);
        }
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmpName.constData());
        return fileFailure(path, u"sa nedá zapísať"_s, e);
    }
    if (::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
        const int e = errno;
        ::unlink(tmpName.constData());
        return fileFailure(path, u"sa nedá nahradiť"_s, e);
    }
    syncDirectory(info.absolutePath());
    return QString();
}

QString copyFileAtomically(const QString &from, const QString &to)
{
    // Where the file system can share the blocks, the copy takes no space of its own.
    if (cloneFileAtomically(from, to))
        return QString();
    const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fileFailure(from, u"sa nedá prečítať"_s, errno);
    QByteArray data;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return fileFailure(from, u"sa nedá prečítať"_s, e);
        }
        if (n == 0)
            break;
        data.append(buf, n);
    }
    ::close(fd);
    return writeFileAtomically(to, data);
}

QString copyFileAtomically(const QString &from, const QString &to, const CopyReport &report, bool *stopped)
{
    *stopped = false;
    if (!report || isSpecialFile(to))
        return copyFileAtomically(from, to);
    const int src = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (src < 0)
        return fileFailure(from, u"sa nedá prečítať"_s, errno);
    struct stat st {};
    const qint64 whole = ::fstat(src, &st) == 0 ? qint64(st.st_size) : 0;
    const QFileInfo info(to);
    const QByteArray tmp = QFile::encodeName(info.absolutePath() + u"/."_s + info.fileName() + u".tmp"_s + QString::number(::getpid()));
    const int dst = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (dst < 0) {
        const int e = errno;
        ::close(src);
        return fileFailure(to, u"sa nedá zapísať"_s, e);
    }
    // Ends the copy without naming it: the temporary file goes, `to` stays as it was.
    const auto abandon = [&](const QString &why) {
        ::close(src);
        ::close(dst);
        ::unlink(tmp.constData());
        return why;
    };
    constexpr qint64 kReportEvery = qint64(4) << 20;
    qint64 copied = 0;
    if (cloneInto(dst, src)) {
        copied = whole;   // shared blocks: nothing to copy
    } else {
        std::vector<char> buf(size_t(1) << 20);
        qint64 reported = 0;
        for (;;) {
            const ssize_t n = ::read(src, buf.data(), buf.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return abandon(fileFailure(from, u"sa nedá prečítať"_s, errno));
            if (n == 0)
                break;
            if (const int e = writeAll(dst, buf.data(), n); e != 0)
                return abandon(fileFailure(to, u"sa nedá zapísať"_s, e));
            copied += n;
            if (copied - reported >= kReportEvery) {
                reported = copied;
                if (!report(copied, std::max(whole, copied))) {
                    *stopped = true;
                    return abandon(QString());
                }
            }
        }
    }
    if (!report(copied, std::max(whole, copied))) {
        *stopped = true;
        return abandon(QString());
    }
    ::close(src);
    int e = ::fsync(dst) == 0 ? 0 : errno;
    if (::close(dst) != 0 && e == 0)
        e = errno;
    if (e != 0) {
        ::unlink(tmp.constData());
        return fileFailure(to, u"sa nedá zapísať"_s, e);
    }
    if (::rename(tmp.constData(), QFile::encodeName(to).constData()) != 0) {
        e = errno;
        ::unlink(tmp.constData());
        return fileFailure(to, u"sa nedá nahradiť"_s, e);
    }
    syncDirectory(info.absolutePath());
    return QString();
}

int removeTemporariesOfEndedProcesses(const QString &dir)
{
    // ".{file}.new{pid}" and ".{file}.tmp{pid}" beside a file, ".new{pid}_{file}" for a new one.
    static const QRegularExpression beside(u"^\\..+\\.(?:new|tmp)(\\d+)$"_s);
    // Both patterns demand digits, so a name such as ".a.dbf.new", which tells nothing about its
    // process, is left alone.
    static const QRegularExpression made(u"^\\.new(\\d+)_.+$"_s);
    int removed = 0;
    const QDir d(dir);
    for (const QString &e : d.entryList({u".*"_s}, QDir::Files | QDir::Hidden | QDir::System)) {
        QString pid;
        if (const auto m = beside.match(e); m.hasMatch())
            pid = m.captured(1);
        else if (const auto n = made.match(e); n.hasMatch())
            pid = n.captured(1);
        if (pid.isEmpty())
            continue;
        const pid_t p = pid_t(pid.toLongLong());
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves
        // that it has ended; EPERM means it runs under another user, so its file stays. A number
        // since reused by another program also keeps the file. Zero is excluded because kill would
        // take it as the caller's process group.
        if (p > 0 && p != ::getpid() && ::kill(p, 0) != 0 && errno == ESRCH && QFile::remove(d.filePath(e)))
            ++removed;
    }
    return removed;
}

} // namespace omra
