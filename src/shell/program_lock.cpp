#include "shell/program_lock.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

ProgramLock::ProgramLock(const QString &programFolder)
    : m_folder(QDir(programFolder).absolutePath()), m_lock(m_folder + u'/' + fileName())
{
    // Only a lock whose program has ended counts as stale, however old it is.
    m_lock.setStaleLockTime(0);
}

bool ProgramLock::acquire() { return m_lock.tryLock(0); }

QString ProgramLock::failureMessage() const
{
    if (m_lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        m_lock.getLockInfo(&pid, &host, &app);
        return u"Program OMRA už pracuje s údajmi v priečinku\n%1\n(proces č. %2).\n\n"
               u"S tými istými údajmi môže naraz pracovať iba jeden program. "
               u"Toto spustenie sa končí a nič nezmenilo."_s.arg(QDir::toNativeSeparators(m_folder)).arg(pid);
    }
    return u"Do priečinka programu\n%1\nsa nedá zapisovať, program sa nedá spustiť."_s.arg(QDir::toNativeSeparators(m_folder));
}

} // namespace omra::shell
