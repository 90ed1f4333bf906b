#include "platform/core/reflink.h"

#include "platform/core/files.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace omra {

bool cloneFileAtomically(const QString &from, const QString &to)
{
#ifdef FICLONE
    const QFileInfo info(to);
    if (!QFileInfo(from).isFile() || (info.exists() && !info.isFile()))
        return false;
    const int src = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (src < 0)
        return false;
    const QByteArray tmp = QFile::encodeName(info.absolutePath() + u"/."_s + info.fileName() + u".tmp"_s + QString::number(::getpid()));
    const int dst = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (dst < 0) {
        ::close(src);
        return false;
    }
    const bool cloned = ::ioctl(dst, FICLONE, src) == 0 && ::fsync(dst) == 0;
    ::close(src);
    if (::close(dst) != 0 || !cloned || ::rename(tmp.constData(), QFile::encodeName(to).constData()) != 0) {
        ::unlink(tmp.constData());
        return false;
    }
    syncDirectory(info.absolutePath());
    return true;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return false;
#endif
}

bool cloneInto(int dst, int src)
{
#ifdef FICLONE
    return ::ioctl(dst, FICLONE, src) == 0;
#else
    Q_UNUSED(dst);
    Q_UNUSED(src);
    return false;
#endif
}

} // namespace omra
