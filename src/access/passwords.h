// Names and passwords: the password table (PASSW.dbo, the first record the administrator), the
// login at start, the four actions of the menu Heslá and the session log (kontr.dbo).
//
// A verifier is an Argon2id string of libsodium (salt and parameters inside it) over the user's
// name and password, both in upper case and the password padded with blanks to 15 characters, so
// letter case and trailing blanks do not count. A stored value that is not such a string counts
// as no verifier. The administrator's check value is a keyed hash (the installation's key, see
// installation.h) of the administrator's name and stored verifier together, so that an edit of
// either outside the program is found.
//
// The administrator of a fresh installation has no verifier; until the administrator has one,
// no login is refused, and the first action of the menu Heslá asks for the administrator's new
// name and password before anything else.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace omra { struct Session; }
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

// --- the menu Heslá and the login --------------------------------------------------------------

enum class PasswordAction { None = 0, Check = 2, Change = 3, Add = 4, Delete = 5, TogglePrompt = 6 };

// The password front: runs `action` (each starts with a check of a name and password), then
// answers by `result`: 0 always true; 1 true (refused) when the last check logged in no user;
// 2 true when it did not log in the administrator; any other value true after a refusal text.
bool passwordFront(Session &s, int result, PasswordAction action = PasswordAction::None);

// The login at start: at most two attempts. False when both failed (the program then ends; the
// end time is written by logEnd). With the prompt off, or while the administrator has no
// password, nothing is asked and the start is logged as "(-)".
bool loginAtStart(Session &s);

// --- the session log ---------------------------------------------------------------------------

struct LogEntry
{
    QString name;
    bool success = false;
    QDate date;        // null on entries of a refused action of the menu Heslá
    QString time;      // hh:mm:ss
    QString end;       // the time the program ended, on the last entry of a run
};

enum class LogWrite { Attempt = 1, Refused = 2, End = 3 };

// Opens the log, writes, closes it. Attempt: a new entry with today's date; Refused: a new entry
// without a date, written only when the log exists; End: the end time on the last entry.
void writeLog(Session &s, LogWrite kind);
QList<LogEntry> readLog(const store::ProgramFolder &folder);

} // namespace omra::access
