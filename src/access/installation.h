// Settings of one installation that live as files in the program folder.
//
// The key of the administrator's check value: the file "pristup.kluc" in the program folder, one
// line of 64 hexadecimal digits (32 random bytes). The program writes it the first time it needs
// it; it is the only place the key is kept. Whoever has the program folder has the key, so it
// guards the password table against an edit of the table alone, not against an edit of the whole
// folder. Removing the file makes the administrator's record look tampered with until the
// administrator's verifier and check value are cleared (then the administrator sets a new password).
#pragma once

#include <QByteArray>
#include <QString>

namespace omra::store { class ProgramFolder; }

namespace omra::access {

inline constexpr char16_t kCheckKeyFile[] = u"pristup.kluc";

// The key, read from its file or, when the file is missing, made and written there. A file that
// cannot be read or written is a dbf::Error with a Slovak message.
QByteArray checkValueKey(const store::ProgramFolder &folder);

} // namespace omra::access
