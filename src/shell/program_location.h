// Which program folder a run works on, and where the files that ship with the program are.
// The program folder is the user's: DBF, zaloha, tlac, zostavy, Exporty, the lock and the
// settings. It is the folder given as "--folder DIR"; else the working folder when that is a
// program folder (it has the data directory DBF, or the program's templates: the build's
// folder, a folder copied whole); else the folder chosen at the first start and remembered in the user's settings
// (by default ~/Omra). The shipped files are in the program folder itself when it holds the
// templates, else beside the binary (the build's folder) or in ../share/omra from it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace omra::shell {

// Takes "--folder DIR" (or "--folder=DIR") out of `args` wherever it stands. Gives the folder,
// or nothing when it was not given; sets `error` (Slovak) when DIR is missing.
std::optional<QString> takeFolderOption(QStringList &args, QString &error);

// True when `dir` holds the program's templates itself.
bool holdsTemplates(const QString &dir);

// True when `dir` holds the templates or the data directory DBF.
bool isProgramFolder(const QString &dir);

// The shipped files of a binary in `binaryDir`: that folder when it holds the templates, else
// `binaryDir`/../share/omra.
QString shippedDirForBinary(const QString &binaryDir);

struct ProgramLocation
{
    QString folder;            // the program folder
    QString shipped;           // the shipped files' folder; empty when `folder` holds them
    bool needsChoice = false;  // nothing given or remembered: `folder` is only offered
};

ProgramLocation locateProgramFolder(const std::optional<QString> &option, const QString &workingDir,
                                    const QString &binaryDir, const QString &remembered);

// ~/Omra.
QString defaultProgramFolder();
// The folder chosen at the first start, from the user's settings (empty when none).
QString rememberedProgramFolder();
void rememberProgramFolder(const QString &dir);

} // namespace omra::shell
