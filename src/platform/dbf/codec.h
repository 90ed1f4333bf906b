// Conversion between the single-byte code page of a table and Unicode text.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace omra::dbf {

class Codec
{
public:
    // The code page that a header's mark byte names; 0x00 and unknown marks read as Windows-1250.
    explicit Codec(uint8_t mark = 0xC8);

    QString decode(const char *bytes, int length) const;
    // Appends the encoded text to `out`; false when a character has no byte in this code page.
    bool encode(const QString &text, QByteArray &out) const;
    bool canEncode(char32_t c) const;
    // The text as this code page can hold it: a character it lacks becomes its nearest Latin
    // form (Cyrillic and Greek letters transliterated, "ø" as "o", accents the page lacks
    // dropped), and "?" only where there is none.
    QString nearestForm(const QString &text) const;
    const char *name() const { return m_name; }

private:
    const uint16_t *m_high = nullptr;   // bytes 0x80-0xFF
    const char *m_name = "";
};

} // namespace omra::dbf
