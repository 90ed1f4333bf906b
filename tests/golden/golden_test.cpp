// Golden printouts: every folder of tests/golden that holds a file `command` is one test. The
// command runs the program binary in a fresh program folder, and what it printed (exit status,
// messages and the laid-out pages in their text form) must equal the folder's expected.txt
// exactly. `scripts/golden [NAME ...]` writes expected.txt anew after a deliberate change; review
// the diff before committing it. See tests/golden/README.md.
#include "platform/dbf/table.h"
#include "store/program_folder.h"
#include "support/program_fixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <gtest/gtest.h>

using namespace omra;
using namespace Qt::Literals::StringLiterals;

namespace {

QString goldenRoot()
{
    return QStringLiteral(OMRA_SOURCE_DIR) + u"/tests/golden"_s;
}

// Every golden, or only the one that OMRA_GOLDEN names (as each CTest test does).
std::vector<std::string> goldenFolders()
{
    std::vector<std::string> out;
    if (const QString only = qEnvironmentVariable("OMRA_GOLDEN"); !only.isEmpty())
        return {only.toStdString()};
    QDirIterator it(goldenRoot(), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (QFileInfo::exists(it.filePath() + u"/command"_s))
            out.push_back(it.fileName().toStdString());
    }
    std::sort(out.begin(), out.end());
    return out;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first line of `command` that is not blank and not a "#" comment.
QString commandLine(const QString &folder)
{
    for (const QString &line : QString::fromUtf8(readAll(folder + u"/command"_s)).split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(u'#'))
            return t;
    }
    return {};
}

// The program folder of a golden: as after the first start, with the sample year 1111; then the
// folder's files laid over it, its DBF/*.txt turned into tables (an @fields that names no
// other source beside them names a shipped one: omra.txt, ucpok.txt, udaje.txt, ...). A year whose journal is given gets the registers
// and codes of the templates unless those are given too.
void layOut(const QString &folder, const QString &root)
{
    using dbf::Table;
    QDir(root).mkpath(u"DBF"_s);
    for (const char16_t *n : {u"udaje", u"nast_zakl", u"nast_obr", u"nast_tlac", u"nast"})
        Table::copyFile(resolveCase(root + u'/' + QString::fromUtf16(n) + u".db0"), root + u"/DBF/" + QString::fromUtf16(n) + u".dbf");
    Table::createFrom(resolveCase(root + u"/dbf0/vykaz.db0"_s), root + u"/DBF/vykaz.dbf"_s, false);
    const store::ProgramFolder program(root);
    Table::copyFile(resolveCase(root + u"/omra1111.db0"_s), program.journalPath(1111));
    Table::copyFile(resolveCase(root + u"/ucpok1111.db0"_s), program.registersPath(1111));
    Table::copyFile(resolveCase(root + u"/nast1111.db0"_s), program.codesPath(1111));

    QTemporaryDir sources;
    const QString shipped = QStringLiteral(OMRA_SOURCE_DIR) + u"/data/templates/"_s;
    auto copySource = [&](const QString &from, const QString &name) {
        QStringList lines = QString::fromUtf8(readAll(from)).split(u'\n');
        for (QString &l : lines) {
            if (!l.startsWith(u"@fields"_s)) continue;
            const QString other = l.mid(7).trimmed();
            if (other == QFileInfo(from).fileName() || !QFileInfo::exists(QFileInfo(from).dir().filePath(other)))
                l = u"@fields "_s + shipped + other;
        }
        QFile f(sources.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(lines.join(u'\n').toUtf8());
    };
    QStringList tables;
    // The files of a shared data folder (named in `data`, below tests/golden/data) come first;
    // the golden's own lie over them.
    QStringList from;
    const QString shared = QString::fromUtf8(readAll(folder + u"/data"_s)).trimmed();
    if (!shared.isEmpty())
        from << goldenRoot() + u"/data/"_s + shared;
    from << folder;
    for (const QString &dir : from) {
        QDirIterator files(dir, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString src = files.next();
            const QString rel = QDir(dir).relativeFilePath(src);
            if (rel == u"command"_s || rel == u"expected.txt"_s || rel == u"README.md"_s || rel == u"data"_s)
                continue;
            if (rel.startsWith(u"DBF/"_s, Qt::CaseInsensitive) && rel.endsWith(u".txt"_s)) {
                copySource(src, files.fileName());
                if (!tables.contains(files.fileName()))
                    tables << files.fileName();
                continue;
            }
            QDir().mkpath(QFileInfo(root + u'/' + rel).path());
            QFile::remove(root + u'/' + rel);
            QFile::copy(src, root + u'/' + rel);
        }
    }
    // A year's table goes where the program looks for it (the sample year's beside the program).
    static const QRegularExpression yearTable(u"^(omra|ucpok|nast)(\\d{4})$"_s, QRegularExpression::CaseInsensitiveOption);
    auto yearPath = [&program](const QString &kind, int year) {
        return kind == u"omra"_s ? program.journalPath(year) : kind == u"ucpok"_s ? program.registersPath(year) : program.codesPath(year);
    };
    for (const QString &t : tables) {
        const QString base = QFileInfo(t).completeBaseName();
        const auto m = yearTable.match(base);
        const QString out = m.hasMatch() ? yearPath(m.captured(1).toLower(), m.captured(2).toInt())
                                         : root + u"/DBF/"_s + base + u".dbf"_s;
        QFile::remove(out);
        QProcess tool;
        tool.start(QStringLiteral(OMRA_MKTABLES), {u"table"_s, sources.filePath(t), out});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << t.toStdString() << ": " << tool.readAllStandardError().toStdString();
        if (!m.hasMatch() || m.captured(1).toLower() != u"omra"_s)
            continue;
        for (const QString &kind : {u"ucpok"_s, u"nast"_s})
            if (!tables.contains(kind + m.captured(2) + u".txt"_s, Qt::CaseInsensitive))
                Table::createFrom(resolveCase(root + u'/' + kind + u".db0"_s), yearPath(kind, m.captured(2).toInt()), true);
    }
}

// What one run printed, in the form of expected.txt.
QString runGolden(const QString &folder, const QString &root)
{
    const QString line = commandLine(folder);
    QStringList args = QProcess::splitCommand(line);
    const bool printing = args.value(0) == u"print"_s || args.value(0) == u"chart"_s;
    if (printing)
        args << u"--text"_s << u"document.txt"_s;
    // To look at the pages: OMRA_GOLDEN_PDF=FOLDER writes FOLDER/NAME.pdf as well.
    if (const QString pdfs = qEnvironmentVariable("OMRA_GOLDEN_PDF"); printing && !pdfs.isEmpty())
        args << u"--pdf"_s << QDir(pdfs).absoluteFilePath(QFileInfo(folder).fileName() + u".pdf"_s);
    QProcess proc;
    proc.setWorkingDirectory(root);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDir(root).mkdir(u"run"_s);
    QFile::setPermissions(root + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(u"XDG_RUNTIME_DIR"_s, root + u"/run"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(OMRA_PROGRAM_DIR) + u"/omra"_s, args);
    if (!proc.waitForFinished(120000))
        return u"the command did not end\n"_s;
    QString out = u"$ omra "_s + line + u'\n';
    out += u"exit %1\n"_s.arg(proc.exitStatus() == QProcess::NormalExit ? QString::number(proc.exitCode()) : u"crash"_s);
    auto lines = [&out](const QByteArray &bytes, const QString &prefix) {
        for (const QString &l : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts))
            out += prefix + l + u'\n';
    };
    lines(proc.readAllStandardOutput(), u"out "_s);
    lines(proc.readAllStandardError(), u"err "_s);
    if (printing && QFileInfo::exists(root + u"/document.txt"_s))
        out += QString::fromUtf8(readAll(root + u"/document.txt"_s));
    return out;
}

class Golden : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Golden, PrintsAsExpected)
{
    const QString folder = goldenRoot() + u'/' + QString::fromStdString(GetParam());
    ASSERT_FALSE(commandLine(folder).isEmpty()) << folder.toStdString() << "/command names no command";
    omra::testing::ProgramFixture fx(0);
    layOut(folder, fx.root());
    if (::testing::Test::HasFatalFailure())
        return;
    const QString actual = runGolden(folder, fx.root());
    const QString expectedPath = folder + u"/expected.txt"_s;
    if (!qEnvironmentVariableIsEmpty("OMRA_GOLDEN_UPDATE")) {
        QSaveFile f(expectedPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
        ASSERT_TRUE(f.commit());
        return;
    }
    if (!qEnvironmentVariableIsEmpty("OMRA_GOLDEN_PDF"))
        return;   // only looking: the PDF's name is in what the command prints
    const QString expected = QString::fromUtf8(readAll(expectedPath));
    if (expected == actual)
        return;
    QFile got(fx.root() + u"/actual.txt"_s);
    ASSERT_TRUE(got.open(QIODevice::WriteOnly));
    got.write(actual.toUtf8());
    got.close();
    QProcess diff;
    diff.start(u"diff"_s, {u"-u"_s, expectedPath, got.fileName()});
    diff.waitForFinished(10000);
    ADD_FAILURE() << "The printout differs from " << expectedPath.toStdString()
                  << " (scripts/golden " << GetParam() << " writes it anew after a deliberate change):\n"
                  << diff.readAllStandardOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Printouts, Golden, ::testing::ValuesIn(goldenFolders()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string n = info.param;
                             for (char &c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
