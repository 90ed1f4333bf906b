// "omra passwords" and the login of the batch commands, run by the real binary: names and
// passwords only from standard input with --login-stdin, exit status 4 for a refused login.
#include "support/omra_process.h"
#include "support/program_fixture.h"
#include "platform/dbf/table.h"
#include "shell/program_lock.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

TEST(PasswordsCommand, SetsUpTheUsersAndEveryCommandThatChangesOrPrintsDataAsksThemOnceThePromptIsOn)
{
    ProgramFixture f(2026);
    ASSERT_TRUE(QFile::copy(f.path(u"PASSW.db0"_s), f.root() + u"/PASSW.dbo"_s));
    struct Step { QStringList args; QByteArray input; int code; QString shown; } steps[] = {
        // Nobody has a password: the prompt asks nothing, and "add" sets the administrator.
        {{u"log"_s}, {}, 0, u"Meno"_s},
        {{u"passwords"_s, u"list"_s, u"--login-stdin"_s}, {}, 1, u"omra passwords add"_s},
        {{u"passwords"_s, u"add"_s, u"--login-stdin"_s}, "farar\nheslo\nheslo\n", 0, u"Heslo správcu bolo nastavené"_s},
        {{u"passwords"_s, u"add"_s, u"--login-stdin"_s}, "farar\nheslo\npeter\nabc\nabc\n", 0, u"Bolo pridané nové heslo"_s},
        {{u"passwords"_s, u"add"_s, u"--login-stdin"_s}, "peter\nabc\njana\nx\nx\n", 4, u"Len správca ..."_s},
        {{u"passwords"_s, u"list"_s, u"--login-stdin"_s}, "farar\nheslo\n", 0, u"PETER\tužívateľ"_s},
        {{u"passwords"_s, u"list"_s, u"--login-stdin"_s}, "peter\nabc\n", 4, u"Len správca ..."_s},
        // The prompt still off: commands run without a login.
        {{u"backup"_s}, {}, 0, u"Databázy boli skopírované"_s},
        {{u"passwords"_s, u"prompt"_s, u"on"_s, u"--login-stdin"_s}, "farar\nheslo\n", 0, u"Používať heslo? (Odporúča sa)"_s},
        // Now every command but help and check asks, never taking the password from the command line.
        {{u"backup"_s}, {}, 4, u"--login-stdin"_s},
        {{u"log"_s, u"--login-stdin"_s}, "peter\nzle\npeter\nzle\n", 4, u"Bohužiaľ..."_s},
        {{u"backup"_s, u"--login-stdin"_s}, "Peter\nABC\n", 0, u"Užívateľ PETER je prihlásený"_s},
        {{u"open"_s, u"--login-stdin"_s}, "farar\nheslo\n", 0, u"Správca je prihlásený"_s},
        {{u"check"_s}, {}, 0, QString()},
        {{u"help"_s}, {}, 0, u"\n  passwords "_s},
        {{u"nic"_s}, {}, 2, u"nic"_s},
        // A user changes their own password; the old one no longer logs in.
        {{u"passwords"_s, u"change"_s, u"--login-stdin"_s}, "peter\nabc\npeter\nnove\nnove\n", 0, u"Heslo bolo zmenené"_s},
        {{u"backup"_s, u"--login-stdin"_s}, "peter\nabc\npeter\nabc\n", 4, u"Zadali ste nesprávne heslo"_s},
        {{u"passwords"_s, u"delete"_s, u"farar"_s, u"--login-stdin"_s}, "farar\nheslo\n", 1, u"Heslo správcu sa vymazať nedá."_s},
        {{u"passwords"_s, u"delete"_s, u"PETER"_s, u"--login-stdin"_s}, "farar\nheslo\n", 0, u"Označené heslá boli vymazané"_s},
        {{u"passwords"_s, u"prompt"_s, u"off"_s, u"--login-stdin"_s}, "farar\nheslo\n", 0, QString()},
        {{u"backup"_s}, {}, 0, u"Databázy boli skopírované"_s},
    };
    for (const Step &s : steps) {
        const QString trace = s.args.join(u' ') + u" < "_s + QString::fromUtf8(s.input).replace(u'\n', u'|');
        SCOPED_TRACE(trace.toStdString());
        const OmraRun r = runOmraIn(f.root(), s.args, {}, s.input);
        EXPECT_EQ(r.code, s.code) << r.err.toStdString();
        const QString all = r.out + r.err;
        EXPECT_TRUE(all.contains(s.shown)) << all.toStdString();
    }
    // Each login of a batch command is in the session log with the end of its run.
    const OmraRun log = runOmraIn(f.root(), {u"log"_s});
    EXPECT_TRUE(log.out.contains(u"Peter"_s)) << log.out.toStdString();
    // The setup of the identification data does not reach the prompt switch.
    const OmraRun pas = runOmraIn(f.root(), {u"setup"_s, u"identification"_s, u"--year"_s, u"2026"_s, u"pas=F"_s});
    EXPECT_EQ(pas.code, 1);
    EXPECT_TRUE(pas.err.contains(u"Pole „pas“ sa na tejto obrazovke neupravuje."_s)) << pas.err.toStdString();
    EXPECT_FALSE(pas.out.contains(u"pas="_s));
}

TEST(PasswordsCommand, WhileTheWindowWorksOnTheFolderACommandSaysAnotherCopyWorksThere)
{
    // The window holds the program's lock and the tables it reads at its start: the login's
    // first table is in use, which is the case of a second copy (status 3), not a refused login.
    ProgramFixture f(2026);
    ASSERT_TRUE(QFile::copy(f.path(u"PASSW.db0"_s), f.root() + u"/PASSW.dbo"_s));
    shell::ProgramLock window(f.root());
    ASSERT_TRUE(window.acquire());
    const auto held = dbf::Table::open(f.path(u"DBF/udaje.dbf"_s));
    for (const QStringList &args : {QStringList{u"values"_s, u"rocnyvykaz"_s, u"--year"_s, u"2026"_s}, QStringList{u"backup"_s}}) {
        const OmraRun r = runOmraIn(f.root(), args);
        EXPECT_EQ(r.code, 3) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"iba jeden program"_s)) << r.err.toStdString();
    }
}
