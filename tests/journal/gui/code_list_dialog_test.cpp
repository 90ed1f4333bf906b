// The code list can only be left by choosing: Esc and closing do nothing, Enter and a double
// click choose the row.
#include "journal/gui/code_list_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using omra::journal::gui::CodeListDialog;

namespace {
omra::ui::PickList receipts()
{
    omra::ui::PickList l;
    l.title = u"Príjem"_s;
    // With cancelling off, the dialog has to ignore Esc and close requests.
    l.allowCancel = false;
    l.rows = {{u"1200"_s, u"Priebežné položky - príjem"_s}, {u"1410"_s, u"Zbierka pri Božom hrobe"_s},
              {u"1500"_s, u"Dary"_s}};
    // Preselects the middle row, so that both moving down and clicking the first row give a
    // different result.
    l.current = 1;
    return l;
}
} // namespace

TEST(CodeListDialog, OnlyAChoiceLeavesIt)
{
    CodeListDialog dlg(receipts());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), u"Príjem"_s);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dlg.table()->currentRow(), 1);
    EXPECT_EQ(dlg.table()->item(1, 1)->text(), u"Zbierka pri Božom hrobe"_s);

    QTest::keyClick(dlg.table(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    // close() returns false when the widget ignores the close event, so the dialog must stay
    // visible.
    EXPECT_FALSE(dlg.close());
    EXPECT_TRUE(dlg.isVisible());

    // Down moves from the preset row 1 to row 2, and Return then accepts that row.
    QTest::keyClick(dlg.table(), Qt::Key_Down);
    QTest::keyClick(dlg.table(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.chosenRow(), 2);
}

TEST(CodeListDialog, DoubleClickChooses)
{
    CodeListDialog dlg(receipts());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget *t = dlg.table();
    // The rectangle is in viewport coordinates, hence the mouse events go to the viewport and not
    // to the table itself.
    const QRect r = t->visualItemRect(t->item(0, 1));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    // Row 0 was clicked while row 1 was preset, which shows that the choice follows the mouse.
    EXPECT_EQ(dlg.chosenRow(), 0);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Typing a code finds it from the top, the row shown included; a pause starts a new search.
TEST(CodeListDialog, TypingACodeFindsItFromTheTop)
{
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    struct Case { const char16_t *keys; int row; } cases[] = {
        {u"1", 1}, {u"14", 1}, {u"15", 2}, {u"12", 0}, {u"9", 1}, {u"19", 1}};
    for (const Case &c : cases) {
        CodeListDialog dlg(receipts());   // shows 1410
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClicks(dlg.table(), QString::fromUtf16(c.keys));
        EXPECT_EQ(dlg.table()->currentRow(), c.row) << QString::fromUtf16(c.keys).toStdString();
    }
    QApplication::setKeyboardInputInterval(interval);
}
