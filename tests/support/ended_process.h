// The id of a process that has ended, for the tests of what such a process leaves behind.
#pragma once

#include <QProcess>
#include <QString>

namespace omra::testing {

// Starts a short process and waits until it has ended; its id then names no running process
// (until the system gives it out again, which takes far longer than a test).
inline QString endedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    if (!p.waitForStarted())
        return QStringLiteral("999999");
    const QString id = QString::number(p.processId());
    p.waitForFinished();
    return id;
}

} // namespace omra::testing
