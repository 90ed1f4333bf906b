// "omra restore": the backups that can be put back, and putting one back (the whole backup or
// one table), as the menu entry "Obnovenie zo zálohy" does.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/terminal_ui.h"
#include "platform/dbf/table.h"
#include "shell/startup.h"
#include "store/backup_media.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUsage = u"Použitie: omra restore [PRIEČINOK [--table TABUĽKA] [--passphrase-stdin]]\n"_s;

int listAll(const omra::store::ProgramFolder &folder, QTextStream &out)
{
    using namespace omra;
    const QList<store::BackupEntry> all = store::listBackups(folder);
    out << u"Dátum       Druh             Tabuľky  Veľkosť    Priečinok\n"_s;
    for (const store::BackupEntry &b : all)
        out << (b.date.isValid() ? b.date.toString(u"dd.MM.yyyy"_s) : QString()).leftJustified(10) << u"  "_s
            << QString(b.kind + (b.encrypted ? u", šifr."_s : QString())).leftJustified(15) << u"  "_s
            << QString::number(b.tables.size()).rightJustified(7) << u"  "_s << store::sizeText(b.bytes).rightJustified(9)
            << u"  "_s << QDir::toNativeSeparators(b.path) << u'\n';
    if (all.isEmpty())
        out << u"(žiadne zálohy)\n"_s;
    out << u"Zálohy v priečinku zaloha zaberajú %1.\n"_s.arg(store::sizeText(store::backupSpace(folder)));
    return 0;
}

int runRestore(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace omra;
    QString path, table;
    bool fromStdin = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--table"_s && i + 1 < args.size())
            table = args[++i];
        else if (args[i] == u"--passphrase-stdin"_s)
            fromStdin = true;
        else if (!args[i].startsWith(u"--"_s) && path.isEmpty())
            path = args[i];
        else {
            err << u"Neznámy alebo chybný argument: "_s << args[i] << u'\n' << kUsage;
            return 2;
        }
    }
    if (path.isEmpty() && (!table.isEmpty() || fromStdin)) {
        err << u"Chýba priečinok zálohy.\n"_s << kUsage;
        return 2;
    }
    shell::applyEnvironment();
    app::BatchSession batch(out, err);
    if (!batch.lockData(err))
        return app::kExitLocked;
    const store::ProgramFolder &folder = batch.session.folder;
    try {
        if (path.isEmpty())
            return listAll(folder, out);
        // A folder of zaloha by its name, or any path.
        QString dir = path;
        if (!QFileInfo(dir).isDir() && QFileInfo(folder.backupRoot() + u'/' + path).isDir())
            dir = folder.backupRoot() + u'/' + path;
        if (!QFileInfo(dir).isDir()) {
            err << u"Záloha %1 neexistuje.\n"_s.arg(QDir::toNativeSeparators(path));
            return 1;
        }
        QString passphrase;
        if (store::isEncryptedBackup(dir)) {
            app::TerminalUi ui(err, fromStdin ? app::TerminalUi::Source::StandardInput : app::TerminalUi::Source::Terminal);
            const auto p = ui.readLine(u"Šifrovacie heslo zálohy: "_s, true);
            if (!p || p->isEmpty()) {
                err << u"Šifrovacie heslo nebolo zadané; nič sa neobnovilo.\n"_s;
                return 1;
            }
            passphrase = *p;
        }
        const store::RestoreResult r =
            store::restoreBackup(folder, QDir(dir).absolutePath(), table, passphrase, batch.session.state.ver, batch.session.today(),
                                 batch.session.historyKey());
        out << u"Obnovené zo zálohy %1: %2.\n"_s.arg(QDir::toNativeSeparators(QDir(dir).absolutePath()), r.restored.join(u", "_s));
        if (!r.removed.isEmpty())
            out << u"Odstránené tabuľky, ktoré záloha nemá: %1.\n"_s.arg(r.removed.join(u", "_s));
        for (const QString &a : r.anchors)
            out << a << u'\n';
        out << u"Dnešné údaje sú uložené v priečinku %1.\n"_s.arg(QDir::toNativeSeparators(r.keptIn));
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        return 1;
    }
    return 0;
}

} // namespace

namespace omra::app {

Command restoreCommand()
{
    return {.name = u"restore"_s,
            .usage = u"[PRIEČINOK [--table TABUĽKA] [--passphrase-stdin]]"_s,
            .summary = u"Bez priečinka vypíše zálohy; s priečinkom zálohy ju obnoví celú alebo jednu tabuľku."_s,
            .options = {{u"table"_s, u"TABUĽKA"_s, u"obnoví len túto tabuľku (napríklad omra2026.dbf) s jej súborom poznámok"_s},
                        {u"passphrase-stdin"_s, QString(), u"šifrovacie heslo zálohy zo štandardného vstupu"_s}},
            .run = runRestore,
            .details = u"Pred obnovením skontroluje, že sa každá tabuľka zálohy dá celá prečítať a že záloha nie je z novšej "
                       u"verzie údajov, a dnešný obsah priečinka DBF skopíruje do zaloha/RRRRMMDD-oN. Inštalačný kľúč a "
                       u"tabuľka hesiel sa neobnovujú (pozri Pomoc, Heslá)."_s};
}

} // namespace omra::app
