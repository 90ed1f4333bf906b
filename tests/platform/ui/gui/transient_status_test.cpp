// A transient status text goes at the next key, not only when its time runs out.
#include "platform/ui/gui/qt_ui.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A main window with one field and the Qt UI port showing its texts in the window's status bar.
struct TransientStatus : ::testing::Test
{
    QMainWindow window;
    QLineEdit *field = new QLineEdit(&window);
    omra::ui::QtUi ui;

    void SetUp() override
    {
        window.setCentralWidget(field);
        window.show();
        ui.setWindow(&window, window.statusBar());
    }
};

} // namespace

TEST_F(TransientStatus, GoesAtTheNextKey)
{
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

// Leaving a field with a bad value shows why, and the next field's help line, set right after,
// must not wipe that text before it was seen; the help line follows once it goes.
TEST_F(TransientStatus, StaysOverTheNextFieldsHelpLine)
{
    for (const QString &help : {QString(), u"Alt+šípka dole - ponuka"_s}) {
        ui.status(u"Nesprávny dátum: 31.02.2026"_s, 3600);
        ui.statusBar(help);
        EXPECT_EQ(window.statusBar()->currentMessage(), u"Nesprávny dátum: 31.02.2026"_s) << help.toStdString();
        QTest::keyClick(field, Qt::Key_Right);
        EXPECT_EQ(window.statusBar()->currentMessage(), help);
    }

    // Without a transient text the help line shows at once.
    ui.statusBar(u"Prejde na prvý záznam"_s);
    EXPECT_EQ(window.statusBar()->currentMessage(), u"Prejde na prvý záznam"_s);
}

// The messages of a login follow each other with no key between them: each stays its time
// before the next takes its place. After a key or a click the next one comes at once.
TEST_F(TransientStatus, StaysItsTimeBeforeTheNextUnlessTheUserActed)
{
    QStringList shown;
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, &window, [&](const QString &m) {
        if (!m.isEmpty())
            shown.append(m);
    });
    QElapsedTimer t;
    t.start();
    ui.status(u"Zadali ste nesprávne meno"_s, 0.3);
    ui.status(u"Prepáčte, ale nemôžem ... "_s, 0.3);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_EQ(shown, (QStringList{u"Zadali ste nesprávne meno"_s, u"Prepáčte, ale nemôžem ... "_s}));

    ui.status(u"Zadali ste nesprávne heslo"_s, 3600);
    QTest::mouseClick(field, Qt::LeftButton);
    t.restart();
    ui.status(u"Prepáčte, ale nemôžem ... "_s, 1);
    EXPECT_LT(t.elapsed(), 1500);   // not the two seconds a text waits at most
    EXPECT_EQ(window.statusBar()->currentMessage(), u"Prepáčte, ale nemôžem ... "_s);
}
