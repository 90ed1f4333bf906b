// Work begun while other work is in progress (a backup inside an upgrade) shows its own dialog
// and may be stopped on its own; when it ends, the outer work's dialog goes on.
#include "platform/ui/gui/qt_ui.h"

#include <QProgressDialog>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ProgressDialog, InnerWorkHasItsOwnDialogAndTheOuterOneGoesOn)
{
    QWidget window;
    omra::ui::QtUi ui;
    ui.setWindow(&window, nullptr);
    const auto dialogs = [&] { return window.findChildren<QProgressDialog *>(); };
    {
        omra::ui::Progress outer(ui, u"Údaje sa upravujú"_s, 3);
        {
            omra::ui::Progress inner(ui, u"Zálohujú sa údaje"_s, 2, true);
            ASSERT_EQ(dialogs().size(), 2);
            EXPECT_EQ(dialogs().at(1)->labelText(), u"Zálohujú sa údaje"_s);
            EXPECT_TRUE(inner.step(1));
            dialogs().at(1)->cancel();
            EXPECT_FALSE(inner.step(2));
        }
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_EQ(dialogs().at(0)->labelText(), u"Údaje sa upravujú"_s);
        EXPECT_TRUE(outer.step(2)) << "the inner stop is not the outer work's";
        EXPECT_EQ(dialogs().at(0)->value(), 2);
    }
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST(ProgressDialog, EnterDoesNotStopTheWorkEscapeDoes)
{
    QWidget window;
    omra::ui::QtUi ui;
    ui.setWindow(&window, nullptr);
    omra::ui::Progress work(ui, u"Záznamy denníka sa zoraďujú"_s, 3, true);
    auto *dialog = window.findChild<QProgressDialog *>();
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_Return);
    QTest::keyClick(dialog, Qt::Key_Enter);
    EXPECT_TRUE(work.step(1));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(work.step(2));
}
