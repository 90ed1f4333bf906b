// The files that belong to a table: the memo file beside it, found whatever the case of its
// name, and the hidden journal of updates in place.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"
#include "platform/core/files.h"

#include <QFile>
#include <QFileInfo>

namespace omra::dbf {

// Derives the names of a table's companion files from its path and version byte. The version
// decides which memo extension is tried first, and names are resolved against the disk before use.
bool versionHasBacklink(uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }
bool versionUsesDbt(uint8_t v) { return v == 0x83 || v == 0x8B || v == 0xCB || v == 0x8E; }

QString memoPathForVersion(const QString &tablePath, uint8_t version)
{
    const QFileInfo fi(resolveCase(tablePath));
    const QString base = fi.path() + u'/' + fi.completeBaseName();
    const QStringList order = versionUsesDbt(version) ? QStringList{u".dbt"_s, u".fpt"_s} : QStringList{u".fpt"_s, u".dbt"_s};
    // The extension in the letter case of the table's own first, then in the other case: the
    // folder is listed only when neither is there as written.
    const bool upper = !fi.suffix().isEmpty() && fi.suffix()[0].isUpper();
    for (const QString &ext : order) {
        for (const QString &spelt : {upper ? ext.toUpper() : ext, upper ? ext : ext.toUpper()})
            if (QFileInfo::exists(base + spelt))
                return base + spelt;
        const QString candidate = resolveCase(base + ext);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QString Table::journalPathFor(const QString &tablePath)
{
    // "/data/x.dbf" gives "/data/.x.dbf.journal".
    const QFileInfo fi(resolveCase(tablePath));
    return fi.path() + u"/."_s + fi.fileName() + u".journal"_s;
}

QString Table::memoPathFor(const QString &tablePath)
{
    // Stands when the table cannot be read or is empty, so .fpt is then tried first.
    uint8_t version = 0xF5;
    QFile f(resolveCase(tablePath));
    if (f.open(QIODevice::ReadOnly)) {
        char v = 0;
        if (f.read(&v, 1) == 1)
            version = uint8_t(v);
    }
    return memoPathForVersion(tablePath, version);
}

QString newMemoName(const QString &table, const QString &ext)
{
    const QFileInfo fi(table);
    // The first letter of the table's suffix sets the case: "A.DBF" gets "A.FPT".
    const bool upper = !fi.suffix().isEmpty() && fi.suffix()[0].isUpper();
    return fi.path() + u'/' + fi.completeBaseName() + u'.' + (upper ? ext.toUpper() : ext.toLower());
}

} // namespace omra::dbf
