// Feeds arbitrary bytes to the memo reader: a small sound table whose memo fields point into
// the fuzzed memo file. The first input byte picks the layout (FoxPro .fpt with text or
// binary pointers, dBASE III or IV .dbt), the next four the block numbers the records hold.
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

QString scratch(const QString &name)
{
    static const QString dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString d = base + QStringLiteral("/omra_fuzz_memo_") + QString::number(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir + u'/' + name;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A table of one memo field and four records holding the given block numbers.
QByteArray tableFile(uint8_t version, const uint8_t blocks[4])
{
    const bool binary = version == 0x30;
    const int ptrLen = binary ? 4 : 10;
    const int headerLength = 32 + 32 + 1 + (binary ? 263 : 0);
    QByteArray out(headerLength, '\0');
    out[0] = char(version);
    out[4] = 4;
    out[8] = char(headerLength & 0xFF);
    out[9] = char(headerLength >> 8);
    out[10] = char(1 + ptrLen);
    out[29] = char(0xC8);
    std::memcpy(out.data() + 32, "POZN", 4);
    out[32 + 11] = 'M';
    out[32 + 12] = 1;
    out[32 + 16] = char(ptrLen);
    out[64] = 0x0D;
    for (int r = 0; r < 4; ++r) {
        QByteArray rec(1 + ptrLen, ' ');
        if (binary) {
            std::memset(rec.data() + 1, 0, 4);
            rec[1] = char(blocks[r]);
        } else if (blocks[r]) {
            const QByteArray digits = QByteArray::number(blocks[r]);
            std::memcpy(rec.data() + 1 + ptrLen - digits.size(), digits.constData(), size_t(digits.size()));
        }
        out += rec;
    }
    out += '\x1A';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace omra::dbf;
    if (size < 5)
        return 0;
    static const uint8_t versions[] = {0xF5, 0x30, 0x83, 0x8B};
    const uint8_t version = versions[data[0] % 4];
    const bool dbt = version == 0x83 || version == 0x8B;
    const QString table = scratch(QStringLiteral("m.dbf"));
    QFile::remove(scratch(QStringLiteral("m.fpt")));
    QFile::remove(scratch(QStringLiteral("m.dbt")));
    writeFile(table, tableFile(version, data + 1));
    writeFile(scratch(dbt ? QStringLiteral("m.dbt") : QStringLiteral("m.fpt")),
              QByteArray(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5)));
    try {
        auto t = Table::open(table);
        for (int r = 0; r < t->recordCount(); ++r)
            t->text(r, 0);
        if (!t->isReadOnly()) {
            const int r = t->appendBlank();
            t->setText(r, 0, QStringLiteral("nová poznámka ľščťž"));
            t->commit(r);
            if (t->text(r, 0) != QStringLiteral("nová poznámka ľščťž"))
                std::abort();
        }
    } catch (const Error &) {
    }
    return 0;
}
