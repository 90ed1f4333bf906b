/*
 * Decides which program folder a run uses and where the shipped files lie, from the arguments, the
 * disk and the user's settings. takeFolderOption() strips the option from the arguments;
 * locateProgramFolder() takes such an option and a remembered folder and tries the candidates in a
 * fixed order. rememberProgramFolder() stores a folder under the same settings key that
 * rememberedProgramFolder() reads.
 */
#include "shell/program_location.h"

#include "platform/core/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

std::optional<QString> takeFolderOption(QStringList &args, QString &error)
{
    std::optional<QString> folder;
    // The index moves on only past arguments that are kept, since after a removal the next one
    // stands at the same index. A later option replaces an earlier one.
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--folder"_s) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                error = u"Za --folder chýba priečinok programu (--folder PRIEČINOK)."_s;
                args.remove(i);
                return std::nullopt;
            }
            folder = args[i + 1];
            args.remove(i, 2);
        } else if (args[i].startsWith(u"--folder="_s)) {
            // The prefix "--folder=" has 9 characters; the rest is the folder.
            folder = args[i].mid(9);
            args.remove(i);
            if (folder->isEmpty()) {
                error = u"Za --folder chýba priečinok programu (--folder PRIEČINOK)."_s;
                return std::nullopt;
            }
        } else {
            ++i;
        }
    }
    return folder;
}

bool holdsTemplates(const QString &dir)
{
    // The identification template decides; a folder with only some of them is told so at the start.
    if (dir.isEmpty())
        return false;
    const QDir d(dir);
    // Name filters ignore case by default and so does the comparison, so UDAJE.DB0 counts on a
    // case-sensitive disk too.
    for (const QString &e : d.entryList({u"*.db0"_s}, QDir::Files))
        if (e.compare(u"udaje.db0"_s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isProgramFolder(const QString &dir)
{
    return holdsTemplates(dir) || QFileInfo(resolveCase(QDir(dir).filePath(u"DBF"_s))).isDir();
}

QString shippedDirForBinary(const QString &binaryDir)
{
    if (holdsTemplates(binaryDir))
        return QDir(binaryDir).absolutePath();
    // From /usr/bin this gives /usr/share/omra; whether it exists is not checked.
    return QDir::cleanPath(QDir(binaryDir).absoluteFilePath(u"../share/omra"_s));
}

ProgramLocation locateProgramFolder(const std::optional<QString> &option, const QString &workingDir,
                                    const QString &binaryDir, const QString &remembered)
{
    ProgramLocation loc;
    // A given option wins without a check that the folder exists; a relative one counts from
    // workingDir.
    if (option) {
        loc.folder = QDir(workingDir).absoluteFilePath(*option);
    } else if (isProgramFolder(workingDir)) {
        loc.folder = workingDir;
    } else if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        loc.folder = remembered;
    } else {
        // A remembered folder that is gone (a disk not attached) is offered again, not laid out anew.
        loc.folder = remembered.isEmpty() ? defaultProgramFolder() : remembered;
        loc.needsChoice = true;
    }
    loc.folder = QDir::cleanPath(QDir(loc.folder).absolutePath());
    if (!holdsTemplates(loc.folder))
        loc.shipped = shippedDirForBinary(binaryDir);
    return loc;
}

QString defaultProgramFolder() { return QDir::homePath() + u"/Omra"_s; }

QString rememberedProgramFolder() { return QSettings(u"Omra"_s, u"omra"_s).value(u"programFolder"_s).toString(); }

void rememberProgramFolder(const QString &dir)
{
    QSettings settings(u"Omra"_s, u"omra"_s);
    settings.setValue(u"programFolder"_s, QDir(dir).absolutePath());
    // Writes the setting out now instead of leaving it to a later write by Qt.
    settings.sync();
}

} // namespace omra::shell
