// The list of the batch commands and the dispatch of a command line to one of them.
#include "app/commands.h"
#include "platform/core/money.h"
#include "platform/dbf/table.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

CommandTable batchCommands()
{
    CommandTable table;
    // Keep the list in alphabetical order.
    for (Command c : {
             backupCommand(),
             checkCommand(),
             diaryCommand(),
             dumpCommand(),
             exportCommand(),
             importCommand(),
             logCommand(),
             newYearCommand(),
             openCommand(),
             passwordsCommand(),
             printCommand(),
             setupCommand(),
             valuesCommand(),
         })
        table[c.name] = std::move(c);
    return table;
}

int runCommand(const CommandTable &commands, QStringList args, QTextStream &out, QTextStream &err)
{
    const QString name = args.isEmpty() ? u"help"_s : args.takeFirst();
    auto it = commands.find(name);
    if (it != commands.end()) {
        if (!folderServes(it->second.folder, err))
            return 1;
        // A failure that the command did not handle itself (a damaged table, a number that does
        // not fit) is reported like any other: the message and exit status 1, never an abort.
        try {
            return it->second.run(args, out, err);
        } catch (const dbf::Error &e) {
            err << e.message() << u'\n';
        } catch (const NumberOverflow &e) {
            err << e.message() << u'\n';
        }
        return 1;
    }
    const bool asked = name == u"help"_s || name == u"--help"_s;
    QTextStream &s = asked ? out : err;
    if (!asked)
        s << u"Neznámy príkaz: "_s << name << u'\n';
    s << u"Použitie: omra [PRÍKAZ ...]\nBez príkazu sa spustí program. Príkazy:\n"_s;
    for (const auto &[n, c] : commands)
        s << u"  omra "_s << c.usage << u"\n      "_s << c.summary << u'\n';
    return asked ? 0 : 2;
}

} // namespace omra::app
