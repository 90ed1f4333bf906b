// The help window and the two news windows.
#include "access/gui/help_window.h"
#include "access/gui/news_dialog.h"

#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::access;
using namespace Qt::Literals::StringLiterals;

namespace {
HelpBook shippedHelp() { return HelpBook::load(QStringLiteral(OMRA_PROGRAM_DIR) + u"/omrahelp"_s); }

// Builds one news item for each version, in the order given, with numbers and headlines counted
// from 1.
QList<NewsItem> items(std::initializer_list<const char *> versions)
{
    QList<NewsItem> out;
    int n = 0;
    // The braces evaluate from left to right, so number(++n) runs before arg(n): the first version
    // gets "1" and "Novinka 1", the second "2" and "Novinka 2".
    for (const char *v : versions)
        out.append({QString::fromLatin1(v), QString::number(++n), u"Novinka %1"_s.arg(n), {}});
    return out;
}
} // namespace

TEST(Help, TheWindowFollowsLinksAndPutsTheMenuFlagBack)
{
    auto *w = new gui::HelpWindow(shippedHelp(), nullptr);
    w->showTopic(u"prvy-start"_s);
    // The signal stands in for a click on a link. An unknown target in a link leaves the topic as
    // it was, while showTopic() with an unknown topic falls back to the contents.
    Q_EMIT w->browser()->anchorClicked(QUrl(u"hesla"_s));
    EXPECT_EQ(w->currentTopic(), u"hesla"_s);
    Q_EMIT w->browser()->anchorClicked(QUrl(u"neexistuje"_s));
    EXPECT_EQ(w->currentTopic(), u"hesla"_s);
    w->showTopic(u"neexistuje"_s);
    EXPECT_EQ(w->currentTopic(), QString::fromUtf16(kContentsTopic));
    delete w;
}

TEST(Help, EveryTopicOpensInTheWindowAndEveryLinkInItIsFollowed)
{
    const HelpBook book = shippedHelp();
    gui::HelpWindow w(book, nullptr);
    QStringList ids{QString::fromUtf16(kContentsTopic)};
    for (const HelpTopic &t : book.topics())
        ids.append(t.id);
    for (const QString &id : ids) {
        w.showTopic(id);
        ASSERT_EQ(w.currentTopic(), id);
        const QString shown = w.browser()->toPlainText();
        EXPECT_TRUE(shown.startsWith(book.title(id)) || id == QString::fromUtf16(kContentsTopic)) << id.toStdString();
        const QStringList links = id == QString::fromUtf16(kContentsTopic) ? QStringList(ids.mid(1)) : book.links(id);
        for (const QString &link : links) {
            w.showTopic(id);
            Q_EMIT w.browser()->anchorClicked(QUrl(link));
            EXPECT_EQ(w.currentTopic(), link) << id.toStdString() << " -> " << link.toStdString();
        }
    }
}

TEST(News, TheBrowserStaysAtItsEndsWithItsTexts)
{
    NewsCursor c(3, 2);   // opened on the newest item
    // From index 2 of three there is no next item, so the end text comes back and the index stays.
    // The moves to 1 and 0 return an empty string, and the third step back meets the start text at
    // 0.
    EXPECT_EQ(c.next(), u"POSLEDNÝ ZÁZNAM"_s);
    EXPECT_EQ(c.at(), 2);
    EXPECT_EQ(c.previous(), QString());
    EXPECT_EQ(c.previous(), QString());
    EXPECT_EQ(c.previous(), u"PRVÝ ZÁZNAM"_s);
    EXPECT_EQ(c.at(), 0);
    c.last();
    EXPECT_EQ(c.at(), 2);
    NewsCursor empty(0);
    EXPECT_EQ(empty.next(), u"POSLEDNÝ ZÁZNAM"_s);
    EXPECT_EQ(empty.previous(), u"PRVÝ ZÁZNAM"_s);

    gui::NewsWindow browser(gui::NewsWindow::Kind::Browser, items({"2025.01", "2026.01", "2026.03"}), 2);
    // The buttons are found by object name, so renaming one in the window makes findChild() return
    // null here.
    browser.findChild<QPushButton *>(u"next"_s)->click();
    EXPECT_EQ(browser.at(), 2);
    EXPECT_EQ(browser.transientText(), u"POSLEDNÝ ZÁZNAM"_s);
    browser.findChild<QPushButton *>(u"first"_s)->click();
    browser.findChild<QPushButton *>(u"previous"_s)->click();
    EXPECT_EQ(browser.at(), 0);
    EXPECT_EQ(browser.transientText(), u"PRVÝ ZÁZNAM"_s);
}

TEST(News, TheDialogGoesThroughTheFollowingItemsAndClosesAfterTheLast)
{
    const auto list = items({"2025.01", "2026.01", "2026.03"});
    {
        gui::NewsWindow last(gui::NewsWindow::Kind::Dialog, list, 2);
        last.show();
        last.findChild<QPushButton *>(u"ok"_s)->click();
        EXPECT_FALSE(last.isVisible());
        EXPECT_EQ(last.result(), QDialog::Accepted);
    }
    gui::NewsWindow dialog(gui::NewsWindow::Kind::Dialog, list, 0);
    dialog.show();
    dialog.findChild<QPushButton *>(u"ok"_s)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.at(), 1);
    dialog.findChild<QPushButton *>(u"ok"_s)->click();
    // Three presses in all: from 0 to 1, from 1 to 2, and the last one closes the dialog with the
    // index still on 2.
    dialog.findChild<QPushButton *>(u"ok"_s)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.at(), 2);

    // Where the news of a newer version begins; an absent version finds the next greater one.
    EXPECT_EQ(firstNewsAfter(list, u"2025.01"_s), 1);
    EXPECT_EQ(firstNewsAfter(list, u"2026.02"_s), 2);
    EXPECT_EQ(firstNewsAfter(list, u"2026.03"_s), -1);
    // 2025.05 is not in the list; the next greater version, 2026.01, stands at index 1.
    EXPECT_EQ(firstNewsOf(list, u"2025.05"_s), 1);
}
