// The calendar window: Monday first, holidays red, today marked, notes bold and stored.
#include "platform/desk/diary.h"
#include "platform/desk/gui/calendar_window.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::desk;
using namespace Qt::Literals::StringLiterals;

// One window takes two notes, each stored by a different route: a change of the selected day and
// the accepting of the window.
TEST(CalendarWindow, MondayFirstHolidaysRedNotesBoldAndTheNoteStoredOnADayChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"diar.dbf"_s);
    {
        gui::CalendarWindow w(path, QDate(2026, 4, 2));
        EXPECT_EQ(w.calendar()->firstDayOfWeek(), Qt::Monday);
        // 3 April 2026 is Good Friday, a holiday on a weekday, so the red cannot come from weekend
        // colouring.
        EXPECT_EQ(w.calendar()->dateTextFormat(QDate(2026, 4, 3)).foreground().color(), QColor(0xc0, 0, 0));
        EXPECT_TRUE(w.calendar()->dateTextFormat(QDate(2026, 4, 2)).fontUnderline());   // today
        w.noteEdit()->setPlainText(u"Veľkonočná zbierka"_s);
        // Leaving 2 April stores its note, turns that day bold and empties the editor for the
        // 10th.
        w.calendar()->setSelectedDate(QDate(2026, 4, 10));
        EXPECT_EQ(w.calendar()->dateTextFormat(QDate(2026, 4, 2)).fontWeight(), QFont::Bold);
        EXPECT_TRUE(w.noteEdit()->toPlainText().isEmpty());
        w.noteEdit()->setPlainText(u"Banka"_s);
        w.accept();
    }
    // The diary is opened anew once the window is gone, so both notes must come from the file.
    Diary d(path);
    EXPECT_EQ(d.note({2026, 4, 2}), u"Veľkonočná zbierka"_s);
    EXPECT_EQ(d.note({2026, 4, 10}), u"Banka"_s);
}

TEST(CalendarWindow, ANoteWithACharacterTheDiaryLacksKeepsTheRestAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"diar.dbf"_s);
    {
        gui::CalendarWindow w(path, QDate(2026, 3, 26));
        EXPECT_TRUE(w.findChild<QLabel *>(QString(), Qt::FindChildrenRecursively) != nullptr);
        w.noteEdit()->setPlainText(u"Banka → fara"_s);
        w.calendar()->setSelectedDate(QDate(2026, 3, 27));   // moving on stores the note
        QStringList texts;
        for (QLabel *l : w.findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(u"Znaky „→“ sa do poznámky nedajú uložiť, boli vynechané; zvyšok textu ostal."_s))
            << texts.join(u" | "_s).toStdString();
        w.calendar()->setSelectedDate(QDate(2026, 3, 26));
        EXPECT_EQ(w.noteEdit()->toPlainText(), u"Banka  fara"_s);
        QStringList days;
        for (QLabel *l : w.findChildren<QLabel *>())
            days << l->text();
        EXPECT_TRUE(days.join(u" "_s).contains(u"26. marca 2026"_s)) << days.join(u" | "_s).toStdString();
        w.accept();
    }
    EXPECT_EQ(Diary(path).note({2026, 3, 26}), u"Banka  fara"_s);
}
