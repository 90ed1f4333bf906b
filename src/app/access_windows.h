// The windows of help and news for the run of the desktop program: F1 over any window opens the
// help (at the topic of that window, when it has one), and start-up, which has no widgets, shows
// the news dialog and the registration invitation through them. Installed for the life of the
// object.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace omra { struct Session; }

namespace omra::app {

class AccessWindows : public QObject
{
public:
    AccessWindows(Session &s, QWidget *mainWindow);
    ~AccessWindows() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Session &m_session;
    QPointer<QWidget> m_main;
    bool m_inHelp = false;
};

} // namespace omra::app
