/*
 * Thin wrappers over POSIX calls that turn paths into the file system's encoding and report
 * failure by return value.
 */
#include "platform/core/system.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace omra {

int makeDirectory(const QString &dir) { return ::mkdir(QFile::encodeName(dir).constData(), 0777) == 0 ? 0 : errno; }

int renameFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

void exitImmediately(int status)
{
    // _exit skips the normal flushing of stdio, so buffered output would be lost without this.
    std::fflush(nullptr);
    ::_exit(status);
}

bool removeUnheldLockFile(const QString &path, const std::function<bool()> &stale)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    bool removed = false;
    // The lock attempt does not wait: while another process holds the lock, stale() is not asked
    // and the file stays.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = stale() && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace omra
