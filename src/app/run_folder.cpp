#include "app/run_folder.h"

#include "shell/program_location.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {
struct RunFolder
{
    QString path;
    RunFolderOrigin origin;
};

RunFolder &folderOfRun()
{
    static RunFolder folder;
    return folder;
}
} // namespace

QString runFolder() { return folderOfRun().path.isEmpty() ? QDir::currentPath() : folderOfRun().path; }

void setRunFolder(const QString &folder, RunFolderOrigin origin) { folderOfRun() = {folder, origin}; }

bool folderServes(FolderUse use, QTextStream &err)
{
    if (use == FolderUse::None)
        return true;
    const QString folder = runFolder();
    if (shell::isProgramFolder(folder))
        return true;
    const RunFolderOrigin &origin = folderOfRun().origin;
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (!origin.given) {
        if (origin.remembered && info.isDir())
            err << u"V priečinku programu %1, zvolenom pri prvom spustení, nie sú údaje programu (adresár DBF). "
                   "Iný priečinok zadajte voľbou --folder PRIEČINOK.\n"_s.arg(shown);
        else if (origin.remembered)
            err << u"Priečinok programu %1, zvolený pri prvom spustení, nie je dostupný (je disk pripojený?). "
                   "Iný priečinok zadajte voľbou --folder PRIEČINOK.\n"_s.arg(shown);
        else
            err << u"Priečinok programu ešte nie je zvolený. Nový priečinok založí príkaz omra open --folder PRIEČINOK "
                   "(napríklad omra open --folder %1).\n"_s.arg(shown);
        return false;
    }
    const bool empty = info.isDir() && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (info.exists() && !empty) {
        err << u"Priečinok %1 nie je priečinok programu (nie sú v ňom údaje programu, adresár DBF, ani jeho šablóny).\n"_s.arg(shown);
        return false;
    }
    if (use != FolderUse::MayCreate) {
        err << (empty ? u"Priečinok %1 je prázdny, údaje programu v ňom nie sú. "_s : u"Priečinok %1 neexistuje. "_s).arg(shown)
            << u"Nový priečinok programu založí príkaz omra open --folder %1.\n"_s.arg(shown);
        return false;
    }
    if (empty)
        return true;
    const QString parent = info.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        err << u"Priečinok %1 neexistuje a nedá sa založiť: neexistuje ani priečinok %2, v ktorom má byť. "
               "Skontrolujte cestu; nový priečinok programu sa zakladá len v existujúcom priečinku.\n"_s
                   .arg(shown, QDir::toNativeSeparators(parent));
        return false;
    }
    if (!QDir(parent).mkdir(info.fileName())) {
        err << u"Priečinok %1 sa nedá založiť (chýba právo zápisu do %2?).\n"_s.arg(shown, QDir::toNativeSeparators(parent));
        return false;
    }
    return true;
}

} // namespace omra::app
