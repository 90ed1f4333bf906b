// The script that installs the Debian packages: every name it lists is one that dpkg reports as
// installed once it has run, so that a second run installs nothing and asks for nothing. A name
// that dpkg did not know (libqt6svg6-dev for qt6-svg-dev) made every build run apt-get and sudo.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDeps = QStringLiteral(OMRA_SOURCE_DIR "/scripts/deps");

QString run(const QString &program, const QStringList &args, int *status, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

} // namespace

TEST(Deps, EveryListedNameIsOneDpkgReportsInstalled)
{
    int status = -1;
    const QStringList names = run(kDeps, {u"--list"_s}, &status).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(status, 0);
    ASSERT_GT(names.size(), 10);
    for (const QString &n : names) {
        const QString s = run(u"dpkg-query"_s, {u"-W"_s, u"-f=${Status}"_s, n}, &status);
        EXPECT_TRUE(s.contains(u"install ok installed"_s)) << n.toStdString() << ": " << s.toStdString();
    }
}

TEST(Deps, ASecondRunCallsNeitherAptNorSudo)
{
    QTemporaryDir bin;
    const QString log = bin.filePath(u"called"_s);
    for (const QString &tool : {u"apt-get"_s, u"sudo"_s}) {
        QFile f(bin.filePath(tool));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$0 $*\" >> '" + log.toUtf8() + "'\nexit 1\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PATH"_s, bin.path() + u':' + env.value(u"PATH"_s));
    int status = -1;
    const QString out = run(kDeps, {}, &status, env);
    EXPECT_EQ(status, 0) << out.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_FALSE(QFile::exists(log)) << "called: " << [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }();
}
