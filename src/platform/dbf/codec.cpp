#include "platform/dbf/codec.h"
#include "platform/dbf/codepage_tables.h"

#include <QHash>
#include <mutex>

namespace omra::dbf {

Codec::Codec(uint8_t mark)
{
    switch (mark) {
    case 0x64: case 0x1F: case 0x22: case 0x23: case 0x40:
        m_high = codepages::cp852; m_name = "852"; break;
    case 0x03: case 0x57: case 0x58: case 0x59:
        m_high = codepages::cp1252; m_name = "1252"; break;
    case 0x01:
        m_high = codepages::cp437; m_name = "437"; break;
    case 0x02:
        m_high = codepages::cp850; m_name = "850"; break;
    default:
        m_high = codepages::cp1250; m_name = "1250"; break;
    }
}

QString Codec::decode(const char *bytes, int length) const
{
    QString out(length, Qt::Uninitialized);
    QChar *dst = out.data();
    for (int i = 0; i < length; ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        dst[i] = b < 0x80 ? QChar(char16_t(b)) : QChar(char16_t(m_high[b - 0x80]));
    }
    return out;
}

static const QHash<char16_t, uint8_t> &reverseOf(const uint16_t *high)
{
    static std::mutex lock;
    static QHash<const uint16_t *, QHash<char16_t, uint8_t>> maps;
    std::lock_guard<std::mutex> guard(lock);
    auto it = maps.find(high);
    if (it == maps.end()) {
        QHash<char16_t, uint8_t> m;
        for (int i = 0; i < 128; ++i)
            if (high[i] != 0xFFFD)
                m.insert(char16_t(high[i]), uint8_t(0x80 + i));
        it = maps.insert(high, m);
    }
    return it.value();
}

bool Codec::encode(const QString &text, QByteArray &out) const
{
    const QHash<char16_t, uint8_t> *rev = nullptr;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        if (!rev)
            rev = &reverseOf(m_high);
        auto it = rev->constFind(u);
        if (it == rev->constEnd())
            return false;
        out.append(char(it.value()));
    }
    return true;
}

} // namespace omra::dbf
