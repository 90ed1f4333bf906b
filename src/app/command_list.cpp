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
             chartCommand(),
             checkCommand(),
             diaryCommand(),
             dumpCommand(),
             exportCommand(),
             historyCommand(),
             importCommand(),
             logCommand(),
             newYearCommand(),
             openCommand(),
             passwordsCommand(),
             printCommand(),
             restoreCommand(),
             setupCommand(),
             valuesCommand(),
         })
        table[c.name] = std::move(c);
    return table;
}

namespace {

const Option *findOption(const QList<Option> &options, const QString &name)
{
    for (const Option &o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

// "--name=value" as two arguments.
QStringList splitAssignedOptions(const QStringList &args)
{
    QStringList out;
    bool rest = false;
    for (const QString &a : args) {
        const qsizetype eq = a.indexOf(u'=');
        if (!rest && a.startsWith(u"--"_s) && eq > 2) {
            out << a.left(eq) << a.mid(eq + 1);
            continue;
        }
        rest = rest || a == u"--"_s;
        out << a;
    }
    return out;
}

// The arguments that are no option, taking every "--name" but a switch with the next argument.
QStringList positionalOf(const QStringList &args, const QList<Option> &options)
{
    QStringList out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--"_s)
            return out + args.mid(i + 1);
        if (!a.startsWith(u"--"_s)) {
            out << a;
            continue;
        }
        const Option *o = findOption(options, a.mid(2));
        if (!o || !o->value.isEmpty())
            ++i;
    }
    return out;
}

void tellUsage(const Command &c, QTextStream &err)
{
    err << u"Použitie: omra "_s << c.name << (c.usage.isEmpty() ? QString() : u" "_s + c.usage) << u'\n'
        << u"Podrobnosti: omra help "_s << c.name << u'\n';
}

// Checks the options of `args` against those `c` declares; false, with the reason on `err`,
// at one it does not take or one whose value is missing. "--" ends the options.
bool optionsFit(const Command &c, QStringList &args, QTextStream &err)
{
    QList<Option> options = c.options;
    // Without the first argument the options that come with it are not known: only the
    // command's own are checked, and the command says what is missing.
    bool lenient = false;
    if (c.optionsFor) {
        const QStringList positional = positionalOf(args, options);
        if (positional.isEmpty())
            lenient = true;
        else if (const std::optional<QList<Option>> more = c.optionsFor(positional.first()))
            options += *more;
        else
            return true;   // an unknown first argument: the command refuses it, naming what it knows
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--"_s) {
            args.remove(i);
            return true;
        }
        if (!a.startsWith(u"--"_s) || a.size() == 2)
            continue;
        const Option *o = findOption(options, a.mid(2));
        if (!o && lenient)
            continue;
        if (!o) {
            err << u"Neznáma voľba %1 príkazu %2."_s.arg(a, c.name);
            if (c.optionsFor && !lenient) {
                QStringList names;
                for (const Option &known : options)
                    names << u"--"_s + known.name;
                err << u" Platia tu voľby: %1."_s.arg(names.join(u", "_s));
            }
            err << u'\n';
            tellUsage(c, err);
            return false;
        }
        if (o->value.isEmpty())
            continue;
        if (i + 1 >= args.size()) {
            err << u"Voľbe %1 chýba hodnota (%1 %2).\n"_s.arg(a, o->value);
            tellUsage(c, err);
            return false;
        }
        ++i;
    }
    return true;
}

bool asksForHelp(const QStringList &args)
{
    for (const QString &a : args) {
        if (a == u"--"_s)
            return false;
        if (a == u"--help"_s || a == u"-h"_s)
            return true;
    }
    return false;
}

} // namespace

int runCommand(const CommandTable &commands, QStringList args, QTextStream &out, QTextStream &err, const LoginCheck &login)
{
    const QString name = args.isEmpty() ? u"help"_s : args.takeFirst();
    if (name == u"--version"_s || name == u"-V"_s) {
        out << programVersion() << u'\n';
        return kExitDone;
    }
    if (name == u"help"_s || name == u"--help"_s || name == u"-h"_s) {
        if (args.isEmpty()) {
            out << programHelp(commands);
            return kExitDone;
        }
        // Made at build time from the same descriptions: the manual page and the completion.
        if (args == QStringList{u"--man"_s}) {
            out << manualPage(commands);
            return kExitDone;
        }
        if (args == QStringList{u"--bash-completion"_s}) {
            out << bashCompletion(commands);
            return kExitDone;
        }
        const auto it = commands.find(args.first());
        if (args.size() == 1 && it != commands.end()) {
            out << commandHelp(it->second);
            return kExitDone;
        }
        err << u"Neznámy príkaz: %1\nPríkazy vypíše omra help.\n"_s.arg(args.join(u' '));
        return kExitUsage;
    }
    const auto it = commands.find(name);
    if (it == commands.end()) {
        err << u"Neznámy príkaz: %1\n"_s.arg(name) << u"Príkazy vypíše omra help.\n"_s;
        return kExitUsage;
    }
    const Command &c = it->second;
    if (asksForHelp(args)) {
        const QStringList positional = c.optionsFor ? positionalOf(args, c.options) : QStringList();
        out << commandHelp(c, positional.value(0));
        return kExitDone;
    }
    args = splitAssignedOptions(args);
    if (!optionsFit(c, args, err))
        return kExitUsage;
    if (!folderServes(c.folder, err))
        return kExitFailed;
    if (c.needsLogin && login)
        if (const int status = login(c, err))
            return status;
    // A failure that the command did not handle itself (a damaged table, a number that does
    // not fit) is reported like any other: the message and exit status 1, never an abort.
    try {
        return c.run(args, out, err);
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
    } catch (const NumberOverflow &e) {
        err << e.message() << u'\n';
    }
    return kExitFailed;
}

} // namespace omra::app
