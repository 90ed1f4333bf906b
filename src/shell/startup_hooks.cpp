#include "shell/startup_hooks.h"

#include "session/session.h"

namespace omra::shell {

void upgradeSharedTables(Session &)
{
    // The version steps (new fields of the identification and statement data tables, resets
    // of the caption tables, news, folders) are not written yet: the data stay as they are
    // and udaje.verzia is left unchanged, so that they run once they exist.
}

bool askLogin(Session &)
{
    // The login dialog and the session log are not written yet: the start goes on as if no
    // password were asked.
    return true;
}

void logEndTime(Session &)
{
    // Written together with the session log.
}

} // namespace omra::shell
