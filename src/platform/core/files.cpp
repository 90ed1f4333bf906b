#include "platform/core/files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
        if (match.isEmpty())
            return path;
        current = current.isEmpty() ? match : (current.endsWith(u'/') ? QString(current + match) : QString(current + u'/' + match));
    }
    return current;
}

void syncDirectory(const QString &dir)
{
    const QByteArray d = QFile::encodeName(dir.isEmpty() ? u"."_s : dir);
    int fd = ::open(d.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString writeFileAtomically(const QString &path, const QByteArray &data)
{
    const QFileInfo info(path);
    const QString tmp = info.absolutePath() + u"/."_s + info.fileName() + u".tmp"_s + QString::number(::getpid());
    const QByteArray tmpName = QFile::encodeName(tmp);
    int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return u"Súbor %1 sa nedá zapísať: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    qsizetype done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const QString e = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(tmpName.constData());
            return u"Súbor %1 sa nedá zapísať: %2"_s.arg(path, e);
        }
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const QString e = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(tmpName.constData());
        return u"Súbor %1 sa nedá zapísať: %2"_s.arg(path, e);
    }
    if (::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString e = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(tmpName.constData());
        return u"Súbor %1 sa nedá nahradiť: %2"_s.arg(path, e);
    }
    syncDirectory(info.absolutePath());
    return QString();
}

} // namespace omra
