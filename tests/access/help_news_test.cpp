// The help's topics and links, the news of the versions, and the addresses of the menu Pomôcky.
#include "access/help_book.h"
#include "access/links.h"
#include "access/news.h"
#include "session/session.h"
#include "support/program_fixture.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::access;
using namespace omra::testing;

namespace {
HelpBook shippedHelp() { return HelpBook::load(QStringLiteral(OMRA_PROGRAM_DIR) + u"/omrahelp"_s); }

} // namespace

TEST(Help, EveryTopicIsInTheContentsAndEveryLinkLeadsToATopic)
{
    const HelpBook book = shippedHelp();
    ASSERT_GE(book.topics().size(), 12);
    for (const char16_t *required : {u"Index", u"kontakt", u"hesla", u"zalohy", u"kalendar", u"zapis"})
        EXPECT_TRUE(book.has(QString::fromUtf16(required))) << QString::fromUtf16(required).toStdString();
    // contentsPage() gives a text, while links() takes the id of a topic. So a copy of the book
    // takes the page in as a topic with an id of its own, and the original keeps its topics
    // unchanged for the loop below.
    const QStringList contentsLinks = [&] {
        HelpBook withContents = book;
        HelpTopic c{u"obsah-test"_s, u"x"_s, book.contentsPage(), 0, {}};
        withContents.add(c);
        return withContents.links(u"obsah-test"_s);
    }();
    for (const HelpTopic &t : book.topics()) {
        EXPECT_TRUE(contentsLinks.contains(t.id)) << t.id.toStdString();
        // A title equal to the id counts as a missing heading, just like an empty one.
        EXPECT_FALSE(t.title.isEmpty() || t.title == t.id) << t.id.toStdString() << " has no <h1>";
        for (const QString &link : book.links(t.id))
            EXPECT_TRUE(book.has(link)) << t.id.toStdString() << " -> " << link.toStdString();
    }
    // Screens find their topics by their titles; the search ignores case and diacritics.
    EXPECT_EQ(book.topicForWindow(u"Identifikačné údaje farnosti / komunity"_s), u"rok"_s);
    EXPECT_EQ(book.topicForWindow(u"Kalendár - Diár"_s), u"kalendar"_s);
    EXPECT_EQ(book.topicForWindow(u"Niečo iné"_s), QString());
    EXPECT_TRUE(book.search(u"ZALOHA obnovenie"_s).contains(u"zalohy"_s));
    EXPECT_TRUE(book.search(u"spravca hesla"_s).contains(u"hesla"_s));
    EXPECT_TRUE(book.search(u"xyzzy"_s).isEmpty());
}

