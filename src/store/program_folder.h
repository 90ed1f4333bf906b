// The program folder and the names of the files in it: the data directory, the year tables,
// the shared tables, the templates. All paths are looked up without regard to letter case. The
// files that ship with the program (templates, layouts, icons, news, help) are found in the
// shipped files' folder when the program is installed apart from its data (shipped_files.h).
#pragma once

#include <QString>

namespace omra::store {

class ProgramFolder
{
public:
    explicit ProgramFolder(QString root);

    const QString &root() const { return m_root; }
    // A path relative to the program folder ("DBF/udaje.dbf"), case resolved against what exists;
    // a shipped file ("udaje.db0", "tlac0/doklad_.xml") in the folder of the shipped files.
    QString path(const QString &relative) const;
    // The folder of the shipped files: the program folder itself unless installed apart.
    QString shippedRoot() const;
    QString dataDir() const { return path(QStringLiteral("DBF")); }

    // The year's three tables: in DBF, except the sample year 1111 in the program folder.
    QString journalPath(int year) const;
    QString registersPath(int year) const;
    QString codesPath(int year) const;
    bool yearExists(int year) const;

    // The folder of the backups ("zaloha" as made at the first start, in whatever case exists).
    QString backupRoot() const;
    // The file names of the year's three tables in DBF, e.g. "omra2026.dbf".
    static QString journalFileName(int year);
    static QString registersFileName(int year);
    static QString codesFileName(int year);

    static constexpr int kSampleYear = 1111;

private:
    QString m_root;
};

} // namespace omra::store
