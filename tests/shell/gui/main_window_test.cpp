// The main window and the Qt dialogs of the start and of the year dialogs, under the offscreen
// platform: the program starts in the window, shows its messages in real boxes and ends.
#include "platform/ui/gui/qt_ui.h"
#include "shell/gui/main_window.h"
#include "shell/manual_backup.h"
#include "shell/startup.h"
#include "support/program_fixture.h"
#include "session/year_opening.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::testing;

namespace {

// Answers every modal window that comes up: message boxes with their default button, other
// dialogs through `onDialog`. Records the title and text of each.
class ModalAnswerer
{
public:
    // Runs inside the timer's slot while the dialog's own event loop is going, so it may read and
    // change the dialog but should queue whatever closes it.
    std::function<void(QDialog &)> onDialog;
    QStringList seen;

    ModalAnswerer()
    {
        // A modal window blocks its caller until it is closed, but its nested event loop still
        // delivers timer events. That is how this poll can answer a box while the code under test
        // is waiting for it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == m_last)
                return;
            m_last = w;
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                seen.append(box->windowTitle() + u": "_s + box->text());
                // The click is queued so that it runs after this slot has returned, not in the
                // middle of the timer's handler.
                QMetaObject::invokeMethod(box->defaultButton(), "click", Qt::QueuedConnection);
            } else if (auto *dlg = qobject_cast<QDialog *>(w)) {
                seen.append(dlg->windowTitle());
                if (onDialog)
                    onDialog(*dlg);
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
    // Keeps a window from being answered again on each tick while it is still closing. The
    // QPointer turns null once the window is destroyed, so a later dialog that happens to get the
    // same address still counts as new.
    QPointer<QWidget> m_last;
};

// Puts the real Qt dialogs and main window on top of the session fixture. The base class is built
// first, so `window` receives a finished session; `session.ui` can be pointed at `qtUi` only in
// the body, once that member exists. Tests read hints and results back from the window's status
// bar, which is handed to `qtUi` here.
struct GuiFixture : SessionFixture
{
    GuiFixture() : window(session)
    {
        session.ui = &qtUi;
        qtUi.setWindow(&window, window.statusBar());
    }
    ui::QtUi qtUi;
    shell::gui::MainWindow window;
};

} // namespace

TEST(MainWindow, StartsShowsItsMessagesAndEndsByTheEndButtonOnly)
{
    GuiFixture fx;
    fx.makeShared();
    fx.makeYear(2025);
    ModalAnswerer answerer;
    shell::StartOptions o;
    o.showWindow = [&] { fx.window.show(); };
    ASSERT_EQ(shell::runStartup(fx.session, o), shell::StartResult::YearOpen);
    EXPECT_EQ(answerer.seen, QStringList{u"Informácia: Rok 2026 sa v databázach účtov nenachádza"_s});

    EXPECT_EQ(fx.window.windowTitle(), u"OMRA 2026.03"_s);
    EXPECT_EQ(fx.window.size(), QSize(800, 600));
    EXPECT_FALSE(fx.window.windowFlags() & Qt::WindowCloseButtonHint);
    const QRect avail = fx.window.screen()->availableGeometry();
    EXPECT_LE((fx.window.geometry().center() - avail.center()).manhattanLength(), 4);
    if (fx.exists(u"obr/note05.ico"_s))
        EXPECT_FALSE(fx.window.windowIcon().isNull());

    fx.window.showJournalScreen();
    auto *label = fx.window.screenWidget()->findChild<QLabel *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), u"Otvorený je rok 2025"_s);

    EXPECT_FALSE(fx.window.close()) << "the close box does not end the program";
    EXPECT_TRUE(fx.window.isVisible());

    fx.window.setJournalScreenFactory([](Session &s, shell::gui::MainWindow &) {
        auto *w = new QLabel(u"denník %1"_s.arg(s.state.nrocn));
        w->setObjectName(u"journal"_s);
        return w;
    });
    fx.window.showJournalScreen();
    EXPECT_EQ(fx.window.screenWidget()->objectName(), u"journal"_s);
    EXPECT_EQ(fx.session.state.rokrok, 2025);

    // The manual backup closes every table: the journal screen is away meanwhile and comes back
    // on the current year, whichever year was open.
    openSampleYear(fx.session);
    QWidget *before = fx.window.screenWidget();
    bool screenAway = false;
    fx.window.withScreenClosed([&] {
        screenAway = fx.window.screenWidget() != before;
        EXPECT_TRUE(shell::backUpData(fx.session));
    });
    EXPECT_TRUE(screenAway);
    EXPECT_EQ(fx.window.screenWidget()->objectName(), u"journal"_s);
    EXPECT_EQ(static_cast<QLabel *>(fx.window.screenWidget())->text(), u"denník 2025"_s);
    EXPECT_TRUE(fx.exists(u"zaloha/20260322-1/udaje.dbf"_s));
    EXPECT_EQ(fx.window.statusBar()->currentMessage(), u"Databázy boli skopírované do adresára  "_s + fx.root() + u"/zaloha/20260322-1"_s);

    QTimer::singleShot(0, &fx.window, [&] { fx.window.endProgram(shell::EndPath::EndButton); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(fx.window.endPath(), shell::EndPath::EndButton);
    shell::endRun(fx.session, fx.window.endPath());
    EXPECT_FALSE(fx.session.year);
}

// The years are created out of order (2026, 2021, 2024) to show that the list sorts them, and 2026
// is open to show that the selection does not follow the open year.
TEST(MainWindow, YearListDialogOffersTheYearsAndOpensTheChosenOne)
{
    GuiFixture fx;
    fx.makeShared();
    for (int y : {2026, 2021, 2024})
        fx.makeYear(y);
    openYear(fx.session, 2026);
    fx.window.show();
    ModalAnswerer answerer;
    QStringList rows;
    int selected = -1;
    QString hint;
    answerer.onDialog = [&](QDialog &dlg) {
        auto *table = dlg.findChild<QTableWidget *>();
        // If the dialog had no table, the loop would be skipped, `selected` would be -1 and the
        // checks after the dialog would fail without a null pointer being used.
        for (int r = 0; table && r < table->rowCount(); ++r)
            rows.append(table->item(r, 0)->text());
        selected = table ? table->currentRow() : -1;
        hint = fx.window.statusBar()->currentMessage();
        // Row 1 of 2021, 2024, 2026 is 2024, the year expected to be open at the end.
        if (table)
            table->selectRow(1);
        // The button is found by its caption. The answerer handles a window only once, so a
        // changed caption would leave the dialog open.
        for (QPushButton *b : dlg.findChildren<QPushButton *>())
            if (b->text() == u"Potvrdiť"_s)
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
    };
    EXPECT_TRUE(openYearFromList(fx.session));
    EXPECT_EQ(answerer.seen, QStringList{u"Výber roka"_s});
    EXPECT_EQ(rows, (QStringList{u"2021"_s, u"2024"_s, u"2026"_s}));
    EXPECT_EQ(selected, 0) << "the oldest year comes selected";
    EXPECT_EQ(hint, u"Vyberte rok a potvrďte"_s);
    EXPECT_EQ(fx.session.state.nrocn, 2024);
}

TEST(MainWindow, CtrlDelEndsAtOnceFromAnyWindow)
{
    // Counters stand in for freeing the lock and leaving the process, so the test survives the
    // key.
    int freed = 0, ended = 0;
    shell::gui::ImmediateExit filter([&] { ++freed; }, [&] { ++ended; });
    qApp->installEventFilter(&filter);
    QWidget dialog;
    auto *edit = new QLineEdit(&dialog);
    dialog.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(ended, 0) << "Delete alone edits the field";
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    // The filter sits on the application and nothing really exits here, so one key press may reach
    // it more than once. The test therefore asks for at least one call, and for as many frees as
    // exits.
    EXPECT_GE(freed, 1);
    EXPECT_EQ(freed, ended) << "the lock is freed before each exit";
    EXPECT_GE(ended, 1);
    qApp->removeEventFilter(&filter);
}

TEST(MainWindow, DialogsCarryTheDialogIconAndTheWindowItsOwn)
{
    GuiFixture fx;
    const QIcon dialogIcon = shell::gui::DialogIcon::fromFolder(fx.session.folder);
    ASSERT_FALSE(dialogIcon.isNull()) << "obr/note06.ico is laid out with the program";
    shell::gui::DialogIcon filter(dialogIcon);
    qApp->installEventFilter(&filter);
    fx.window.show();
    QMessageBox box(QMessageBox::Information, u"Informácia"_s, u"Text"_s, QMessageBox::Ok, &fx.window);
    // Polishing normally happens just before a widget is first shown. Forcing it sends the event
    // without opening the box, which is enough for the filter to set the icon.
    box.ensurePolished();
    EXPECT_EQ(box.windowIcon().cacheKey(), dialogIcon.cacheKey());
    EXPECT_NE(fx.window.windowIcon().cacheKey(), dialogIcon.cacheKey());
    QDialog own(&fx.window);
    const QIcon ownIcon(QPixmap(8, 8));
    // Set before polishing, so the filter finds an icon already there. Copies of a QIcon share
    // their cache key, which makes the comparison below one of identity.
    own.setWindowIcon(ownIcon);
    own.ensurePolished();
    EXPECT_EQ(own.windowIcon().cacheKey(), ownIcon.cacheKey()) << "an icon set by the dialog stays";
    qApp->removeEventFilter(&filter);
}

// The window opens as the user left it, maximised too, but never larger than the screen it
// opens on.
TEST(MainWindowPlace, OpensAsItWasLeftWithinTheScreen)
{
    SessionFixture fx;
    const QString file = fx.root() + u"/place.ini"_s;
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    struct Case { QSize left; bool maximised; QSize opens; } cases[] = {
        {QSize(700, 500), false, QSize(700, 500)},
        {screen + QSize(400, 300), false, screen - QSize(10, 40)},
        {QSize(700, 500), true, QSize()}};
    for (const Case &c : cases) {
        {
            shell::gui::MainWindow w(fx.session);
            w.show();
            w.resize(c.left);
            if (c.maximised)
                w.showMaximized();
            QCoreApplication::processEvents();
            w.savePlace(file);
        }
        shell::gui::MainWindow again(fx.session);
        again.restorePlace(file);
        again.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(again.isMaximized(), c.maximised);
        if (!c.maximised)
            EXPECT_EQ(again.size(), c.opens);
    }
}
