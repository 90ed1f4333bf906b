// "omra passwords list|add|delete MENO...|change|prompt on|prompt off": the actions of the menu
// Heslá without a window, through the same password front, each starting with its check of a
// name and password (the administrator's, except for change). While nobody has a password, "add"
// sets the administrator's first name and password. Names and passwords come from the terminal
// or, with --login-stdin, from standard input one a line: the name and password of the check,
// then a new name, its password and the password again.
#include "access/password_front.h"
#include "access/passwords.h"
#include "app/batch_login.h"
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/run_folder.h"
#include "app/terminal_ui.h"
#include "platform/dbf/table.h"
#include "session/session.h"
#include "shell/program_lock.h"
#include "shell/startup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUsage = u"Použitie: omra passwords list|add|delete MENO...|change|prompt on|prompt off [--login-stdin]\n"_s;

int runPasswords(const QStringList &given, QTextStream &out, QTextStream &err)
{
    using namespace omra;
    using access::PasswordAction;
    QStringList args = given;
    const bool fromStdin = app::takeLoginStdinOption(args);
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    const bool known = (verb == u"list"_s || verb == u"add"_s || verb == u"change"_s) ? rest.isEmpty()
                     : verb == u"delete"_s                                            ? !rest.isEmpty()
                     : verb == u"prompt"_s ? rest.size() == 1 && (rest[0] == u"on"_s || rest[0] == u"off"_s)
                                           : false;
    if (!known) {
        err << (verb.isEmpty() ? QString() : u"Neznámy alebo neúplný príkaz: %1\n"_s.arg(args.join(u' '))) << kUsage;
        return 2;
    }
    shell::applyEnvironment();
    shell::ProgramLock lock(app::runFolder());
    if (!lock.acquire()) {
        err << lock.failureMessage() << u'\n';
        return app::kExitLocked;
    }
    app::TerminalUi ui(err, fromStdin ? app::TerminalUi::Source::StandardInput : app::TerminalUi::Source::Terminal);
    Session s(app::runFolder(), ui);
    if (!ui.canAsk()) {
        err << u"Heslá sa zadávajú na termináli alebo cez štandardný vstup s voľbou --login-stdin.\n"_s;
        return app::kExitLoginRefused;
    }
    try {
        if (shell::isFirstStart(s.folder)) {
            err << u"V priečinku %1 nie sú údaje programu (chýba DBF\\udaje.dbf).\n"_s.arg(s.folder.root());
            return 1;
        }
        if (!access::passwordsSet(s)) {
            if (verb != u"add"_s) {
                err << u"Správca programu zatiaľ nemá heslo; nastavte ho príkazom omra passwords add.\n"_s;
                return 1;
            }
            return access::setFirstAdministrator(s) ? 0 : 1;
        }
        if (verb == u"delete"_s) {
            const auto t = access::openPasswords(s.folder);
            for (const QString &name : rest)
                if (access::findName(*t, name) < 0) {
                    err << u"Meno %1 v tabuľke hesiel nie je.\n"_s.arg(name);
                    return 1;
                }
            for (const QString &name : rest)
                if (access::findName(*t, name) == 0) {
                    err << u"Heslo správcu sa vymazať nedá.\n"_s;
                    return 1;
                }
        }
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        return 1;
    }

    // The action, and the text by which it says it was done.
    PasswordAction action = PasswordAction::Check;
    QString done;
    if (verb == u"add"_s) {
        action = PasswordAction::Add;
        done = u"Bolo pridané nové heslo"_s;
    } else if (verb == u"delete"_s) {
        action = PasswordAction::Delete;
        done = u"Označené heslá boli vymazané"_s;
        ui.markNames(rest);
    } else if (verb == u"change"_s) {
        action = PasswordAction::Change;
        done = u"Heslo bolo zmenené"_s;
    } else if (verb == u"prompt"_s) {
        action = PasswordAction::TogglePrompt;
        ui.answerNext(rest[0] == u"on"_s ? ui::Answer::Yes : ui::Answer::No);
    }
    // The list is the administrator's: the plain check, refused with the front's own text.
    access::passwordFront(s, verb == u"list"_s ? 2 : 0, action);
    const bool refused = action == PasswordAction::Change ? s.state.stop : s.state.stop1;
    if (refused)
        return app::kExitLoginRefused;
    if (verb == u"list"_s) {
        try {
            const auto t = access::openPasswords(s.folder);
            for (int r = 0; r < t->recordCount(); ++r)
                if (!t->isDeleted(r))
                    out << t->text(r, u"name"_s).trimmed() << (r == 0 ? u"\tsprávca"_s : u"\tužívateľ"_s) << u'\n';
        } catch (const dbf::Error &e) {
            err << e.message() << u'\n';
            return 1;
        }
        return 0;
    }
    if (verb == u"prompt"_s)
        return 0;
    return ui.shown(done) ? 0 : 1;
}

} // namespace

namespace omra::app {

Command passwordsCommand()
{
    return {.name = u"passwords"_s,
            .usage = u"list|add|delete MENO...|change|prompt on|prompt off [--login-stdin]"_s,
            .summary = u"Heslá ako v menu System, Heslá: zoznam mien, pridanie, vymazanie, zmena vlastného hesla, otázka na heslo "
                       u"pri spustení; vždy po prihlásení správcu (zmena: po prihlásení užívateľa)."_s,
            .options = {{u"login-stdin"_s, QString(), u"mená a heslá zo štandardného vstupu, jedno na riadok"_s}},
            .run = runPasswords,
            .needsLogin = false,   // each action starts with its own check
            .firstWords = [] {
                return QStringList{u"list"_s, u"add"_s, u"delete"_s, u"change"_s, u"prompt"_s};
            }};
}

} // namespace omra::app
