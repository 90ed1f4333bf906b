// The login of the batch commands. With the prompt on (a password set and not switched off by
// the administrator), every command that changes or prints data first asks for a name and
// password as the start of the window does, with its two attempts and its entries in the session
// log; "help", "check" and a command's --help need none. The name and password come from the
// terminal, or with --login-stdin from standard input (name and password on two lines).
#pragma once

#include "app/exit_codes.h"

#include <QStringList>
#include <QTextStream>
#include <memory>

namespace omra::app {


// Takes "--login-stdin" out of the arguments.
bool takeLoginStdinOption(QStringList &args);

class BatchLogin
{
public:
    // Logs in for the command line `args` (the command first) when the prompt asks for it.
    BatchLogin(const QStringList &args, bool fromStdin, QTextStream &err);
    // Writes the end of the run into the log when a login was asked.
    ~BatchLogin();
    BatchLogin(const BatchLogin &) = delete;
    BatchLogin &operator=(const BatchLogin &) = delete;

    bool refused() const { return m_refused; }
    // The status a refused run ends with: another copy at work (kExitLocked) or a login refused.
    int status() const { return m_refused ? m_status : kExitDone; }
    // Whether this run's login asked for a name and password and let the user in.
    static bool loggedIn();

private:
    struct Run;
    std::unique_ptr<Run> m_run;
    bool m_refused = false;
    int m_status = kExitLoginRefused;
};

} // namespace omra::app
