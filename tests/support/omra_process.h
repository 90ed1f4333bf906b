// Runs the program binary of the build as a batch command in a folder, for the tests of the
// commands: its status and what it printed on each stream.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace omra::testing {

struct OmraRun
{
    int code;   // -1 when it did not end normally
    QString out, err;
};

// With `env` the program runs in that environment (a home folder of its own) instead of the test's.
// With `input` that is what the program reads on its standard input (then closed).
inline OmraRun runOmraIn(const QString &folder, const QStringList &args, const QProcessEnvironment &env = {},
                         const QByteArray &input = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(QStringLiteral(OMRA_BINARY), args);
    p.waitForStarted(60000);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace omra::testing
