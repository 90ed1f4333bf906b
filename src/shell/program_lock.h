// The lock of the data: one running program per program folder. A second copy started on the
// same folder finds the lock taken and ends without touching anything. The lock is a file lock
// on the file .omra.lock that ends with the process holding it, so a lock file that no running
// program holds (left by a program that was killed, empty or garbled) is simply taken over.
#pragma once

#include <QString>

namespace omra::shell {

class ProgramLock
{
public:
    explicit ProgramLock(const QString &programFolder);
    ~ProgramLock() { release(); }
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // Takes the lock; false when another running program holds it or it cannot be written.
    bool acquire();
    void release();
    // The Slovak message for a failed acquire().
    QString failureMessage() const;

    static QString fileName() { return QStringLiteral(".omra.lock"); }

private:
    QString path() const;

    QString m_folder;
    int m_handle = -1;
    int m_error = 0;
    qint64 m_holder = 0;
};

} // namespace omra::shell
