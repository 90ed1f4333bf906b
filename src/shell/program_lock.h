// The lock of the data: one running program per program folder. A second copy started on the
// same folder finds the lock taken and ends without touching anything. A lock file that no
// running program holds (left behind by a program that ended, or empty or garbled) is taken over.
#pragma once

#include <QLockFile>
#include <QString>

namespace omra::shell {

class ProgramLock
{
public:
    explicit ProgramLock(const QString &programFolder);

    // Takes the lock; false when another running program holds it or it cannot be written.
    bool acquire();
    void release() { m_lock.unlock(); }
    // The Slovak message for a failed acquire().
    QString failureMessage() const;

    static QString fileName() { return QStringLiteral(".omra.lock"); }

private:
    bool removeIfStale();

    QString m_folder;
    QLockFile m_lock;
};

} // namespace omra::shell
