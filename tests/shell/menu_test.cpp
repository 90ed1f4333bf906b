#include "shell/menu.h"

#include <QSet>
#include <gtest/gtest.h>

// GoogleTest finds `PrintTo` by argument-dependent lookup, so the overloads have to stand in the
// namespace of the Qt types, which a Qt build may rename. With them a failed comparison prints
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << l.join(u", ").toStdString(); }
QT_END_NAMESPACE

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::shell;

namespace {

struct Menu : ::testing::Test
{
    ProgramState state;
    // The context points at the live `state` but copies `empty`, so it is made anew for each
    // question and not kept across changes.
    MenuContext ctx()
    {
        MenuContext c;
        c.state = &state;
        c.journalEmpty = empty;
        c.calendarYear = 2026;
        return c;
    }
    bool empty = false;
    QHash<QString, bool> enabled() { return enabledActions(mainMenu(), ctx()); }
    // Captions are compared without their mnemonic mark, so "&Editácia" appears as "Editácia".
    QStringList enabledPads()
    {
        QStringList out;
        for (const MenuPad &p : mainMenu())
            if (!p.disabledBy(ctx()))
                out << plainCaption(p.caption);
        return out;
    }
    // An id belongs to the pad that comes first on its path. The result is sorted because a QHash
    // has no fixed order.
    QStringList enabledIn(const QString &padCaption)
    {
        QStringList out;
        const auto on = enabled();
        for (auto it = on.begin(); it != on.end(); ++it)
            if (it.value() && pathOf(mainMenu(), it.key()).first() == padCaption)
                out << it.key();
        out.sort();
        return out;
    }
};

TEST_F(Menu, TreeHasEveryPadInOrderWithItsKey)
{
    QStringList pads, keys;
    for (const MenuPad &p : mainMenu()) {
        pads << p.caption;
        keys << p.shortcut;
    }
    EXPECT_EQ(pads, (QStringList{u"&System"_s, u"&Záznam"_s, u"&Editácia"_s, u"Rok"_s, u"Prehľady"_s, u"Tlač"_s,
                                 u"Export"_s, u"Pomôcky"_s}));
    EXPECT_EQ(keys, (QStringList{u"Alt+S"_s, u"Alt+Z"_s, u"Alt+E"_s, u"Alt+R"_s, u"Alt+P"_s, u"Alt+T"_s, u"Alt+E"_s,
                                 u"Alt+P"_s}));
    EXPECT_EQ(padsForKey(mainMenu(), u"Alt+P"_s), (QList<int>{4, 7}));
    EXPECT_EQ(pathOf(mainMenu(), u"journal.sort.date"_s),
              (QStringList{u"Záznam"_s, u"Zoradiť záznamy ..."_s, u"Podľa dátumu"_s}));
    EXPECT_EQ(pathOf(mainMenu(), u"year.new.carry"_s).at(2),
              u"A: Nastavenia a zostatky podľa aktuálneho roka  (odporúča sa)"_s);

    // Every action id is unique and no shortcut is given twice (that each parses is checked
    // where the menu bar turns them into key sequences).
    QSet<QString> ids, shortcuts;
    std::function<void(const QList<MenuItem> &)> walk = [&](const QList<MenuItem> &items) {
        for (const MenuItem &m : items) {
            if (m.kind == MenuItem::Kind::Submenu)
                walk(m.items);
            if (!m.id.isEmpty()) {
                EXPECT_FALSE(ids.contains(m.id)) << m.id.toStdString();
                ids.insert(m.id);
            }
            if (!m.shortcut.isEmpty()) {
                EXPECT_FALSE(shortcuts.contains(m.shortcut)) << m.shortcut.toStdString();
                shortcuts.insert(m.shortcut);
            }
        }
    };
    for (const MenuPad &p : mainMenu())
        walk(p.items);
    EXPECT_EQ(shortcuts.size(), 19);
}

// The baseline for the other tests: with no condition set and no wiring predicate given,
// `print.select` is the only entry off.
TEST_F(Menu, NothingSetEnablesAllButTheAlwaysDisabled)
{
    const auto on = enabled();
    QStringList off;
    for (auto it = on.begin(); it != on.end(); ++it)
        if (!it.value())
            off << it.key();
    off.sort();
    EXPECT_EQ(off, QStringList{u"print.select"_s});
}

// The print pad closes as a whole, while in Záznam only the four entries that need no existing
// line remain.
TEST_F(Menu, EmptyJournal)
{
    empty = true;
    EXPECT_FALSE(enabledPads().contains(u"Tlač"_s));
    EXPECT_EQ(enabledIn(u"Záznam"_s), (QStringList{u"journal.bankImport"_s, u"journal.copy"_s, u"journal.correctFree"_s, u"journal.new"_s}));
}

TEST_F(Menu, WhileALineIsEditedOnlyEditExportAndToolsOpen)
{
    state.q = true;
    EXPECT_EQ(enabledPads(), (QStringList{u"Editácia"_s, u"Export"_s, u"Pomôcky"_s}));
    // The hash is const, so asking for an id it lacks gives false and adds nothing. When an action
    // is renamed, rename it in the expectations below too, or the check for a disabled entry will
    // pass without testing it.
    const auto on = enabled();
    EXPECT_TRUE(on[u"help.contents"_s]);   // F1 still shows help
    EXPECT_TRUE(on[u"web.anyDesk"_s]);
    for (const char16_t *grey : {u"help.news", u"help.contact", u"help.mail", u"web.update", u"help.registration",
                                 u"web.teamViewer", u"web.tax.home", u"web.dppo2025.sample", u"help.programFolder"})
        EXPECT_FALSE(on[QString::fromUtf16(grey)]) << QString::fromUtf16(grey).toStdString();
    EXPECT_FALSE(on[u"journal.sortRenumber"_s]);   // F9 belongs to the journal screen then
    EXPECT_FALSE(on[u"system.calculator"_s]);      // its pad is closed, so F5 is not the menu's
    EXPECT_FALSE(on[u"system.quit"_s]);
}

// Each case sets one field and lists exactly the ids that this turns off, so an unexpected extra
// one fails as well.
TEST_F(Menu, SingleConditions)
{
    struct Case
    {
        const char *name;
        std::function<void(Menu &)> set;
        QStringList off;   // ids that turn disabled, compared with nothing set
    };
    const QList<Case> cases = {
        {"fields open for entry", [](Menu &m) { m.state.lukaz = true; }, {u"system.identification"_s}},
        {"totals on screen", [](Menu &m) { m.state.qq = true; }, {u"overview.balances"_s, u"overview.totals"_s}},
        {"current year open", [](Menu &m) { m.state.nrocn = 2026; }, {u"year.current"_s}},
        {"last year open", [](Menu &m) { m.state.nrocn = 2025; }, {}},
    };
    // The base state has 2025 open against the calendar year 2026, so `year.current` is enabled in
    // it. Opening 2026 turns that entry off, while the last case repeats the base and expects
    // nothing off.
    ProgramState plain;
    plain.nrocn = 2025;
    for (const Case &c : cases) {
        // Reset for every case; otherwise the conditions would add up from one case to the next.
        state = plain;
        c.set(*this);
        QStringList off;
        const auto on = enabled();
        for (auto it = on.begin(); it != on.end(); ++it)
            if (!it.value() && it.key() != u"print.select"_s)
                off << it.key();
        off.sort();
        EXPECT_EQ(off, c.off) << c.name;
    }
}

TEST_F(Menu, UnwiredEntriesAreDisabled)
{
    MenuContext c = ctx();
    // Wires only ids that begin with "journal.". The baseline test leaves the predicate unset and
    // finds `export.statementXls` enabled, so here it is the missing wiring that disables it.
    c.isWired = [](const QString &id) { return id.startsWith(u"journal."_s); };
    const auto on = enabledActions(mainMenu(), c);
    EXPECT_TRUE(on[u"journal.delete"_s]);
    EXPECT_FALSE(on[u"export.statementXls"_s]);
}

} // namespace