TEST(Help, SearchFindsSlovakWordFormsTypedWithOrWithoutDiacritics)
{
    HelpBook book;
    book.add({u"a"_s, u"Zbierka"_s, u"<h1>Zbierka</h1><p>Záloha údajov, účet farnosti.</p>"_s, 1, {}});
    book.add({u"b"_s, u"Heslá"_s, u"<h1>Heslá</h1><p>Heslo správcu.</p>"_s, 2, {}});
    const struct { QString query; QStringList found; } cases[] = {
        {u"zaloha"_s, {u"a"_s}},           // without diacritics
        {u"zálohy"_s, {u"a"_s}},           // another case
        {u"zbierky"_s, {u"a"_s}},
        {u"zbierok"_s, {u"a"_s}},
        {u"zbie"_s, {u"a"_s}},             // a beginning
        {u"HESLO správcovi"_s, {u"b"_s}},  // every word, in its forms
        {u"hesla zbierky"_s, {}},          // the words in different topics
        {u"farnost"_s, {u"a"_s}},
        {u"účtu"_s, {u"a"_s}},             // "účet" without its vowel
        {u"zbor"_s, {}},                   // a different word sharing no stem
        {u"  "_s, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(book.search(c.query), c.found) << c.query.toStdString();
}

TEST(Help, TheIndexListsEveryCodeOfTheOpenYearsTable)
{
    ProgramFixture fx;
    auto codes = Table::open(fx.path(u"DBF/nast2026.dbf"_s), Table::Mode::ReadOnly);
    const HelpBook book = shippedHelp();
    const QString page = book.page(u"Index"_s, codes.get());
    int listed = 0;
    for (int r = 0; r < codes->recordCount(); ++r) {
        const QString kod = codes->text(r, u"kod"_s).trimmed();
        // Rows with a blank code are passed over. The count of the others is tested after the
        // loop, so an empty table cannot pass unnoticed.
        if (kod.isEmpty())
            continue;
        ++listed;
        // The brackets around the code demand the whole text of an element: code 1 is not found in
        // a cell that holds 10.
        EXPECT_TRUE(page.contains(u">"_s + kod + u"<"_s)) << kod.toStdString();
        // The page is HTML, so a name containing & or < has to be looked for in its escaped form.
        EXPECT_TRUE(page.contains(codes->text(r, u"nazov"_s).toHtmlEscaped())) << kod.toStdString();
    }
    EXPECT_GT(listed, 50);
    EXPECT_FALSE(page.contains(u"<!-- kódy -->"_s));
    // Without an open year the page says so instead.
    EXPECT_TRUE(book.page(u"Index"_s).contains(u"Kódy sa ukážu, keď je otvorený rok."_s));
}




TEST(News, TheShippedTableIsReadInVersionOrderAndShownWithoutWindowsAsTexts)
{
    ProgramFixture fx;
    auto t = Table::open(fx.path(u"verzia.DBF"_s), Table::Mode::ReadOnly);
    const auto news = newsItems(*t, dbf::Index::onField(*t, u"verzia"_s));
    ASSERT_FALSE(news.isEmpty());
    // Equal neighbours are allowed, since several items may carry one version.
    for (int i = 1; i < news.size(); ++i)
        EXPECT_LE(news[i - 1].version, news[i].version);
    EXPECT_EQ(news.last().version, QStringLiteral("2026.03"));
    EXPECT_TRUE(news.first().description.contains(u'\n'));

    ui::ScriptedUi ui;
    Session s(fx.root(), ui);
    // Opened on the last item, the dialog shows a single text (version, two spaces, headline) and
    // returns that index. Index -1, which firstNewsAfter() gives when nothing is newer, comes back
    // as -1.
    EXPECT_EQ(showNewsDialog(s, news, int(news.size()) - 1), int(news.size()) - 1);
    EXPECT_EQ(ui.texts(), QStringList{news.last().version + u"  "_s + news.last().headline});
    EXPECT_EQ(showNewsDialog(s, news, -1), -1);
}

TEST(Links, AddressesComeFromTheInstallationsFileAndOnlyWebAndMailOpen)
{
    const Links l = Links::fromText(u"# poznámka\n[Pomôcky]\nhelp.mail = fara@example.sk\nweb.a = https://example.sk/a?b=1\n"
                                    u"web.empty =\nweb.file = file:///etc/passwd\nweb.cmd = javascript:alert(1)\n"_s);
    EXPECT_EQ(l.url(u"help.mail"_s), QUrl(u"mailto:fara@example.sk"_s));
    EXPECT_EQ(l.url(u"web.a"_s), QUrl(u"https://example.sk/a?b=1"_s));
    for (const QString &grey : {u"web.empty"_s, u"web.file"_s, u"web.cmd"_s, u"web.missing"_s})
        EXPECT_FALSE(l.url(grey).isValid()) << grey.toStdString();

    // A grey entry says why: the reason its line gives, else what is wrong with its address.
    const Links r = Links::fromText(u"web.a = https://example.sk/a#kotva\nweb.why = # Vyjde v januári.\nweb.bare = #\n"
                                    u"web.file = file:///etc/passwd\n"_s);
    EXPECT_EQ(r.url(u"web.a"_s), QUrl(u"https://example.sk/a#kotva"_s));
    EXPECT_EQ(r.greyReason(u"web.a"_s), QString());
    EXPECT_EQ(r.greyReason(u"web.why"_s), u"Vyjde v januári."_s);
    EXPECT_FALSE(r.url(u"web.why"_s).isValid());
    EXPECT_EQ(r.greyReason(u"web.bare"_s), Links::notSetText());
    EXPECT_EQ(r.greyReason(u"web.missing"_s), Links::notSetText());
    EXPECT_TRUE(r.greyReason(u"web.file"_s).contains(u"file:///etc/passwd"_s));

    // The shipped file fills in the tax authority's public pages; no two entries open the same
    // page, and every entry without one says why.
    ProgramFixture fx;
    const Links shipped = Links::load(store::ProgramFolder(fx.root()));
    EXPECT_TRUE(shipped.url(u"web.tax.home"_s).toString().startsWith(u"https://www.financnasprava.sk/"_s));
    EXPECT_TRUE(shipped.url(u"web.portal"_s).isValid());
    QMap<QString, QString> pages;
    for (const auto &[entry, address] : shipped.all()) {
        EXPECT_FALSE(pages.contains(address)) << entry.toStdString() << " opens the page of " << pages.value(address).toStdString();
        pages.insert(address, entry);
    }
    for (const char16_t *entry : {u"help.mail", u"web.update", u"web.tax.info1", u"web.dppo2025.sample", u"web.dppo2025.online"}) {
        const QString why = shipped.greyReason(QString::fromUtf16(entry));
        EXPECT_FALSE(why.isEmpty() || why == Links::notSetText()) << QString::fromUtf16(entry).toStdString();
    }

    // The invitation to register takes its address through the same check.
    SessionFixture sf;
    const struct { QString line, handed; } cases[] = {
        {u"help.registration = file:///etc/passwd"_s, QString()},
        {u"help.registration = javascript:alert(1)"_s, QString()},
        {u"help.registration = https://example.sk/registracia"_s, u"https://example.sk/registracia"_s},
    };
    for (const auto &c : cases) {
        QFile f(sf.root() + u"/adresy.ini"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.line.toUtf8() + '\n');
        f.close();
        QString handed = u"(nič)"_s;
        NewsWindows w;
        w.registration = [&handed](const QString &address) { handed = address; };
        const NewsWindows before = setNewsWindows(w);
        showRegistrationInvitation(sf.session);
        setNewsWindows(before);
        EXPECT_EQ(handed, c.handed) << c.line.toStdString();
    }
}
