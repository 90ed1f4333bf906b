// Slovak texts for the standard buttons of Qt's own dialogs (Áno, Nie, Zrušiť, ...) and the type
// of a folder in its file dialogs ("Priečinok"), which the Slovak translation of Qt that Debian
// ships does not cover.
#pragma once

#include <QObject>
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

// The access key of a button whose underlined letter has a diacritic ("&Áno") can be typed
// without Slovak letters too: its letter without the mark ("A") presses it, when no other
// button of the window has that letter. Installed on the application; in a message box the
// letter alone presses the button (as the box does with its own keys), elsewhere with Alt.
class LatinAccessKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace omra::ui
