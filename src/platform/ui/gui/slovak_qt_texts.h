// Slovak texts for the standard buttons of Qt's own dialogs (Áno, Nie, Zrušiť, ...), which the
// Slovak translation of Qt that Debian ships does not cover.
#pragma once

#include <QTranslator>

namespace omra::ui {

class SlovakQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

} // namespace omra::ui
