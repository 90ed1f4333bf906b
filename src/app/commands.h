// The batch commands of the program binary ("omra dump FILE", "omra check", ...). Each command
// lives in its own file of src/app and describes itself through a function declared here:
// its usage, options and texts, which are the one source of "omra help", of every command's
// --help, of the manual page and of the shell's completion. batchCommands() in
// command_list.cpp lists them all; runCommand refuses what a command does not declare before
// the command runs.
#pragma once

#include "app/exit_codes.h"
#include "app/run_folder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <optional>

namespace omra::app {

struct Option
{
    QString name;    // "year" for --year
    QString value;   // the word for its value in the usage ("ROK"); empty: a switch
    QString help;    // one Slovak line
};

struct Command
{
    QString name;      // "dump"
    QString usage;     // the arguments after the name: "SÚBOR [--deleted]"
    QString summary;   // one Slovak sentence for "omra help"
    QList<Option> options;
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
    FolderUse folder = FolderUse::Existing;   // checked before `run`
    bool needsLogin = true;                   // the run asks for a login first (see LoginCheck)
    QString details = {};                     // more Slovak text for its help and the manual page
    // What the first argument may be (printout names, screens), for the help and the completion.
    std::function<QStringList()> firstWords = {};
    // The options that come with a first argument besides `options` (a printout's own); nothing
    // when the first argument is unknown, which the command itself then refuses.
    std::function<std::optional<QList<Option>>(const QString &first)> optionsFor = {};
    // More sections of the help (the printouts and their options).
    std::function<QString()> moreHelp = {};
};

using CommandTable = std::map<QString, Command>;

// Every batch command of the program, by name.
CommandTable batchCommands();

// The login a command that needs one asks for before it runs; gives kExitDone or the status to
// end with (kExitLoginRefused), with the reason printed on `err`. Without one nothing is asked.
using LoginCheck = std::function<int(const Command &command, QTextStream &err)>;

// Runs the command named by the first argument with the rest. "help" (also "--help" and no
// argument) lists the commands, "help NAME" and "NAME --help" describe one, "--version" prints
// the version. Before the command runs: its options are checked against those it declares
// (status 2), the folder against what it needs (status 1) and the login when it needs one.
int runCommand(const CommandTable &commands, QStringList args, QTextStream &out, QTextStream &err,
               const LoginCheck &login = {});

// The texts made from the table (command_help.cpp).
QString programHelp(const CommandTable &commands);
// With `first` (a printout's name) the options that come with it instead of the list of all.
QString commandHelp(const Command &command, const QString &first = {});
QString manualPage(const CommandTable &commands);        // omra(1) in troff
QString bashCompletion(const CommandTable &commands);    // a bash completion script
QString programVersion();                                // "omra 2026.03"

// The commands, one per file cmd_NAME.cpp (keep the list in alphabetical order).
Command backupCommand();
Command chartCommand();
Command checkCommand();
Command diaryCommand();
Command dumpCommand();
Command exportCommand();
Command historyCommand();
Command importCommand();
Command logCommand();
Command newYearCommand();
Command openCommand();
Command passwordsCommand();
Command printCommand();
Command restoreCommand();
Command setupCommand();
Command valuesCommand();

} // namespace omra::app
