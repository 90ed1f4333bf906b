#include "app/batch_login.h"

#include "access/password_front.h"
#include "access/session_log.h"
#include "app/run_folder.h"
#include "app/terminal_ui.h"
#include "platform/dbf/table.h"
#include "session/session.h"
#include "shell/program_lock.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

// What needs no login: the lists of commands, the check that only reads the tables and says
// what is wrong, and the passwords command, whose actions each start with their own check.
bool needsNoLogin(const QStringList &args)
{
    static const QSet<QString> free{u"help"_s, u"--help"_s, u"-h"_s, u"check"_s, u"passwords"_s};
    return args.isEmpty() || free.contains(args.first()) || args.contains(u"--help"_s);
}

} // namespace

struct BatchLogin::Run
{
    Run(QTextStream &err, bool fromStdin)
        : ui(err, fromStdin ? TerminalUi::Source::StandardInput : TerminalUi::Source::Terminal), session(runFolder(), ui)
    {
    }
    TerminalUi ui;
    Session session;
};

namespace {
bool g_loggedIn = false;
}

bool BatchLogin::loggedIn() { return g_loggedIn; }

bool takeLoginStdinOption(QStringList &args) { return args.removeAll(u"--login-stdin"_s) > 0; }

BatchLogin::BatchLogin(const QStringList &args, bool fromStdin, QTextStream &err)
{
    if (needsNoLogin(args))
        return;
    auto run = std::make_unique<Run>(err, fromStdin);
    try {
        if (!access::loginAsked(run->session))
            return;
    } catch (const dbf::Error &e) {
        // The window holds the tables it works with: while it runs, the first table the login
        // reads is in use. That is the case of a second copy, told as the year commands tell it.
        m_refused = true;
        if (e.kind() == dbf::Error::Kind::InUse) {
            shell::ProgramLock probe(runFolder());
            if (!probe.acquire()) {
                err << probe.failureMessage() << u'\n';
                m_status = kExitLocked;
                return;
            }
        }
        err << e.message() << u'\n';
        return;
    }
    if (!run->ui.canAsk()) {
        err << u"Program chráni heslo: zadajte meno a heslo na termináli alebo ich pošlite na štandardný vstup "
               u"s voľbou --login-stdin (meno a heslo na dvoch riadkoch).\n"_s;
        m_refused = true;
        return;
    }
    m_run = std::move(run);
    if (!access::loginAtStart(m_run->session)) {
        err << u"Prihlásenie sa nepodarilo, príkaz sa nevykonal.\n"_s;
        m_refused = true;
        return;
    }
    g_loggedIn = true;
}

BatchLogin::~BatchLogin()
{
    if (m_run)
        access::writeLog(m_run->session, access::LogWrite::End);
}

} // namespace omra::app
