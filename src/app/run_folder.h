// The program folder of this run, for the batch commands: fixed by the entry from "--folder",
// the working folder or the remembered choice (shell/program_location.h) before a command runs.
#pragma once

#include <QString>

namespace omra::app {

QString runFolder();   // the working folder until the entry sets one
void setRunFolder(const QString &folder);

} // namespace omra::app
