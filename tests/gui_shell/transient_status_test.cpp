// A transient status text goes at the next key, not only when its time runs out.
#include "platform/ui/gui/qt_ui.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TransientStatus, GoesAtTheNextKey)
{
    QMainWindow window;
    auto *field = new QLineEdit(&window);
    window.setCentralWidget(field);
    window.show();
    omra::ui::QtUi ui;
    ui.setWindow(&window, window.statusBar());
    ui.status(u"Prvý záznam"_s, 3600);
    EXPECT_EQ(window.statusBar()->currentMessage(), u"Prvý záznam"_s);
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());

    // A later persistent text is not taken away by the key after it.
    ui.status(u"Posledný záznam"_s, 3600);
    ui.statusBar(u"Ukončí program"_s);
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(window.statusBar()->currentMessage(), u"Ukončí program"_s);
}
