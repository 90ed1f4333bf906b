// Feeds arbitrary bytes to the table reader as a .dbf file: opening must give a table (sound
// or marked damaged and read-only) or an Error; reading every value of every record must
// never crash, and a sound table must take an appended record.
#include "platform/dbf/check.h"
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <unistd.h>

namespace {

QString scratch(const char *name)
{
    static const QString dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString d = base + QStringLiteral("/omra_fuzz_table_") + QString::number(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir + u'/' + QString::fromLatin1(name);
}

void writeFile(const QString &path, const char *data, size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data, qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace omra::dbf;
    const QString path = scratch("t.dbf");
    writeFile(path, reinterpret_cast<const char *>(data), size);
    try {
        auto t = Table::open(path);
        for (int r = 0; r < t->recordCount(); ++r) {
            t->isDeleted(r);
            for (int f = 0; f < t->fieldCount(); ++f) {
                t->text(r, f);
                t->money(r, f);
                t->date(r, f);
                t->logical(r, f);
                t->raw(r, f);
            }
        }
        checkValues(*t);
        if (t->fieldCount() > 0)
            Index::onField(*t, t->field(0).name);
        if (!t->isReadOnly()) {
            const int r = t->appendBlank();
            t->commit(r);
            t->markDeleted(r);
            t->pack();
        }
    } catch (const Error &) {
    }
    return 0;
}
