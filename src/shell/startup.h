// The start of the program and its end, independent of any window: the environment, the index
// files, the first start, the sample year, the daily backup, the opening of the current year,
// the version upgrade, the login and the print mode; and the ways the program ends. The desktop
// start and the batch command "open" both run it, through the UI port.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace omra { struct Session; }
namespace omra::store { class ProgramFolder; }

namespace omra::shell {

// Slovak number and date formats for the whole run.
void applyEnvironment();

// Deletes every index file of DBF (every file whose extension ends in "dx").
void deleteIndexFiles(const store::ProgramFolder &folder);

// True when DBF/udaje.dbf does not exist yet.
bool isFirstStart(const store::ProgramFolder &folder);
// Creates the folders and the shared tables from the templates.
void setUpFirstStart(const store::ProgramFolder &folder);
// Copies the sample year's three templates over its tables.
void refreshSampleYear(const store::ProgramFolder &folder);

// The day's automatic backup. When it cannot be made (a full disk), says so and why, and
// returns false; the start goes on and the next start tries again.
bool makeDailyBackup(Session &s);

enum class StartResult {
    YearOpen,      // a year is open: the journal screen follows
    NotOpened,     // the requested year could not be opened
    LoginFailed,   // the name-and-password check failed twice: the program ends
};

struct StartOptions
{
    // Called after the index files are deleted, where the desktop shows its main window.
    std::function<void()> showWindow;
    // A year to open instead of the current one, checked as a typed year is.
    std::optional<QString> year;
    // The user was logged in before (the login of a batch command): the start asks nothing.
    bool loggedIn = false;
};

// Throws dbf::Error naming the missing files when `folder` lacks the program's templates (the
// program was started in another folder); nothing is changed then.
void checkProgramFiles(const store::ProgramFolder &folder);

// Runs the start-up steps up to the journal screen. Throws dbf::Error when a template or a table
// cannot be read or written.
StartResult runStartup(Session &s, const StartOptions &options = {});

enum class EndPath {
    EndButton,     // the journal screen's end button: end time logged, index files deleted
    Koniec,        // the menu entry: end time logged, index files stay until the next start
    FailedLogin,   // the second failed login: end time logged
};

// The end of the run (after the event loop): the session log's end time, the tables closed,
// and for the end button the index files deleted.
void endRun(Session &s, EndPath path);

} // namespace omra::shell
