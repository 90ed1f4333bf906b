// "omra backup": the manual backup of the data directory, as the menu entry "Zálohovanie dát"
// makes it; with --to DIR or --external the backup to an external folder, as "Záloha na externé
// médium" makes it.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/terminal_ui.h"
#include "platform/dbf/table.h"
#include "shell/startup.h"
#include "store/backup.h"
#include "store/backup_media.h"

#include <QDateTime>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUsage = u"Použitie: omra backup [--to PRIEČINOK | --external] [--encrypt] [--passphrase-stdin]\n"_s;

// The passphrase of an encrypted backup, typed twice without echo (or read from standard input).
std::optional<QString> newPassphrase(QTextStream &err, bool fromStdin)
{
    using namespace omra;
    app::TerminalUi ui(err, fromStdin ? app::TerminalUi::Source::StandardInput : app::TerminalUi::Source::Terminal);
    const auto first = ui.readLine(u"Šifrovacie heslo zálohy: "_s, true);
    if (!first || first->isEmpty()) {
        err << u"Šifrovacie heslo nebolo zadané; záloha sa neurobila.\n"_s;
        return std::nullopt;
    }
    const auto again = ui.readLine(u"Šifrovacie heslo znova: "_s, true);
    if (!again || *again != *first) {
        err << u"Heslá sa nezhodujú; záloha sa neurobila.\n"_s;
        return std::nullopt;
    }
    return first;
}

int runBackup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace omra;
    QString to;
    bool external = false, encrypt = false, fromStdin = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--to"_s && i + 1 < args.size())
            to = args[++i];
        else if (args[i] == u"--external"_s)
            external = true;
        else if (args[i] == u"--encrypt"_s)
            encrypt = true;
        else if (args[i] == u"--passphrase-stdin"_s)
            fromStdin = true;
        else {
            err << u"Neznámy alebo chybný argument: "_s << args[i] << u'\n' << kUsage;
            return 2;
        }
    }
    if ((encrypt || fromStdin) && to.isEmpty() && !external) {
        err << u"Šifruje sa len záloha na externé médium (--to alebo --external).\n"_s << kUsage;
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
        if (to.isEmpty() && !external) {
            store::manualBackup(batch.session.folder, batch.ui, batch.session.today());
            return 0;
        }
        if (external) {
            to = store::readExternalBackupSettings(batch.session.folder).folder;
            if (to.isEmpty()) {
                err << u"Priečinok pre zálohu na externé médium ešte nie je vybraný (System – Záloha na externé médium, "
                       u"alebo omra backup --to PRIEČINOK).\n"_s;
                return 1;
            }
        }
        QString passphrase;
        if (encrypt) {
            const auto p = newPassphrase(err, fromStdin);
            if (!p)
                return 1;
            passphrase = *p;
        }
        // The first folder given is remembered as the external folder, for the reminder at start and
        // for the list of backups.
        if (!external) {
            store::ExternalBackupSettings settings = store::readExternalBackupSettings(batch.session.folder);
            if (settings.folder.isEmpty()) {
                settings.folder = QDir(to).absolutePath();
                store::writeExternalBackupSettings(batch.session.folder, settings);
            }
        }
        const store::ExternalBackupResult r = store::externalBackup(
            batch.session.folder, QDir(to).absolutePath(), passphrase, batch.session.state.ver,
            QDateTime(batch.session.today(), QTime::currentTime()), &batch.ui);
        out << u"Záloha na externé médium je hotová%1: %2 súborov (%3) v priečinku %4, každý skontrolovaný.\n"_s
                   .arg(r.encrypted ? u" (zašifrovaná)"_s : QString())
                   .arg(r.files)
                   .arg(store::sizeText(r.bytes), QDir::toNativeSeparators(r.folder));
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
            .usage = u"[--to PRIEČINOK | --external] [--encrypt] [--passphrase-stdin]"_s,
            .summary = u"Zálohuje databázy do adresára zaloha/RRRRMMDD-N, ako Zálohovanie dát v menu, alebo na externé médium."_s,
            .options = {{u"to"_s, u"PRIEČINOK"_s, u"záloha na externé médium do nového datovaného priečinka v PRIEČINKU"_s},
                        {u"external"_s, QString(), u"záloha do priečinka vybraného v programe (Záloha na externé médium)"_s},
                        {u"encrypt"_s, QString(), u"súbory zálohy zašifruje heslom, ktoré sa zadá dvakrát"_s},
                        {u"passphrase-stdin"_s, QString(), u"šifrovacie heslo zo štandardného vstupu (dva riadky)"_s}},
            .run = runBackup,
            .details = u"Záloha na externé médium skopíruje všetky súbory priečinka DBF, inštalačný kľúč, tabuľku hesiel a "
                       u"upravené zostavy, každú kópiu prečíta späť a porovná s pôvodným súborom; zoznam súborov "
                       u"(obsah.txt) zapíše až nakoniec. Obnoví sa príkazom omra restore."_s};
}

} // namespace omra::app
