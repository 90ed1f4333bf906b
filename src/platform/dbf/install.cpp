// Putting new table files in place of old ones: temporary files, the marker of a replacement
// of a table together with its memo file, and the clean-up after a process that died.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include "platform/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <map>
#include <fcntl.h>

namespace omra::dbf {

QString tempNameFor(const QString &path, const QString &what)
{
    const QFileInfo fi(path);
    return fi.path() + u"/."_s + fi.fileName() + u'.' + what + QString::number(::getpid());
}

// Writes a new file completely and flushes it; returns its open descriptor.
int writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray n = QFile::encodeName(path);
    const int f = ::open(n.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f < 0)
        throw Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(userFileName(path), sysError()));
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(f, bytes.constData() + done, size_t(bytes.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            const QString e = sysError();
            ::close(f);
            ::unlink(n.constData());
            throw Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(userFileName(path), e));
        }
        done += w;
    }
    if (::fsync(f) != 0) {
        const QString e = sysError();
        ::close(f);
        ::unlink(n.constData());
        throw Error(u"Súbor %1 sa nedá uložiť na disk: %2"_s.arg(userFileName(path), e));
    }
    return f;
}

NewFile::NewFile(const QString &path) : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(path, sysError()));
}

NewFile::~NewFile()
{
    if (m_fd >= 0) {   // not finished: a failure on the way
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

void NewFile::failWith(const QString &what)
{
    const QString e = sysError();
    ::close(m_fd);
    m_fd = -1;
    ::unlink(QFile::encodeName(m_path).constData());
    throw Error(what.arg(m_path, e));
}

char *NewFile::grow(qint64 n)
{
    constexpr qint64 kChunk = qint64(8) << 20;
    if (m_used + n > m_buffer.size()) {
        flushBuffer();
        if (n > m_buffer.size())
            m_buffer = QByteArray(std::max(n, kChunk), Qt::Uninitialized);   // empty now: nothing to keep
    }
    char *p = m_buffer.data() + m_used;
    m_used += n;
    return p;
}

void NewFile::flushBuffer()
{
    qint64 done = 0;
    while (done < m_used) {
        const ssize_t w = ::write(m_fd, m_buffer.constData() + done, size_t(m_used - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            failWith(u"Súbor %1 sa nedá zapísať: %2"_s);
        done += w;
    }
    m_used = 0;
}

int NewFile::finish()
{
    flushBuffer();
    if (::fsync(m_fd) != 0)
        failWith(u"Súbor %1 sa nedá uložiť na disk: %2"_s);
    const int f = m_fd;
    m_fd = -1;
    return f;
}

void renameOrThrow(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw Error(u"Súbor %1 sa nedá nahradiť: %2"_s.arg(userFileName(to), sysError()));
}

static QString installMarkerFor(const QString &table)
{
    const QFileInfo fi(table);
    return fi.path() + u"/."_s + fi.fileName() + u".install"_s;
}

void installTableFiles(const QString &tmpTable, const QString &tmpMemo, const QString &table, const QString &memo)
{
    const QString dir = QFileInfo(table).path();
    // A journal of the table being replaced must not be replayed into the new one.
    ::unlink(QFile::encodeName(Table::journalPathFor(table)).constData());
    if (tmpMemo.isEmpty() || !QFileInfo::exists(memo) || !QFileInfo::exists(table)) {
        // Nothing refers to the memo file that is replaced: memo first, then the table.
        if (!tmpMemo.isEmpty())
            renameOrThrow(tmpMemo, memo);
        renameOrThrow(tmpTable, table);
        syncDirectory(dir);
        return;
    }
    // The old table refers to the old memo file: note both moves in a marker first, so that an
    // open after a crash between them completes the second one.
    const QString marker = installMarkerFor(table);
    const QByteArray lines = QFile::encodeName(QFileInfo(tmpMemo).fileName()) + '\n' + QFile::encodeName(QFileInfo(memo).fileName())
                             + '\n' + QFile::encodeName(QFileInfo(tmpTable).fileName()) + '\n'
                             + QFile::encodeName(QFileInfo(table).fileName()) + '\n';
    ::close(writeNewFile(marker, lines));
    syncDirectory(dir);
    renameOrThrow(tmpMemo, memo);
    renameOrThrow(tmpTable, table);
    syncDirectory(dir);
    ::unlink(QFile::encodeName(marker).constData());
    syncDirectory(dir);
}

namespace {

// The hidden files of each folder looked at while a LeftoverSweep lives (null when none does).
thread_local std::map<QString, QStringList> *sweptFolders = nullptr;

QStringList hiddenFiles(const QString &dir)
{
    QStringList out;
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return out;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] != '.' || e->d_type == DT_DIR || std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        out << QFile::decodeName(e->d_name);
    }
    ::closedir(d);
    return out;
}

} // namespace

LeftoverSweep::LeftoverSweep()
    : m_outer(sweptFolders == nullptr)
{
    if (m_outer)
        sweptFolders = new std::map<QString, QStringList>;
}

LeftoverSweep::~LeftoverSweep()
{
    if (m_outer) {
        delete sweptFolders;
        sweptFolders = nullptr;
    }
}

// Temporary files that a rewrite or a copy of this table left behind when its process died
// (the process id is part of each name; files of a process that still runs are kept).
void removeLeftovers(const QString &table)
{
    const QFileInfo fi(table);
    const QString base = fi.completeBaseName();
    static const QRegularExpression own(u"^\\.(.+)\\.(?:new|tmp)(\\d+)$"_s);
    static const QRegularExpression copy(u"^\\.new(\\d+)_(.+)$"_s);
    QStringList listed;
    QStringList *entries = &listed;
    if (sweptFolders) {
        auto it = sweptFolders->find(fi.path());
        if (it == sweptFolders->end())
            it = sweptFolders->emplace(fi.path(), hiddenFiles(fi.path())).first;
        entries = &it->second;
    } else {
        listed = hiddenFiles(fi.path());
    }
    for (qsizetype i = 0; i < entries->size();) {
        const QString e = entries->at(i);
        QString of = e, pid;
        if (const auto m = own.match(of); m.hasMatch()) {
            of = m.captured(1);
            pid = m.captured(2);
        }
        if (const auto c = copy.match(of); c.hasMatch()) {   // a copy's table, or a temporary file of it
            of = c.captured(2);
            pid = c.captured(1);
        }
        if (pid.isEmpty() || QFileInfo(of).completeBaseName().compare(base, Qt::CaseInsensitive) != 0) {
            ++i;
            continue;
        }
        const pid_t p = pid_t(pid.toLongLong());
        if (p > 0 && p != ::getpid() && ::kill(p, 0) != 0 && errno == ESRCH)
            QFile::remove(fi.path() + u'/' + e);
        // Looked at once: kept or removed, it is not looked at again in this sweep.
        entries->removeAt(i);
    }
}

void finishInterruptedInstall(const QString &table)
{
    const QString marker = installMarkerFor(table);
    QFile m(marker);
    if (!m.exists() || !m.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = m.readAll().split('\n');
    m.close();
    const QString dir = QFileInfo(table).path() + u'/';
    if (lines.size() >= 4) {
        for (int i = 0; i + 1 < 4; i += 2) {
            const QString from = dir + QFile::decodeName(lines[i]);
            const QString to = dir + QFile::decodeName(lines[i + 1]);
            if (!lines[i].isEmpty() && !lines[i].contains('/') && !lines[i + 1].contains('/') && QFileInfo::exists(from))
                ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
        }
    }
    syncDirectory(QFileInfo(table).path());
    ::unlink(QFile::encodeName(marker).constData());
    syncDirectory(QFileInfo(table).path());
}

} // namespace omra::dbf
