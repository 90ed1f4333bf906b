// "omra open [YEAR]": the start of the program without a window and without a login, and its end
// as by the journal screen's end button.
#include "app/batch_login.h"
#include "app/batch_session.h"
#include "app/commands.h"
#include "platform/dbf/table.h"
#include "shell/startup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int runOpen(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace omra;
    if (args.size() > 1) {
        err << u"Použitie: omra open [ROK]\n"_s;
        return 2;
    }
    shell::applyEnvironment();
    app::BatchSession batch(out, err);
    if (!batch.lockData(err))
        return app::kExitLocked;
    shell::StartOptions options;
    options.loggedIn = app::BatchLogin::loggedIn();
    if (!args.isEmpty())
        options.year = args.first();
    Session &s = batch.session;
    int status = 1;
    try {
        const shell::StartResult r = shell::runStartup(s, options);
        const bool open = r == shell::StartResult::YearOpen && s.year
                          && (args.isEmpty() || s.state.nrocn == args.first().trimmed().toInt());
        // A damaged table was named as the year opened; the run did not go as it should. The
        // opening of a year has read every value and marked the damage; the sample year is
        // opened without it.
        const auto checks = s.state.nrocn == store::ProgramFolder::kSampleYear ? store::OpenYear::Checks::ReadValues
                                                                        : store::OpenYear::Checks::MarkedOnly;
        status = open && s.year->damageMessages(checks).isEmpty() ? 0 : 1;
        shell::endRun(s, r == shell::StartResult::LoginFailed ? shell::EndPath::FailedLogin : shell::EndPath::EndButton);
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        s.year.reset();
        return batch.finish(1);
    }
    return batch.finish(status);
}

} // namespace

namespace omra::app {

Command openCommand()
{
    return {.name = u"open"_s,
            .usage = u"[ROK]"_s,
            .summary = u"Spustí program bez okna (prvé spustenie, vzorový rok, denná záloha, otvorenie bežného roka alebo roka ROK) a ukončí ho."_s,
            .options = {},
            .run = runOpen,
            .folder = FolderUse::MayCreate,
            .details = u"S voľbou --folder PRIEČINOK založí nový priečinok programu, ak PRIEČINOK neexistuje alebo je prázdny "
                       "a priečinok, v ktorom má byť, existuje."_s};
}

} // namespace omra::app
