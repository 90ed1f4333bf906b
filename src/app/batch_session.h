// What the batch commands that work on the program's data share: the lock of the program
// folder (the working folder), a Session whose UI port prints every text on the terminal and
// answers every question with its default button.
#pragma once

#include "platform/ui/scripted_ui.h"
#include "shell/program_lock.h"
#include "session/session.h"

#include <QDir>
#include <QTextStream>

namespace omra::app {

class BatchSession
{
public:
    explicit BatchSession(QTextStream &out)
        : lock(QDir::currentPath()), ui(true), session(QDir::currentPath(), ui)
    {
        ui.echo = [&out](const QString &text) {
            // One line per text: the lines of a box are joined, its empty lines dropped.
            QStringList lines = text.split(u'\n');
            lines.removeAll(QString());
            out << lines.join(u' ') << u'\n';
            out.flush();
        };
    }

    // Takes the lock; on failure prints why on `err`.
    bool lockData(QTextStream &err)
    {
        if (lock.acquire())
            return true;
        err << lock.failureMessage() << u'\n';
        return false;
    }

    shell::ProgramLock lock;
    ui::ScriptedUi ui;
    Session session;
};

// Exit status of a batch command whose data are held by another running program.
inline constexpr int kExitLocked = 3;

} // namespace omra::app
