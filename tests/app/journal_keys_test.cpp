// Every key the journal screen documents, pressed on the screen under the main menu: each has
// one owner (Qt warns of an ambiguous shortcut and does nothing otherwise) and does its work,
// in view and during an add.
#include "access/gui/help_window.h"
#include "journal/gui/journal_screen.h"
#include "platform/desk/gui/calculator_window.h"
#include "support/desktop_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;
using journal::gui::JournalScreen;

namespace {

QStringList g_warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && text.contains(u"Ambiguous"_s))
        g_warnings.append(text);
}

struct JournalKeys : DesktopFixture
{
    QtMessageHandler previous = nullptr;

    void SetUp() override
    {
        DesktopFixture::SetUp();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        g_warnings.clear();
        previous = qInstallMessageHandler(keepWarnings);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    JournalScreen *screen() const { return window->findChild<JournalScreen *>(); }
    void settle()
    {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    // Presses the key where the focus is; the windows it opens are closed again and named:
    // a help window by its topic ("Pomoc:" and the topic, "Pomoc:" alone for the contents).
    QStringList press(const QKeyCombination &key)
    {
        QStringList opened;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == window.get())
                return;
            if (auto *help = dynamic_cast<access::gui::HelpWindow *>(w)) {
                const QString topic = help->currentTopic();
                opened.append(u"Pomoc:"_s + (topic == QString::fromUtf16(access::kContentsTopic) ? QString() : topic));
            } else {
                opened.append(QString::fromLatin1(w->metaObject()->className()));
            }
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(QDialog::Rejected);   // also a list that only a choice leaves
            else
                w->close();
        });
        closer.start();
        QWidget *target = QApplication::focusWidget();
        EXPECT_NE(target, nullptr);
        if (target)
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        settle();
        closer.stop();
        // The offscreen platform gives the activation back to no window after a dialog.
        if (!window->isActiveWindow()) {
            QApplication::setActiveWindow(window.get());
            settle();
        }
        return opened;
    }
};

} // namespace

TEST_F(JournalKeys, InViewMode)
{
    ASSERT_NE(screen(), nullptr);
    struct Case { QKeyCombination key; QStringList opened; int line; } cases[] = {
        {Qt::Key_Home, {}, 0},           {Qt::Key_PageDown, {}, 1},         {Qt::Key_PageUp, {}, 0},
        {Qt::Key_End, {}, 1},            {Qt::Key_F1, {u"Pomoc:"_s}, 1},    {Qt::Key_F2, {u"Pomoc:Index"_s}, 1},
        {Qt::CTRL | Qt::Key_F8, {u"omra::journal::gui::JournalGrid"_s}, 1},
        {Qt::Key_F3, {u"omra::journal::gui::JournalGrid"_s}, 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(press(c.key), c.opened) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(s.year->current(), c.line) << QKeySequence(c.key).toString().toStdString();
        EXPECT_FALSE(s.state.q) << QKeySequence(c.key).toString().toStdString();
    }
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'|').toStdString();
}

TEST_F(JournalKeys, DuringAnAdd)
{
    ASSERT_NE(screen(), nullptr);
    s.year->udaje().setText(0, u"ff11"_s, u"Zbierka na misie"_s);
    s.year->udaje().commit(0);
    press(Qt::CTRL | Qt::Key_N);
    ASSERT_TRUE(s.state.q);
    auto *popis = qobject_cast<QComboBox *>(screen()->fieldWidget(u"popis"_s));
    popis->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(popis->lineEdit(), u"Dar"_s);
    // Help comes up over the line being typed, which keeps what is typed.
    EXPECT_EQ(press(Qt::Key_F1), QStringList{u"Pomoc:"_s});
    EXPECT_EQ(popis->currentText(), u"Dar"_s);
    EXPECT_TRUE(s.state.q);
    EXPECT_EQ(press(Qt::Key_F11), QStringList());
    EXPECT_EQ(popis->currentText(), u"Zbierka na misie"_s);
    // F9 in a money field is the field's (the calculator's last result), not the menu's sorting.
    for (int d : {4, 2})
        services.calculator->engine().digit(d);
    services.calculator->engine().equals();
    auto *cash = qobject_cast<QLineEdit *>(screen()->fieldWidget(u"pokl_p"_s));
    cash->setFocus(Qt::TabFocusReason);
    settle();
    ui.clear();
    EXPECT_EQ(press(Qt::Key_F9), QStringList());
    EXPECT_EQ(cash->text(), u"42,00"_s);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'|').toStdString();
    cash->clear();   // left with an amount, the line would be routed through the code list
    popis->setFocus(Qt::TabFocusReason);
    settle();
    // Home and End stay the field's own; PgDn ends the add with the save question.
    const int line = s.year->current();
    press(Qt::Key_Home);
    press(Qt::Key_End);
    EXPECT_EQ(s.year->current(), line);
    EXPECT_TRUE(s.state.q);
    ui.clear();
    ui.answer(ui::Answer::No);   // the new line is not kept
    press(Qt::Key_PageDown);
    EXPECT_FALSE(s.state.q);
    EXPECT_TRUE(ui.texts().contains(u"Uložiť tento nový záznam ?"_s)) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(s.year->omra().recordCount(), 2);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'|').toStdString();
}

// The title names the user logged in; with the prompt off nobody logs in, and no "((-))" shows.
TEST_F(JournalKeys, TheTitleNamesTheUserOnlyWhenThePromptIsOn)
{
    struct Case { bool promptOff; const char16_t *name; bool named; } cases[] = {
        {false, u"(-)", true}, {false, u"ADMIN", true}, {true, u"(-)", false}};
    for (const Case &c : cases) {
        s.year->udaje().setLogical(0, u"pas"_s, c.promptOff);
        s.state.name1 = QString::fromUtf16(c.name);
        const QString title = screen()->editor().windowTitle();
        EXPECT_EQ(title.endsWith(u"    ("_s + s.state.name1 + u')'), c.named) << title.toStdString();
    }
}
