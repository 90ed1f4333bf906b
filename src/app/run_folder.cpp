/*
 * Keeps one folder text for the whole process; while it is empty, each call asks for the current
 * directory.
 */
#include "app/run_folder.h"

#include <QDir>

namespace omra::app {

namespace {
QString &folderOfRun()
{
    static QString folder;
    return folder;
}
} // namespace

QString runFolder() { return folderOfRun().isEmpty() ? QDir::currentPath() : folderOfRun(); }

void setRunFolder(const QString &folder) { folderOfRun() = folder; }

} // namespace omra::app
