// The batch commands of the program binary ("omra dump FILE", "omra check", ...). Each command
// lives in its own file of src/app and registers itself with OMRA_COMMAND.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>

namespace omra::app {

struct Command
{
    QString usage;        // "dump FILE [--deleted]"
    QString summary;      // one Slovak line for "omra help"
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
};

std::map<QString, Command> &commands();

struct CommandRegistrar
{
    CommandRegistrar(const QString &name, Command c) { commands()[name] = std::move(c); }
};

} // namespace omra::app

#define OMRA_COMMAND_CAT2(a, b) a##b
#define OMRA_COMMAND_CAT(a, b) OMRA_COMMAND_CAT2(a, b)
#define OMRA_COMMAND(name, ...) \
    static ::omra::app::CommandRegistrar OMRA_COMMAND_CAT(omraCommand_, __LINE__)(QStringLiteral(name), ::omra::app::Command{__VA_ARGS__})
