#include "shell/program_lock.h"

#include "platform/core/system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

ProgramLock::ProgramLock(const QString &programFolder)
    : m_folder(QDir(programFolder).absolutePath()), m_lock(m_folder + u'/' + fileName())
{
    // Only a lock whose program has ended counts as stale, however old it is.
    m_lock.setStaleLockTime(0);
}

bool ProgramLock::acquire()
{
    if (m_lock.tryLock(0))
        return true;
    return m_lock.error() == QLockFile::LockFailedError && removeIfStale() && m_lock.tryLock(0);
}

// A running program holds its lock file open with a file lock on it for as long as it runs
// (QLockFile does so), whatever the file says. So a lock file whose file lock can be taken is
// held by nobody, also when its text is empty or garbled (a disk that was full, a crash while it
// was written): it is removed. The one exception is a lock file that another copy has just made
// and not yet locked: it is still empty and new.
bool ProgramLock::removeIfStale()
{
    const QString path = m_folder + u'/' + fileName();
    return removeUnheldLockFile(path, [&path] {
        const QFileInfo info(path);
        const bool fresh = info.size() == 0 && qAbs(info.lastModified().secsTo(QDateTime::currentDateTime())) < 2;
        return !fresh;
    });
}

QString ProgramLock::failureMessage() const
{
    if (m_lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        m_lock.getLockInfo(&pid, &host, &app);
        const QString process = pid > 0 ? u"\n(proces č. %1)."_s.arg(pid) : u"."_s;
        return u"Program OMRA už pracuje s údajmi v priečinku\n%1%2\n\n"
               u"S tými istými údajmi môže naraz pracovať iba jeden program. "
               u"Toto spustenie sa končí a nič nezmenilo."_s.arg(QDir::toNativeSeparators(m_folder), process);
    }
    return u"Do priečinka programu\n%1\nsa nedá zapisovať, program sa nedá spustiť."_s.arg(QDir::toNativeSeparators(m_folder));
}

} // namespace omra::shell
