// The program's one main window: title "OMRA {version}", 800 by 600 pixels (or as the user left
// it, maximised too), centred on a screen it fits, with the
// program icon, a status bar with a clock and no working close box (the program ends only by
// the end button, Koniec, a failed login or Ctrl+Del). Its centre shows the journal screen, or
// the open year until a journal screen is given.
#pragma once

#include "shell/startup.h"

#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <functional>

namespace omra { struct Session; }

namespace omra::shell::gui {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Creates the journal screen of the open year (it may install the menu bar of this window).
    using ScreenFactory = std::function<QWidget *(Session &, MainWindow &)>;

    explicit MainWindow(Session &session, QWidget *parent = nullptr);

    // Puts `screen` in the centre (the window takes it over; the previous one is deleted).
    void setScreen(QWidget *screen);
    QWidget *screenWidget() const { return m_screen; }

    void setJournalScreenFactory(ScreenFactory factory) { m_factory = std::move(factory); }
    // Closes the journal screen and shows it anew, for the open year.
    void showJournalScreen();
    // Runs an operation that closes the year's tables (another year, a backup): the journal
    // screen is closed first, so that nothing reads the tables while they are closed, and shown
    // anew afterwards, also when the operation throws.
    void withScreenClosed(const std::function<void()> &operation);

    // Ends the event loop; the caller then finishes the run along `path`.
    void endProgram(EndPath path);
    EndPath endPath() const { return m_endPath; }

    // Centres the window on its screen.
    void centre();
    // The size, place and state the user left the window in (remembered per user in `settings`,
    // a QSettings file), fitted to the screen it opens on; saving keeps them for the next run.
    void restorePlace(const QString &settingsFile = {});
    void savePlace(const QString &settingsFile = {}) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *openYearLabel();

    Session &m_session;
    QScrollArea *m_area;
    QPointer<QWidget> m_screen;
    QLabel *m_clock;
    ScreenFactory m_factory;
    EndPath m_endPath = EndPath::EndButton;
    bool m_ending = false;
};

// Ctrl+Del anywhere in the program: it ends at once, saving and restoring nothing.
class ImmediateExit : public QObject
{
public:
    // `beforeExit` runs just before the process ends (e.g. to free the data lock); `exitNow`
    // ends it (by default at once, with status 0, running no destructor).
    explicit ImmediateExit(std::function<void()> beforeExit, std::function<void()> exitNow = {}, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_beforeExit;
    std::function<void()> m_exitNow;
};

// Gives every dialog of the program (message boxes included) the dialog icon, unless the dialog
// sets an icon of its own; without it a dialog would show the main window's icon.
class DialogIcon : public QObject
{
public:
    explicit DialogIcon(QIcon icon, QObject *parent = nullptr) : QObject(parent), m_icon(std::move(icon)) {}
    // The icon obr/note06.ico of the program folder (a null icon when it is missing).
    static QIcon fromFolder(const store::ProgramFolder &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QIcon m_icon;
};

} // namespace omra::shell::gui
