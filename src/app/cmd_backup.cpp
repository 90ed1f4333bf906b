// "omra backup": the manual backup of the data directory, as the menu entry "Zálohovanie dát"
// makes it.
#include "app/batch_session.h"
#include "app/commands.h"
#include "platform/dbf/table.h"
#include "shell/startup.h"
#include "store/backup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int runBackup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace omra;
    if (!args.isEmpty()) {
        err << u"Použitie: omra backup\n"_s;
        return 2;
    }
    shell::applyEnvironment();
    app::BatchSession batch(out, err);
    if (!batch.lockData(err))
        return app::kExitLocked;
    if (shell::isFirstStart(batch.session.folder)) {
        err << u"V priečinku %1 nie sú údaje programu (chýba DBF\\udaje.dbf), nie je čo zálohovať.\n"_s.arg(batch.session.folder.root());
        return 1;
    }
    try {
        store::manualBackup(batch.session.folder, batch.ui, batch.session.today());
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        return 1;
    }
    return 0;
}

} // namespace

namespace omra::app {

Command backupCommand()
{
    return {.name = u"backup"_s,
            .usage = QString(),
            .summary = u"Zálohuje databázy do adresára zaloha/RRRRMMDD-N, ako Zálohovanie dát v menu."_s,
            .options = {},
            .run = runBackup};
}

} // namespace omra::app
