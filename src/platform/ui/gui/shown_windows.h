// Access keys for the buttons of the program's windows: a button whose caption names none gets
// the first letter of its caption that no other button or label of its window uses, a letter
// without a diacritic mark where there is one (a marked letter is typed without the mark too,
// see LatinAccessKeys). Captions without a letter ("<", "×") stay as they are.
#pragma once

#include <QObject>
#include <QSize>

class QScreen;
class QWidget;

namespace omra::ui {

void giveAccessKeys(QWidget *window);

// In the one-line fields of `form` Enter confirms the field and moves on to the next control,
// as Tab does (the fields already there when it is called).
void enterMovesOn(QWidget *form);

// The caption without its access-key mark ("&Pridať" → "Pridať").
QString withoutAccessKey(const QString &caption);

// The room a window may take on `screen`: its free area less a title bar and a frame (a task
// bar is already left out of the free area).
QSize roomOnScreen(const QScreen *screen);

// Installed on the application: every window shown gets its access keys (except the main
// window, whose journal screen has keys of its own), and a window larger than its screen's
// room is made to fit it. Enter presses the button that has the focus.
class ShownWindows : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace omra::ui
