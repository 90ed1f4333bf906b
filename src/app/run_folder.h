// The program folder of this run, for the batch commands: fixed by the entry from "--folder",
// the working folder or the remembered choice (shell/program_location.h) before a command runs,
// and the rule of which commands may work on a folder that holds no program data yet.
#pragma once

#include <QString>
#include <QTextStream>

namespace omra::app {

QString runFolder();   // the working folder until the entry sets one

// How the run found its folder: named by "--folder", or remembered (or the default one) and
// missing or not chosen yet.
struct RunFolderOrigin
{
    bool given = false;        // "--folder DIR"
    bool remembered = false;   // the folder chosen at the first start
    bool notFound = false;     // nothing given, nothing usable found: the folder is only a proposal
};
void setRunFolder(const QString &folder, RunFolderOrigin origin = {});

// What a command needs of the program folder.
enum class FolderUse {
    None,       // nothing (it works on the files it is given)
    Existing,   // a program folder: its data directory or the templates
    MayCreate,  // as Existing, or lays a new one out where "--folder DIR" names a missing or an
                // empty folder in an existing parent (omra open)
};

// Whether the run's folder serves `use`; when it does not, prints why on `err` and gives false.
// For MayCreate it makes the missing folder (one level, never a path of folders).
bool folderServes(FolderUse use, QTextStream &err);

} // namespace omra::app
