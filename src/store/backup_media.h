// Backups that leave the computer, and putting a backup back.
//
// An external backup is a dated folder in a folder the user chose once (a USB stick, a network
// folder): every file of DBF under DBF/, the installation key and the password table, and the
// user's customised layouts under tlac/. Each copy is read back and compared with its source
// before the backup counts as done; the list of files with their sizes and BLAKE2b hashes
// (obsah.txt) is written last, so a folder without it is an interrupted backup. With a
// passphrase every file is encrypted (libsodium's secretstream, the key from the passphrase by
// Argon2id), for a folder that a cloud service syncs.
//
// A restore lists the backups of the program folder (daily, manual, before a reorder, before an
// upgrade, set aside, before a restore) and of the external folder, checks that every table of
// the chosen one reads whole, keeps today's DBF in a backup folder of its own kind
// (ZALOHA/YYYYMMDD-oN) and puts back the whole backup or one table.
#pragma once

#include "platform/ui/ui_port.h"
#include "store/program_folder.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace omra::store {

// The user's choice of the external folder and the reminder, kept in the program folder
// (zaloha-externa.ini) so that it goes with the data.
struct ExternalBackupSettings
{
    QString folder;           // where the dated backup folders are made; empty: not chosen yet
    int remindAfterDays = 30;
    QDate last;               // the day of the last external backup that was done
    QDate reminded;           // the last day the start said that one is due
};
ExternalBackupSettings readExternalBackupSettings(const ProgramFolder &folder);
void writeExternalBackupSettings(const ProgramFolder &folder, const ExternalBackupSettings &settings);

// The start's reminder, once an external folder is chosen: a Slovak sentence when the last
// external backup is older than the days set (or there has been none since the folder was
// chosen) and the user has not been told today; empty otherwise. Telling
// the user is recorded, so that the reminder comes once a day.
QString externalBackupReminder(const ProgramFolder &folder, const QDate &today);

struct ExternalBackupResult
{
    QString folder;           // the dated folder made
    int files = 0;
    qint64 bytes = 0;
    bool encrypted = false;
};

// Makes the external backup into a new dated folder under `target` ("omra-YYYYMMDD-N"), with
// `passphrase` (empty: no encryption). Throws dbf::Error naming the file and the reason when a
// file cannot be copied, or its copy does not read back equal; what was copied stays, without
// its list of files, so that it never counts as a backup. `dataVersion` is the program's data
// version, recorded for the restore. Tables must be closed or committed.
// With `ui`, its progress is shown and may be stopped ("Zrušiť"): the folder then stays without
// its list of files, which the message says.
ExternalBackupResult externalBackup(const ProgramFolder &folder, const QString &target, const QString &passphrase,
                                    const QString &dataVersion, const QDateTime &now, ui::UiPort *ui = nullptr);

// A backup that can be put back.
struct BackupEntry
{
    QString path;             // its folder
    QString kind;             // "denná", "ručná", "pred zoradením", "pred úpravou", "odložená",
                              // "pred obnovením", "externá"
    QDate date;
    QStringList tables;       // the tables it holds (file names of .dbf/.dbo), sorted
    qint64 bytes = 0;
    bool encrypted = false;
};

// The backups of the program folder's ZALOHA and of the external folder (when one is chosen and
// reachable), newest first.
QList<BackupEntry> listBackups(const ProgramFolder &folder);
// What the backup folders of the program take on the disk, in bytes (files shared as reflinks
// counted once per copy).
qint64 backupSpace(const ProgramFolder &folder);
// "12,3 MB"
QString sizeText(qint64 bytes);

// The backup at `path` as a BackupEntry; throws dbf::Error when it is none (no tables, an
// external one without its list of files).
BackupEntry readBackup(const ProgramFolder &folder, const QString &path);

struct RestoreResult
{
    QStringList restored;     // file names put back into DBF
    QStringList removed;      // files of DBF that the whole backup does not have (kept aside)
    QString keptIn;           // the folder that holds today's DBF
    QStringList anchors;      // what became of the anchors of the histories of changes (sentences)
};

// Puts back the whole backup at `path`, or only `table` (a file name such as "omra2026.dbf",
// with its memo file) when given. Checks first that every table to be put back reads whole and
// that the backup's data version is not newer than `dataVersion`; then copies today's DBF into
// ZALOHA/YYYYMMDD-oN and only then replaces the files, all of them as one change (a crash
// leaves DBF as it was or restored; staged_tables.h). An encrypted backup needs its
// `passphrase`. With `historyKey` (the installation key), the anchors of the histories put back
// are set to them in the same change, and a whole restore drops the anchors of the years whose
// history the backup does not have. Throws dbf::Error with a Slovak message when anything is
// wrong, having changed nothing in DBF. Tables must be closed.
RestoreResult restoreBackup(const ProgramFolder &folder, const QString &path, const QString &table,
                            const QString &passphrase, const QString &dataVersion, const QDate &today,
                            const QByteArray &historyKey, ui::UiPort *ui = nullptr);

// Whether the backup at `path` is an encrypted external one.
bool isEncryptedBackup(const QString &path);

} // namespace omra::store
