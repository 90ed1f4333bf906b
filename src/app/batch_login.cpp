#include "app/batch_login.h"

#include "access/password_front.h"
#include "access/session_log.h"
#include "app/run_folder.h"
#include "app/terminal_ui.h"
#include "platform/dbf/table.h"
#include "session/session.h"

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
        err << e.message() << u'\n';
        m_refused = true;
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
