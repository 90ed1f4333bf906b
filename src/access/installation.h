// The installation key: the file "pristup.kluc" in the program folder, readable by its owner
// only. Its first line is the key, 64 hexadecimal digits (32 random bytes), which every check
// value of the password table is keyed with; a second line, keyed itself, records that a
// password was once set, so that a password table blanked outside the program is told apart
// from a fresh installation. Whoever has the program folder has the key, so it guards the
// password table and the prompt switch against an edit of the tables alone, not against an edit
// of the whole folder. Each backup holds a copy of the key; a key that was lost or replaced is
// restored from one.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace omra::store { class ProgramFolder; }

namespace omra::access {

inline constexpr char16_t kCheckKeyFile[] = u"pristup.kluc";

struct InstallationKey
{
    QByteArray key;
    bool passwordSet = false;   // the keyed record that a password was set is in the file
};

QString installationKeyPath(const store::ProgramFolder &folder);

// The key from its file; no value when the file is missing. A file that cannot be read or
// holds no key is a dbf::Error with a Slovak message.
std::optional<InstallationKey> readInstallationKey(const store::ProgramFolder &folder);

// The key, made and written (owner-only) when the file is missing.
InstallationKey installationKey(const store::ProgramFolder &folder);

// Writes the keyed record that a password was set into the key's file.
void recordPasswordSet(const store::ProgramFolder &folder, const InstallationKey &key);

// The key of the check values (installationKey(folder).key).
QByteArray checkValueKey(const store::ProgramFolder &folder);

// Makes a file of the access (the key, the password table) readable and writable by its owner
// only; a failure is ignored (a file system without permissions).
void restrictToOwner(const QString &path);

// What the user is told when the key is missing or is not the one the password table was sealed
// with: the file, and how to get it back.
QString missingKeyMessage(const store::ProgramFolder &folder);
QString changedKeyMessage(const store::ProgramFolder &folder);

} // namespace omra::access
