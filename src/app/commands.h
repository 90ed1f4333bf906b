// The batch commands of the program binary ("omra dump FILE", "omra check", ...). Each command
// lives in its own file of src/app and gives its description through a function declared
// here; batchCommands() in command_list.cpp lists them all.
#pragma once

#include "app/run_folder.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>

namespace omra::app {

struct Command
{
    QString name;         // "dump"
    QString usage;        // "dump FILE [--deleted]"
    QString summary;      // one Slovak line for "omra help"
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
    FolderUse folder = FolderUse::Existing;   // checked before `run`
};

using CommandTable = std::map<QString, Command>;

// Every batch command of the program, by name.
CommandTable batchCommands();

// Runs the command named by the first argument with the rest; "help" (or an unknown name,
// then with status 2) lists them all.
int runCommand(const CommandTable &commands, QStringList args, QTextStream &out, QTextStream &err);

// The commands, one per file cmd_NAME.cpp (keep the list in alphabetical order).
Command backupCommand();
Command checkCommand();
Command diaryCommand();
Command dumpCommand();
Command exportCommand();
Command importCommand();
Command logCommand();
Command newYearCommand();
Command openCommand();
Command passwordsCommand();
Command printCommand();
Command setupCommand();
Command valuesCommand();

} // namespace omra::app
