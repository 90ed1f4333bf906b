// The menu System opens each setup screen and refreshes or renews the journal screen.
#include "journal/gui/journal_screen.h"
#include "settings/gui/captions_screen.h"
#include "settings/gui/identification_screen.h"
#include "settings/gui/settings_screen.h"
#include "settings/gui/setup_grid_view.h"
#include "support/desktop_fixture.h"
#include "support/widget_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::settings;
using namespace omra::settings::gui;
using namespace omra::testing;

namespace {

using SetupMenuTest = DesktopFixture;

TEST_F(SetupMenuTest, EachEntryOpensItsScreenAndTheJournalScreenIsRefreshedOrShownAnew)
{
    // The flag anew tells whether closing the screen replaces the journal screen by a new one or
    // refreshes the widget in place.
    struct Case { const char16_t *id, *title; bool anew; };
    const Case cases[] = {
        {u"system.identification", u"Identifikačné údaje farnosti / komunity", true},
        {u"system.registers", u"Pokladne a účty", false},
        {u"system.columns.codes", u"Stĺpce", false},
        {u"system.columns.captions", u"Stĺpce", true},
        {u"system.collections", u"Zbierky na odoslanie ", false},
        {u"system.settings", u"Nastavenia", true},
        {u"system.statementData", u"Údaje pre výkazy", true},
    };
    for (const Case &c : cases) {
        const QString id = QString::fromUtf16(c.id);
        SCOPED_TRACE(id.toStdString());
        ASSERT_NE(menu(), nullptr);
        EXPECT_TRUE(menu()->action(id)->isEnabled());
        // Starting on the first record makes the two outcomes distinct: a refresh comes back to 0,
        // a new screen goes to the last record, 1.
        s.year->setCurrent(0);
        // QPointer turns null when the widget is destroyed, which is how the replacement is
        // noticed.
        QPointer<QWidget> before(window->screenWidget());
        QString seen;
        // trigger() does not return while the modal screen is open. The timer is therefore set
        // beforehand and fires in the event loop of that screen, where it reads the title and
        // closes it; without it the test would hang.
        QTimer::singleShot(0, [&] {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            seen = w->windowTitle();
            qobject_cast<QDialog *>(w)->reject();
        });
        EXPECT_TRUE(menu()->trigger(id));
        EXPECT_EQ(seen, QString::fromUtf16(c.title));
        if (c.anew) {
            // The old screen may be destroyed only once the event loop runs again, so the test
            // waits up to two seconds instead of looking just once.
            QTRY_VERIFY_WITH_TIMEOUT(before.isNull(), 2000);
            EXPECT_EQ(s.year->current(), 1);   // shown anew on the last line
        } else {
            EXPECT_EQ(window->screenWidget(), before.data());
            EXPECT_EQ(s.year->current(), 0);   // back on the line it was on
        }
    }
}

TEST_F(SetupMenuTest, WhatTheScreensStoreShowsOnTheJournalScreenShownAnew)
{
    // Asks for the screen widget on each call, because runScreen() leaves a different one behind.
    auto labels = [this] { return labelsOf(*window->screenWidget()); };
    // Opens a screen, lets the given function work in it while it is modal, and closes it with
    // reject(). It waits until the former journal screen is gone, so it suits only entries that
    // show the journal anew.
    auto runScreen = [this](const QString &id, const std::function<void(QWidget *)> &inside) {
        QPointer<QWidget> before(window->screenWidget());
        QTimer::singleShot(0, [&] {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            inside(w);
            qobject_cast<QDialog *>(w)->reject();
        });
        EXPECT_TRUE(menu()->trigger(id));
        QTRY_VERIFY_WITH_TIMEOUT(before.isNull(), 2000);
    };

    // A screen caption shows at once; a print caption changes nothing on the screen.
    runScreen(u"system.columns.captions"_s, [](QWidget *w) {
        auto *screen = qobject_cast<CaptionsScreen *>(w);
        ASSERT_NE(screen, nullptr);
        QAbstractItemModel *shown = screen->grid(CaptionsSetup::Tab::Screen)->model();
        QAbstractItemModel *printed = screen->grid(CaptionsSetup::Tab::Print)->model();
        // The column index in the grid equals the number of the caption. The edit is kept although
        // the screen is then closed by reject().
        EXPECT_TRUE(shown->setData(shown->index(0, 13), u"Zvonček v kostole"_s, Qt::EditRole));   // P13
        EXPECT_TRUE(printed->setData(printed->index(0, 14), u"Zbierky tlačené"_s, Qt::EditRole)); // P14
    });
    // A label consists of the column number, two spaces and the caption.
    EXPECT_TRUE(labels().contains(u"13  Zvonček v kostole"_s));
    EXPECT_FALSE(labels().join(u'|').contains(u"Zbierky tlačené"_s));

    // The name typed on the identification screen heads the journal screen; No leaves it.
    for (ui::Answer a : {ui::Answer::No, ui::Answer::Yes}) {
        // The answer has to be queued before the screen runs, since the question comes up while it
        // is closing. No goes first: after Yes the name would already be stored, and the test that
        // it is absent would fail.
        ui.answer(a);
        runScreen(u"system.identification"_s, [](QWidget *w) {
            auto *screen = qobject_cast<IdentificationScreen *>(w);
            ASSERT_NE(screen, nullptr);
            screen->entry(u"nazov2"_s)->setText(u"Farnosť Bánová"_s);
            // setText() does not emit editingFinished(), so the signal that follows typing by hand
            // is sent explicitly.
            Q_EMIT screen->entry(u"nazov2"_s)->editingFinished();
        });
        EXPECT_EQ(labels().join(u'|').contains(u"Farnosť Bánová"_s), a == ui::Answer::Yes);
    }

    // The community's wording of columns 30 and 31.
    runScreen(u"system.settings"_s, [](QWidget *w) {
        auto *screen = qobject_cast<SettingsScreen *>(w);
        ASSERT_NE(screen, nullptr);
        // The button is addressed by its id in the group, not by its position. click() goes
        // through the same signals as a press by the user.
        screen->usageGroup()->button(2)->click();
    });
    EXPECT_TRUE(labels().contains(u"30  Energie         - komunita"_s));
    EXPECT_TRUE(labels().contains(u"31  Bežné opravy - komunita"_s));
    // The choice also reaches the session state, not only the labels on the screen.
    EXPECT_EQ(s.state.vr_32, u"Náklady na komunitné priestory"_s);
}

} // namespace
