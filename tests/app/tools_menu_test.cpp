// The menu Pomôcky over the journal screen: help takes the work pads away while it is up, F1 over
// a dialog opens that dialog's topic, and an entry without an address is grey and says where to
// set it.
#include "access/gui/help_window.h"
#include "access/links.h"
#include "app/access_windows.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "support/desktop_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

namespace {

struct ToolsMenu : DesktopFixture
{
    // Refreshes the menu before reading it, so the answer reflects the state at the moment of the
    // call, also from inside a running dialog. The values come in the order of the loop; pad 2 is
    // left out.
    QList<bool> workPads()
    {
        menu()->refresh();
        QList<bool> on;
        for (int pad : {0, 1, 3, 4})   // System, Záznam, Rok, Prehľady
            on.append(menu()->padMenu(pad)->menuAction()->isEnabled());
        return on;
    }
};

} // namespace

TEST_F(ToolsMenu, HelpIsUpWithTheWorkPadsGreyAndTheyComeBackAfter)
{
    ASSERT_EQ(workPads(), (QList<bool>{true, true, true, true}));
    QString topic;
    QList<bool> whileUp;
    // Queued before the entry is triggered, because trigger returns only once the help window has
    // closed; the timer fires inside that window's event loop. A failed ASSERT leaves just the
    // lambda, and the empty topic and list then fail the checks below.
    QTimer::singleShot(0, [&] {
        auto *help = dynamic_cast<access::gui::HelpWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(help, nullptr);
        topic = help->currentTopic();
        whileUp = workPads();
        help->reject();
    });
    EXPECT_TRUE(menu()->trigger(u"help.index"_s));
    EXPECT_EQ(topic, u"Index"_s);
    EXPECT_EQ(whileUp, (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(s.state.q);
    EXPECT_EQ(workPads(), (QList<bool>{true, true, true, true}));
}

TEST_F(ToolsMenu, F1OverADialogOpensItsTopic)
{
    app::AccessWindows windows(s, window.get());
    QDialog dialog(window.get());
    dialog.setWindowTitle(u"Nastavenia"_s);
    QString topic;
    QTimer::singleShot(0, [&] {
        // The inner timer must be queued before the key is sent: keyClick does not come back while
        // the help is open, so only a timer already waiting can read the topic and close it.
        QTimer::singleShot(0, [&] {
            if (auto *help = dynamic_cast<access::gui::HelpWindow *>(QApplication::activeModalWidget())) {
                topic = help->currentTopic();
                help->reject();
            }
        });
        QTest::keyClick(&dialog, Qt::Key_F1);
        dialog.reject();
    });
    dialog.exec();
    // The topic differs from the window title, so a title is mapped to its topic and not used as
    // one.
    EXPECT_EQ(topic, u"rok"_s);
}

TEST_F(ToolsMenu, EntriesWithoutAnAddressAreGreyAndSayWhereToSetIt)
{
    QAction *update = menu()->action(u"web.update"_s);
    EXPECT_FALSE(update->isEnabled());
    EXPECT_EQ(update->statusTip(), access::Links::notSetText());
    EXPECT_TRUE(menu()->action(u"web.tax.home"_s)->isEnabled());
    EXPECT_TRUE(menu()->action(u"web.portal"_s)->isEnabled());

    EXPECT_TRUE(menu()->trigger(u"help.programFolder"_s));
    EXPECT_TRUE(ui.texts().last().endsWith(QDir::toNativeSeparators(fx.root()))) << ui.texts().last().toStdString();
    EXPECT_TRUE(menu()->trigger(u"help.registration"_s));
    // Compared whole, so nothing may follow the label here.
    EXPECT_EQ(ui.texts().last(), u"Registrácia: "_s);
}
