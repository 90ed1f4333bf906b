#include "shell/startup_hooks.h"

#include "access/password_front.h"
#include "access/session_log.h"
#include "session/session.h"

namespace omra::shell {

bool askLogin(Session &s) { return access::loginAtStart(s); }

void logEndTime(Session &s) { access::writeLog(s, access::LogWrite::End); }

} // namespace omra::shell
