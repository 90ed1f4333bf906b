// The menu Pomôcky over the journal screen: help takes the work pads away while it is up, F1 over
// every screen opens that screen's topic, every menu entry is explained in the help, and an entry without an address is grey and says where to
// set it.
#include "access/gui/help_window.h"
#include "access/links.h"
#include "access/help_book.h"
#include "app/access_windows.h"
#include "app/menu_actions.h"
#include "shell/menu.h"
#include "shell/gui/main_window.h"
#include "shell/gui/menu_bar.h"
#include "support/desktop_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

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

TEST_F(ToolsMenu, F1OverEveryScreenOpensTheTopicOfThatScreen)
{
    app::AccessWindows windows(s, window.get());
    // The screens by their titles as they show them, and the topic that explains each.
    const struct { QString title, topic; } screens[] = {
        {u"OMRA – priečinok s údajmi"_s, u"prvy-start"_s},
        {u"Identifikačné údaje farnosti / komunity"_s, u"rok"_s},
        {u"Pokladne a účty"_s, u"rok"_s},
        {u"Nastavenia"_s, u"rok"_s},
        {u"Výber roka"_s, u"rok"_s},
        {u"Výber ročníka"_s, u"rok"_s},
        {u"Prehľad"_s, u"zapis"_s},
        {u"Príjem"_s, u"zapis"_s},
        {u"Výdaj"_s, u"zapis"_s},
        {u"Pohyb"_s, u"zapis"_s},
        {u"Prečíslovanie čísel dokladov"_s, u"zapis"_s},
        {u"Import bankového výpisu"_s, u"banka"_s},
        {u"Výpis z účtu SK3112000000198742637541 - ku ktorému účtu patrí?"_s, u"banka"_s},
        {u"Stĺpce"_s, u"kody"_s},
        {u"Stĺpec"_s, u"kody"_s},
        {u"Zbierky na odoslanie "_s, u"zbierky"_s},
        {u"Zbierky - prehľad odoslania"_s, u"zbierky-prehlad"_s},
        {u"Súčty jednotlivých stĺpcov a kontrola"_s, u"sucty"_s},
        {u"Aktuálne zostatky v pokladniach a na účtoch"_s, u"sucty"_s},
        {u"Peňažný lístok"_s, u"penazny-listok"_s},
        {u"Nastavenie tlače"_s, u"tlac"_s},
        {u"Úprava formulárov"_s, u"tlac"_s},
        {u"Úprava zostavy – prehlad.xml"_s, u"tlac"_s},
        {u"Zostava v zápise XML"_s, u"tlac"_s},
        {u"Tlač príjmového/výdavkového pokladničného dokladu"_s, u"tlac"_s},
        {u"Náhľad tlače – Zbierky"_s, u"tlac"_s},
        {u"Tlač – Zbierky"_s, u"tlac"_s},
        {u"Účet / Pokladňa"_s, u"tlac"_s},
        {u"Údaje pre výkazy"_s, u"vykaz"_s},
        {u"Heslo"_s, u"hesla"_s},
        {u"Heslo správcu"_s, u"hesla"_s},
        {u"Vymazanie hesiel           F8 - Označiť na vymazanie / Zrušiť označenie"_s, u"hesla"_s},
        {u"Záloha na externé médium"_s, u"zalohy"_s},
        {u"Obnovenie zo zálohy"_s, u"zalohy"_s},
        {u"Kalendár - Diár"_s, u"kalendar"_s},
        {u"Kalkulačka"_s, u"pomocky"_s},
        {u"Novinky a vylepšenia"_s, u"pomocky"_s},
        {u"Registrácia"_s, u"pomocky"_s},
    };
    for (const auto &screen : screens) {
        QDialog dialog(window.get());
        dialog.setWindowTitle(screen.title);
        QString topic;
        QTimer::singleShot(0, [&] {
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
        EXPECT_EQ(topic, screen.topic) << screen.title.toStdString();
    }
}

TEST_F(ToolsMenu, EveryMenuEntryIsNamedInSomeTopic)
{
    const access::HelpBook book = access::HelpBook::load(access::helpFolder(s));
    // The texts of the topics as a reader sees them: without tags, entities and line breaks.
    QStringList texts;
    for (const access::HelpTopic &t : book.topics()) {
        QString text = t.html;
        text.replace(QRegularExpression(u"<[^>]*>"_s), u" "_s);
        text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
        texts.append(text.simplified());
    }
    std::function<void(const QList<shell::MenuItem> &, const QString &)> walk =
        [&](const QList<shell::MenuItem> &items, const QString &path) {
            for (const shell::MenuItem &m : items) {
                if (m.kind == shell::MenuItem::Kind::Separator || m.kind == shell::MenuItem::Kind::Heading)
                    continue;
                const QString caption = shell::plainCaption(m.caption).simplified();
                const bool named = std::any_of(texts.begin(), texts.end(),
                                               [&](const QString &t) { return t.contains(caption); });
                EXPECT_TRUE(named) << QString(path + u" / "_s + caption).toStdString();
                walk(m.items, path + u" / "_s + caption);
            }
        };
    for (const shell::MenuPad &pad : shell::mainMenu())
        walk(pad.items, shell::plainCaption(pad.caption));
}

TEST_F(ToolsMenu, EntriesWithoutAnAddressAreGreyAndSayWhy)
{
    // Every grey address entry gives its reason on the status bar and as its tooltip.
    const access::Links links = access::Links::load(s.folder);
    menu()->refresh();
    int grey = 0;
    for (const QString &id : app::addressEntries()) {
        QAction *a = menu()->action(id);
        ASSERT_NE(a, nullptr) << id.toStdString();
        if (a->isEnabled())
            continue;
        ++grey;
        EXPECT_FALSE(a->statusTip().isEmpty()) << id.toStdString();
        EXPECT_EQ(a->statusTip(), links.greyReason(id)) << id.toStdString();
        EXPECT_EQ(a->toolTip(), a->statusTip()) << id.toStdString();
    }
    EXPECT_GT(grey, 0);
    EXPECT_FALSE(menu()->action(u"web.update"_s)->isEnabled());
    EXPECT_TRUE(menu()->action(u"web.tax.home"_s)->isEnabled());
    EXPECT_TRUE(menu()->action(u"web.portal"_s)->isEnabled());

    EXPECT_TRUE(menu()->trigger(u"help.programFolder"_s));
    EXPECT_TRUE(ui.texts().last().endsWith(QDir::toNativeSeparators(fx.root()))) << ui.texts().last().toStdString();
    EXPECT_TRUE(menu()->trigger(u"help.registration"_s));
    EXPECT_EQ(ui.texts().last(), u"Registrácia: "_s);
}
