// Fixed texts of the setup screens as labels: shown as written, blanks and all.
#pragma once

#include <QLabel>

namespace omra::settings::gui {

inline QLabel *fixedText(const QString &text, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A longer text that wraps within the width of the screen.
inline QLabel *wrappedText(const QString &text, QWidget *parent)
{
    QLabel *l = fixedText(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace omra::settings::gui
