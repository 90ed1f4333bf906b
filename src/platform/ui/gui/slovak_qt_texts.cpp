#include "platform/ui/gui/slovak_qt_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace omra::ui {

QString SlovakQtTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText)
        return QString();
    // The type column of the file dialogs: a file's type comes from the MIME database in the
    // program's language, a folder's and a drive's from these.
    if (std::strcmp(context, "QAbstractFileIconProvider") == 0) {
        if (std::strcmp(sourceText, "Folder") == 0 || std::strcmp(sourceText, "File Folder") == 0)
            return u"Priečinok"_s;
        if (std::strcmp(sourceText, "Drive") == 0)
            return u"Jednotka"_s;
        if (std::strcmp(sourceText, "Unknown") == 0)
            return u"Neznámy"_s;
        return QString();
    }
    if (std::strcmp(context, "QPlatformTheme") != 0)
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

namespace {

// The letter after the '&' of a button's text, upper case; a null character when there is none.
QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // A doubled ampersand is a literal one: both are skipped, so "A && &B" gives B.
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

QChar withoutMark(QChar c)
{
    // Form D splits Á into A and a combining accent, so the first character is the bare letter.
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    return d.isEmpty() ? c : d[0];
}

} // namespace

bool LatinAccessKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() < Qt::Key_A || k->key() > Qt::Key_Z || (mods != Qt::NoModifier && mods != Qt::AltModifier))
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    // Without Alt a letter is ordinary typing, except in a message box, where it may press a
    // button.
    if (mods == Qt::NoModifier && !qobject_cast<QMessageBox *>(window))
        return false;
    const QChar letter(u'A' + (k->key() - Qt::Key_A));
    QAbstractButton *target = nullptr;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || !b->isEnabled())
            continue;
        const QChar m = mnemonicOf(b->text());
        if (m == letter)
            return false;   // a button has this very letter: it is its key
        // If several buttons fit, the last one found is clicked.
        if (!m.isNull() && m != letter && withoutMark(m) == letter)
            target = b;
    }
    if (!target)
        return false;
    target->animateClick();
    return true;
}

} // namespace omra::ui
