#include "platform/ui/gui/shown_windows.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSet>

namespace omra::ui {

namespace {

QChar baseLetter(QChar c)
{
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    return d.isEmpty() ? c.toUpper() : d.at(0).toUpper();
}

// The letter after a single "&", or nothing.
QChar accessLetter(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return baseLetter(text[i + 1]);
    }
    return {};
}

} // namespace

namespace {
class EnterAsTab : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};
} // namespace

void enterMovesOn(QWidget *form)
{
    auto *filter = new EnterAsTab(form);
    for (QLineEdit *e : form->findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            e->installEventFilter(filter);
}

QString withoutAccessKey(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out.append(caption[i]);
    }
    return out;
}

void giveAccessKeys(QWidget *window)
{
    if (!window)
        return;
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    QSet<QChar> used;
    for (QPushButton *b : buttons)
        if (QChar c = accessLetter(b->text()); !c.isNull())
            used.insert(c);
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy())
            if (QChar c = accessLetter(l->text()); !c.isNull())
                used.insert(c);
    // Buttons of one caption (one on each row of a list) share their letter: Alt and the
    // letter goes from one to the next, Space presses it.
    QHash<QString, QString> given;
    for (QPushButton *b : buttons) {
        const QString text = b->text();
        if (text.contains(u'&'))
            continue;
        if (given.contains(text)) {
            b->setText(given.value(text));
            continue;
        }
        qsizetype at = -1;
        for (bool plain : {true, false}) {
            for (qsizetype i = 0; i < text.size() && at < 0; ++i) {
                const QChar c = text[i];
                if (c.isLetter() && (c.unicode() < 128) == plain && !used.contains(baseLetter(c)))
                    at = i;
            }
            if (at >= 0)
                break;
        }
        if (at < 0)
            continue;
        used.insert(baseLetter(text[at]));
        b->setText(text.left(at) + u'&' + text.mid(at));
        given.insert(text, b->text());
    }
}

QSize roomOnScreen(const QScreen *screen)
{
    if (!screen)
        return {};
    return screen->availableGeometry().size() - QSize(10, 60);
}

bool ShownWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Enter presses the button that has the focus, also one that is not the dialog's default
    // (a grid's screen keeps Enter for the grid, not for a button it would press from there).
    // The journal screen's buttons in the main window handle Enter themselves.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        auto *b = qobject_cast<QPushButton *>(watched);
        if (b && !b->autoDefault() && b->isEnabled() && !qobject_cast<QMainWindow *>(b->window()) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            b->animateClick();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        return false;
    if (!qobject_cast<QMainWindow *>(w))
        giveAccessKeys(w);
    const QSize room = roomOnScreen(w->screen());
    if (room.isValid() && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        && (w->width() > room.width() || w->height() > room.height())) {
        w->resize(w->size().boundedTo(room));
        // Centred on the free area, its title bar on the screen too.
        const QRect free = w->screen()->availableGeometry();
        const QSize frame(10, 40);
        // Before its first showing a window is placed by its inside: the title bar goes above.
        const int titleBar = w->frameGeometry() == w->geometry() ? 30 : 0;
        w->move(free.left() + std::max(0, (free.width() - w->width() - frame.width()) / 2),
                free.top() + titleBar + std::max(0, (free.height() - w->height() - frame.height()) / 2));
    }
    // A dialog at least as wide as its title, which the window manager would cut otherwise (a
    // message box sizes itself, see QtUi).
    if (qobject_cast<QDialog *>(w) && !qobject_cast<QMessageBox *>(w) && room.isValid()) {
        QFont bold = w->font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 140;
        if (w->width() < title && w->maximumWidth() >= title)
            w->resize(std::min(title, room.width()), w->height());
    }
    return false;
}

} // namespace omra::ui
