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

int removeFile(const QString &path) { return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno; }

void exitImmediately(int status)
{
    // _exit skips the normal flushing of stdio, so buffered output would be lost without this.
    std::fflush(nullptr);
    ::_exit(status);
}

int takeLockFile(const QString &path, const QByteArray &text)
{
    const QByteArray name = QFile::encodeName(path);
    // Another process may remove the file between our open and our lock (it ended and let go):
    // a lock on a file that is no longer the one under the name holds nothing, so try again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return -errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno == EAGAIN ? EWOULDBLOCK : errno;
            ::close(fd);
            return -error;
        }
        struct stat held{}, named{};
        if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0 || held.st_dev != named.st_dev
            || held.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        if (::ftruncate(fd, 0) != 0) {
            const int error = errno;
            ::close(fd);
            return -error;
        }
        qsizetype written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : ENOSPC;
                ::unlink(name.constData());
                ::close(fd);
                return -error;
            }
            written += n;
        }
        return fd;
    }
    return -EAGAIN;
}

void releaseLockFile(const QString &path, int handle)
{
    if (handle < 0)
        return;
    // Removed while still locked, so that nobody takes a file that is about to go.
    ::unlink(QFile::encodeName(path).constData());
    ::close(handle);
}

} // namespace omra
