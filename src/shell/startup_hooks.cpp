#include "shell/startup_hooks.h"

#include "access/passwords.h"
#include "session/session.h"

namespace omra::shell {

void upgradeSharedTables(Session &)
{
    // The version steps (new fields of the identification and statement data tables, resets
    // of the caption tables, news, folders) are not written yet: the data stay as they are
    // and udaje.verzia is left unchanged, so that they run once they exist.
}

bool askLogin(Session &s) { return access::loginAtStart(s); }

void logEndTime(Session &s) { access::writeLog(s, access::LogWrite::End); }

} // namespace omra::shell
