// What the batch commands that work on the program's data share: the lock of the program
// folder (runFolder(): "--folder DIR", the working folder or the remembered one), a Session whose UI port prints every text on the terminal and
// answers every question with its default button.
#pragma once

#include "access/installation.h"
#include "platform/core/terminal.h"
#include "app/exit_codes.h"
#include "app/run_folder.h"
#include "platform/dbf/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/program_lock.h"
#include "session/session.h"
#include "session/year_opening.h"
#include "store/staged_tables.h"

#include <QDir>
#include <QTextStream>
#include <functional>
#include <utility>

namespace omra::app {

class BatchSession
{
    // First, so that they outlive the session, which may still say something as it closes.
    QTextStream &m_out, &m_err;
    QStringList m_lastNotices;

public:
    // Notices and status texts go to `out`; warnings, stops and questions to `err`. A notice
    // box that the command's end finds last goes to `err` when the command failed: it is the
    // reason ("Rok 2031 sa v databázach účtov nenachádza"), told by an information box.
    BatchSession(QTextStream &out, QTextStream &err)
        : m_out(out), m_err(err), lock(runFolder()), ui(true), session(runFolder(), ui)
    {
        session.historyKey = [this] { return access::checkValueKey(session.folder); };
        ui.echo = [this](const QString &text) {
            finish(kExitDone);
            say(m_out, text);
        };
        // A progress line of long work on a terminal only, never into a pipe or a file.
        if (standardErrorIsTerminal())
            ui.progressLine = [this](const QString &line) {
                m_err << line;
                m_err.flush();
            };
        ui.echoBox = [this](const ui::Message &m) {
            const bool problem = m.icon == ui::Icon::Stop || m.icon == ui::Icon::Exclamation || m.buttons != ui::Buttons::Ok;
            if (!problem) {
                m_lastNotices << m.text;
                return;
            }
            finish(kExitDone);
            say(m_err, m.text);
        };
    }
    // Every text to one stream (a command whose standard output is its result alone).
    explicit BatchSession(QTextStream &messages) : BatchSession(messages, messages) {}
    ~BatchSession() { finish(kExitDone); }

    // Writes the notices still held, to `err` when `status` is a failure; gives `status`.
    int finish(int status)
    {
        for (const QString &text : std::exchange(m_lastNotices, {}))
            say(status == kExitDone ? m_out : m_err, text);
        return status;
    }

    // Takes the lock; on failure prints why on `err`.
    bool lockData(QTextStream &err)
    {
        if (lock.acquire()) {
            // A restore that a crash interrupted is completed before anything reads the data.
            try {
                store::finishRestore(session.folder);
            } catch (const dbf::Error &e) {
                err << e.message() << u'\n';
                return false;
            }
            return true;
        }
        err << lock.failureMessage() << u'\n';
        return false;
    }

    // Opens `year` (the sample year as well) as the menu opens a year; false, with the reason on
    // `err`, when it does not exist or does not open. Table errors are thrown as opening throws.
    bool openYear(int year, QTextStream &err)
    {
        using namespace Qt::Literals::StringLiterals;
        if (!session.folder.yearExists(year)) {
            err << u"Rok %1 neexistuje (chýba súbor %2).\n"_s.arg(year).arg(session.folder.journalPath(year));
            return false;
        }
        if (year == store::ProgramFolder::kSampleYear)
            openSampleYear(session);
        else
            omra::openYear(session, year);
        if (!session.year || session.year->year() != year) {
            err << u"Rok %1 sa nepodarilo otvoriť.\n"_s.arg(year);
            return false;
        }
        return true;
    }

    // Runs `work` on the session and gives its status; a table error is printed on `err` and gives
    // status 1. The open year is closed afterwards, whatever happened.
    int run(QTextStream &err, const std::function<int()> &work)
    {
        int status = 1;
        try {
            status = work();
        } catch (const dbf::Error &e) {
            err << e.message() << u'\n';
        }
        session.year.reset();
        return finish(status);
    }

    // One line per text: the lines of a box are joined, its empty lines dropped.
    static void say(QTextStream &s, const QString &text)
    {
        QStringList lines = text.split(u'\n');
        lines.removeAll(QString());
        s << lines.join(u' ') << u'\n';
        s.flush();
    }

    shell::ProgramLock lock;
    ui::ScriptedUi ui;
    Session session;
};


} // namespace omra::app
