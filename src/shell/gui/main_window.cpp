#include "shell/gui/main_window.h"

#include "platform/core/system.h"
#include "session/session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell::gui {

MainWindow::MainWindow(Session &session, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
      m_session(session), m_area(new QScrollArea(this)), m_clock(new QLabel(this))
{
    setWindowTitle(u"OMRA "_s + session.state.ver);
    const QString icon = session.folder.path(u"obr/note05.ico"_s);
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    resize(800, 600);
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);

    m_clock->setText(QTime::currentTime().toString(u"HH:mm:ss"_s));
    statusBar()->addPermanentWidget(m_clock);
    auto *tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, [this] { m_clock->setText(QTime::currentTime().toString(u"HH:mm:ss"_s)); });
    tick->start(1000);
    // Needs the size set above, since it places the window by half its width and height.
    centre();
}

void MainWindow::centre()
{
    QScreen *s = QWidget::screen() ? QWidget::screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    // Before its first showing the window is placed by its inside: room for the title bar.
    const int titleBar = frameGeometry() == geometry() ? 30 : 0;
    move(std::max(avail.left(), avail.center().x() - width() / 2),
         std::max(avail.top() + titleBar, avail.center().y() - height() / 2));
}

namespace {
std::unique_ptr<QSettings> placeSettings(const QString &file)
{
    return file.isEmpty() ? std::make_unique<QSettings>(u"Omra"_s, u"omra"_s)
                          : std::make_unique<QSettings>(file, QSettings::IniFormat);
}
} // namespace

void MainWindow::restorePlace(const QString &settingsFile)
{
    const QByteArray geometry = placeSettings(settingsFile)->value(u"window/geometry"_s).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);   // the maximised state too
    // Within the screen it opens on, whatever screen it was left on.
    QScreen *s = QWidget::screen() ? QWidget::screen() : QGuiApplication::primaryScreen();
    if (!s || isMaximized())
        return;
    const QRect avail = s->availableGeometry();
    const QSize room = avail.size() - QSize(10, 40);   // the frame and title bar
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    if (geometry.isEmpty() || !avail.contains(frameGeometry()))
        centre();
}

void MainWindow::savePlace(const QString &settingsFile) const
{
    placeSettings(settingsFile)->setValue(u"window/geometry"_s, saveGeometry());
}

void MainWindow::setScreen(QWidget *screen)
{
    // setWidget() would delete the previous widget at once. Taking it out first allows
    // deleteLater(), so a screen that asked for its own replacement can finish the running call.
    QWidget *old = m_area->takeWidget();
    m_screen = screen;
    m_area->setWidget(screen);
    if (old)
        old->deleteLater();
    if (screen)
        screen->setFocus();
}

QWidget *MainWindow::openYearLabel()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(box);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    label->setFont(f);
    const int year = m_session.state.nrocn;
    label->setText(year == store::ProgramFolder::kSampleYear ? u"Otvorený je vzorový rok 1111"_s
                                                             : u"Otvorený je rok %1"_s.arg(year));
    layout->addWidget(label);
    return box;
}

void MainWindow::showJournalScreen()
{
    m_session.state.rokrok = m_session.state.nrocn;
    QWidget *screen = m_factory ? m_factory(m_session, *this) : nullptr;
    setScreen(screen ? screen : openYearLabel());
}

void MainWindow::withScreenClosed(const std::function<void()> &operation)
{
    setScreen(new QWidget);
    try {
        operation();
    } catch (...) {
        // Without an open year there is nothing for a journal screen to show, so the blank widget
        // stays and the caller gets the exception.
        if (m_session.year)
            showJournalScreen();
        throw;
    }
    showJournalScreen();
}

void MainWindow::endProgram(EndPath path)
{
    savePlace();
    m_endPath = path;
    m_ending = true;
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window manager's close box does not end the program.
    if (m_ending)
        event->accept();
    else
        event->ignore();
}

ImmediateExit::ImmediateExit(std::function<void()> beforeExit, std::function<void()> exitNow, QObject *parent)
    : QObject(parent), m_beforeExit(std::move(beforeExit)), m_exitNow(std::move(exitNow))
{
    if (!m_exitNow)
        m_exitNow = [] {
            // Everything committed is already on disk; nothing pending is saved or logged.
            exitImmediately(0);
        };
}

bool ImmediateExit::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride arrives before shortcuts are matched and before the key press, so Ctrl+Del
    // works even where a shortcut or a widget would take it. Other modifiers may be held as well.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            if (m_beforeExit)
                m_beforeExit();
            m_exitNow();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QIcon DialogIcon::fromFolder(const store::ProgramFolder &folder)
{
    const QString icon = folder.path(u"obr/note06.ico"_s);
    return QFileInfo::exists(icon) ? QIcon(icon) : QIcon();
}

bool DialogIcon::eventFilter(QObject *watched, QEvent *event)
{
    // Polish comes before a window is first shown.
    if (event->type() == QEvent::Polish && !m_icon.isNull()) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        // The attribute is set once a dialog has called setWindowIcon() itself; a dialog embedded
        // in another widget is no window and is left alone.
        if (dialog && dialog->isWindow() && !dialog->testAttribute(Qt::WA_SetWindowIcon))
            dialog->setWindowIcon(m_icon);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace omra::shell::gui
