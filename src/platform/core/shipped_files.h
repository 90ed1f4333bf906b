// Where the files that ship with the program are: the templates (*.db0, dbf0/), the standard
// layouts (layouts/), the factory copies (tlac0/), the icons (obr/), the news table (verzia.*),
// the help (omrahelp*) and the installation's addresses (adresy.ini). An installed program keeps them read-only apart from the program
// folder that the user owns (DBF, zaloha, tlac, zostavy, Exporty, the lock, the settings); the
// build's program folder holds both, as do the tests' folders.
#pragma once

#include <QString>

namespace omra {

// The folder of the shipped files for the whole run; empty (the default) when every program
// folder holds its own.
void setShippedFilesDir(const QString &dir);
QString shippedFilesDir();

enum class FileOrigin {
    Own,        // made and written in the program folder
    Shipped,    // always taken from the shipped files
    OwnFirst,   // the program folder's own file when it has one (an image or addresses the user
                // added), else shipped
};
// What `relative` (a path below the program folder, either separator, any case) names.
FileOrigin originOf(const QString &relative);

// The folder in which `relative` below program folder `programDir` is looked up: `programDir`
// itself, or the shipped files' folder for a shipped name (see originOf).
QString baseFolderOf(const QString &programDir, const QString &relative);

// The path of `relative` below its base folder, in the letter case of an existing file.
QString programFilePath(const QString &programDir, const QString &relative);

} // namespace omra
