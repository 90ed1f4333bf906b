#include "platform/ui/gui/slovak_qt_texts.h"

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace omra::ui {

QString SlovakQtTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText || std::strcmp(context, "QPlatformTheme") != 0)
        return QString();
    static const struct { const char *en; const char16_t *sk; } texts[] = {
        {"OK", u"OK"}, {"Save", u"Uložiť"}, {"Save All", u"Uložiť všetko"}, {"Open", u"Otvoriť"},
        {"&Yes", u"&Áno"}, {"Yes to &All", u"Áno &všetkým"}, {"&No", u"&Nie"}, {"N&o to All", u"Ni&e všetkým"},
        {"Abort", u"Prerušiť"}, {"Retry", u"Opakovať"}, {"Ignore", u"Ignorovať"}, {"Close", u"Zavrieť"},
        {"Cancel", u"Zrušiť"}, {"Discard", u"Zahodiť"}, {"Help", u"Pomocník"}, {"Apply", u"Použiť"},
        {"Reset", u"Obnoviť"}, {"Restore Defaults", u"Obnoviť predvolené"},
    };
    for (const auto &t : texts)
        if (std::strcmp(t.en, sourceText) == 0)
            return QString::fromUtf16(t.sk);
    return QString();
}

} // namespace omra::ui
