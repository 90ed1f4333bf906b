// The rules of names and passwords: the verifier, the check value and the password table
// (PASSW.dbo, the first record the administrator). The dialogs that use them are in
// password_front.h, the session log in session_log.h.
//
// A verifier is an Argon2id string of libsodium (salt and parameters inside it) over the user's
// name and password, both in upper case and the password padded with blanks to 15 characters, so
// letter case and trailing blanks do not count. A stored value that is not such a string counts
// as no verifier.
//
// Every record carries a check value (spr): a keyed hash, with the installation's key (see
// installation.h), of the record's rights (administrator or user), name and verifier, and on the
// administrator's record also of the state of the prompt switch (udaje.pas). An edit of any of
// them outside the program, an added record, a record moved to the administrator's place or a
// flipped prompt switch is found. The administrator of a fresh installation has no verifier and
// no check value; once a password was set the key's file records it, and a blanked
// administrator's record is then an edit, not a fresh installation.
#pragma once

#include "access/installation.h"

#include <QByteArray>
#include <memory>
#include <QString>

namespace omra::dbf { class Table; }
namespace omra::store { class ProgramFolder; }

namespace omra::access {

// --- verifiers -------------------------------------------------------------------------------

inline constexpr int kNameLength = 15;
inline constexpr int kVerifierLength = 128;   // the passw field, wide enough for the string
inline constexpr int kCheckValueLength = 32;  // the spr field: 16 bytes in hexadecimal

QString normalisedName(const QString &name);              // upper case, trailing blanks off
QString makeVerifier(const QString &name, const QString &password);
bool isVerifier(const QString &stored);
// False for a stored value that is no verifier. The comparison is libsodium's, in constant time.
bool verifierMatches(const QString &stored, const QString &name, const QString &password);
// The check value of a record; `promptOff` counts on the administrator's record only.
QString checkValue(const QByteArray &key, bool administrator, const QString &name, const QString &verifier,
                   bool promptOff = false);
bool checkValueMatches(const QByteArray &key, const QString &stored, bool administrator, const QString &name,
                       const QString &verifier, bool promptOff = false);

// --- the password table ----------------------------------------------------------------------

// Opens the password table, widening its fields when they were made for shorter verifiers. A
// missing table, a damaged one or one without the administrator's record is a dbf::Error.
std::unique_ptr<dbf::Table> openPasswords(const store::ProgramFolder &folder);
// The administrator of a fresh installation: neither verifier nor check value.
bool administratorHasNoPassword(const dbf::Table &t);
// The record holding `name` (upper case, trailing blanks ignored) other than `except`; -1: none.
int findName(const dbf::Table &t, const QString &name, int except = -1);
// What the password table and the installation key say together.
enum class AccessState {
    Fresh,        // no password was ever set: the administrator has neither verifier nor check value
    Sealed,       // a password was set; each record is checked at its login
    KeyMissing,   // the key's file is gone, the administrator's record is not blank
    KeyChanged,   // the key seals none of the administrator's record, and no password was set with it
};

struct Access
{
    AccessState state = AccessState::Fresh;
    InstallationKey key;          // when the key's file exists
    bool promptOff = false;       // the prompt switch is off and the administrator's check value says so
    bool promptTampered = false;  // the switch is off, the check value says on
};

// Reads the key (a damaged key's file is a dbf::Error) and judges the table with it; the key of a
// table sealed before its key recorded the password gets the record now.
Access judgeAccess(const store::ProgramFolder &folder, const dbf::Table &t, bool promptSwitchOff);

// True when record `rec` is sealed by the key: the administrator's with either state of the
// prompt switch (`promptOff` gets which one), another's as a user's. A record without a
// verifier is never sealed.
bool recordSealed(const QByteArray &key, const dbf::Table &t, int rec, bool *promptOff = nullptr);

// Stores the name in upper case, a new verifier of the password and the record's check value in
// record `rec` and commits it; for the administrator the key's file then records that a
// password was set (a key is made for the first password).
void storeCredentials(const store::ProgramFolder &folder, dbf::Table &t, int rec, const QString &name,
                      const QString &password, bool promptOff);
// Seals the administrator's record anew for a new state of the prompt switch.
void sealPromptSwitch(const store::ProgramFolder &folder, dbf::Table &t, bool promptOff);

} // namespace omra::access
