// The rules of names and passwords: the verifier, the check value and the password table
// (PASSW.dbo, the first record the administrator). The dialogs that use them are in
// password_front.h, the session log in session_log.h.
//
// A verifier is an Argon2id string of libsodium (salt and parameters inside it) over the user's
// name and password, both in upper case and the password padded with blanks to 15 characters, so
// letter case and trailing blanks do not count. A stored value that is not such a string counts
// as no verifier. The administrator's check value is a keyed hash (the installation's key, see
// installation.h) of the administrator's name and stored verifier together, so that an edit of
// either outside the program is found.
//
// The administrator of a fresh installation has no verifier.
#pragma once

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
QString checkValue(const QByteArray &key, const QString &name, const QString &verifier);
bool checkValueMatches(const QByteArray &key, const QString &stored, const QString &name, const QString &verifier);

// --- the password table ----------------------------------------------------------------------

// Opens the password table, widening its fields when they were made for shorter verifiers. A
// missing table, a damaged one or one without the administrator's record is a dbf::Error.
std::unique_ptr<dbf::Table> openPasswords(const store::ProgramFolder &folder);
// The administrator of a fresh installation: neither verifier nor check value.
bool administratorHasNoPassword(const dbf::Table &t);
// The record holding `name` (upper case, trailing blanks ignored) other than `except`; -1: none.
int findName(const dbf::Table &t, const QString &name, int except = -1);
// Stores the name in upper case and a new verifier of the password in record `rec`, and, on the
// administrator's record, the check value; commits the record.
void storeCredentials(const store::ProgramFolder &folder, dbf::Table &t, int rec, const QString &name,
                      const QString &password);

} // namespace omra::access
