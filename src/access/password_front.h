// The password front: the login at start and the four actions of the menu Heslá, each a dialog
// through the UI port that starts with a check of a name and password. Until the administrator
// has a password, no login is refused, and the first action of the menu Heslá asks for the
// administrator's new name and password before anything else.
#pragma once

namespace omra { struct Session; }

namespace omra::access {

enum class PasswordAction { None = 0, Check = 2, Change = 3, Add = 4, Delete = 5, TogglePrompt = 6 };

// The password front: runs `action` (each starts with a check of a name and password), then
// answers by `result`: 0 always true; 1 true (refused) when the last check logged in no user;
// 2 true when it did not log in the administrator; any other value true after a refusal text.
bool passwordFront(Session &s, int result, PasswordAction action = PasswordAction::None);

// The login at start: at most two attempts. False when both failed (the program then ends; the
// end time is written by logEnd). With the prompt off, or while the administrator has no
// password, nothing is asked and the start is logged as "(-)".
bool loginAtStart(Session &s);

// Whether the start asks for a name and password: a password was set and the prompt is not
// switched off by the administrator (a switch that its check value does not confirm is told as
// an edit and asks). A table or key that cannot be read is a dbf::Error.
bool loginAsked(Session &s);

// Whether the administrator has a password (a dbf::Error when the table cannot be read).
bool passwordsSet(Session &s);
// While nobody has a password: the administrator's first name and password, typed twice alike;
// false when none was set.
bool setFirstAdministrator(Session &s);

} // namespace omra::access
