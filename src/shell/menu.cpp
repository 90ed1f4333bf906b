#include "shell/menu.h"

#include "session/session.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

namespace {

using Kind = MenuItem::Kind;

// The conditions of the menu.
bool q(const MenuContext &c) { return c.state->q; }
bool qq(const MenuContext &c) { return c.state->qq; }
bool xq(const MenuContext &c) { return c.state->xq; }
// Holds also when no year is open, since menuContext() sets journalEmpty then.
bool empty(const MenuContext &c) { return c.journalEmpty; }
bool lukazOrQ(const MenuContext &c) { return c.state->lukaz || c.state->q; }
bool qOrEmpty(const MenuContext &c) { return c.state->q || c.journalEmpty; }
// Disables the way to the current year while that year is already open: with calendarYear 2025,
// nrocn 2025 disables the entry and 2024 leaves it enabled.
bool currentYearOpen(const MenuContext &c) { return c.state->nrocn == c.calendarYear; }
bool always(const MenuContext &) { return true; }

// The kind stays at its default, Action, which is what makes collect() report the id. An omitted
// condition is an empty function, which disabledBy() reads as not disabling. An entry with a
// condition but no status text passes {} in between.
MenuItem entry(const QString &caption, const QString &id, const QString &shortcut = {}, const QString &status = {},
               MenuCondition disabledWhen = {})
{
    MenuItem m;
    m.caption = caption;
    m.id = id;
    m.shortcut = shortcut;
    m.status = status;
    m.disabledWhen = std::move(disabledWhen);
    return m;
}

MenuItem separator()
{
    MenuItem m;
    m.kind = Kind::Separator;
    return m;
}

// The id stays empty because collect() descends into a submenu instead of reporting it. Its
// condition reaches the entries inside that way, so they need not repeat it. Unlike in entry(),
// the condition stands before the status text.
MenuItem submenu(const QString &caption, QList<MenuItem> items, MenuCondition disabledWhen = {}, const QString &status = {})
{
    MenuItem m;
    m.kind = Kind::Submenu;
    m.caption = caption;
    m.items = std::move(items);
    m.disabledWhen = std::move(disabledWhen);
    m.status = status;
    return m;
}

// MenuPad is filled by position, so the order must follow the fields in menu.h: caption, shortcut,
// status, condition, items. Shortcut and status are both texts, and swapping them would still
// compile.
MenuPad pad(const QString &caption, const QString &shortcut, MenuCondition disabledWhen, QList<MenuItem> items,
            const QString &status = {})
{
    return MenuPad{caption, shortcut, status, std::move(disabledWhen), std::move(items)};
}

QList<MenuItem> systemPad()
{
    return {
        entry(u"Identifikačné údaje"_s, u"system.identification"_s, {}, {}, lukazOrQ),
        entry(u"Pokladne a účty"_s, u"system.registers"_s, {}, {}, q),
        submenu(u"Stĺpce"_s, {entry(u"Rozčlenenie"_s, u"system.columns.codes"_s),
                              entry(u"Obrazovka a tlač"_s, u"system.columns.captions"_s)}),
        entry(u"Zbierky"_s, u"system.collections"_s),
        entry(u"Ciele zbierok"_s, u"system.goals"_s, {}, u"Ciele, na ktoré farnosť zbiera viac rokov (strecha, organ)"_s),
        entry(u"Údaje pre výkazy"_s, u"system.statementData"_s),
        entry(u"Nastavenia"_s, u"system.settings"_s),
        separator(),
        submenu(u"Heslá"_s, {entry(u"Zmena hesla"_s, u"system.password.change"_s),
                             entry(u"Pridanie nového hesla"_s, u"system.password.add"_s),
                             entry(u"Vymazanie hesla"_s, u"system.password.delete"_s),
                             entry(u"Zapnutie/vypnutie hesla"_s, u"system.password.toggle"_s)},
                q),
        separator(),
        entry(u"Kalkulačka"_s, u"system.calculator"_s, u"F5"_s),
        entry(u"Peňažný lístok (EUR)"_s, u"system.denomination.eur"_s, u"F6"_s, {}, q),
        entry(u"Peňažný lístok (SKK)"_s, u"system.denomination.skk"_s),
        entry(u"Kalendár - Diár"_s, u"system.calendar"_s, u"F7"_s),
        separator(),
        entry(u"Zálohovanie dát"_s, u"system.backup"_s, {}, u"Zálohuje databázy do adresára  Zaloha\\RRMMDDC"_s),
        entry(u"Záloha na externé médium"_s, u"system.backup.external"_s, {},
              u"Zálohuje údaje do vybraného priečinka mimo počítača (USB kľúč, sieťový priečinok), aj zašifrované"_s, q),
        entry(u"Obnovenie zo zálohy"_s, u"system.restore"_s, {}, u"Vráti zo zálohy všetky tabuľky alebo jednu tabuľku"_s, q),
        separator(),
        entry(u"&Koniec"_s, u"system.quit"_s, u"Ctrl+Q"_s, {}, q),
    };
}

QList<MenuItem> journalPad()
{
    return {
        entry(u"Nový záznam"_s, u"journal.new"_s, u"Ctrl+N"_s, u"Pridá nový záznam do databázy"_s),
        entry(u"Vytvoriť z aktuálneho záznamu nový záznam"_s, u"journal.copy"_s, u"Ctrl+K"_s),
        separator(),
        entry(u"Editácia - oprava/zmena - s ponukou a kontrolou korektnosti  (odporúča sa)"_s, u"journal.correct"_s,
              u"Ctrl+O"_s, u"Opraví aktuálny záznam"_s, empty),
        entry(u"Editácia - oprava/zmena - s možnosťou nekorektných zápisov"_s, u"journal.correctFree"_s),
        separator(),
        entry(u"Import bankového výpisu..."_s, u"journal.bankImport"_s, {},
              u"Pridá do denníka pohyby bankových výpisov (camt.053 alebo MT940)"_s),
        separator(),
        entry(u"Vymazať aktuálny záznam"_s, u"journal.delete"_s, {}, {}, empty),
        entry(u"Vložiť nový záznam pred aktuálny záznam"_s, u"journal.insert"_s, {}, {}, empty),
        entry(u"História riadku"_s, u"journal.history"_s, u"Ctrl+H"_s,
              u"Zobrazí zmeny riadku s poradovým číslom aktuálneho záznamu"_s, empty),
        separator(),
        submenu(u"Zoradiť záznamy ..."_s, {entry(u"Podľa dátumu"_s, u"journal.sort.date"_s),
                                            entry(u"Podľa poradového čísla záznamu"_s, u"journal.sort.number"_s)},
                empty),
        submenu(u"Prečíslovať ..."_s, {entry(u"Poradové čísla záznamu"_s, u"journal.renumber.lines"_s),
                                        entry(u"Čísla dokladov vybraného účtu alebo pokladne"_s, u"journal.renumber.documents"_s),
                                        entry(u"Automaticky všetko"_s, u"journal.renumber.all"_s)},
                empty),
        entry(u"Zoradiť záznamy podľa dátumu a automaticky prečíslovať"_s, u"journal.sortRenumber"_s, u"F9"_s, {}, empty),
        separator(),
        entry(u"Predchádzajúci záznam"_s, u"journal.previous"_s, {}, u"Presunie sa na predchádzajúci záznam"_s, empty),
        entry(u"Nasledujúci záznam"_s, u"journal.next"_s, {}, u"Presunie sa na nasledujúci záznam"_s, empty),
        entry(u"Začiatok databázy"_s, u"journal.first"_s, {}, u"Presunie sa na prvý záznam v databáze"_s, empty),
        entry(u"Koniec databázy"_s, u"journal.last"_s, {}, u"Presunie sa na posledný záznam v databáze"_s, qOrEmpty),
    };
}

QList<MenuItem> editPad()
{
    return {
        entry(u"Krok &späť"_s, u"edit.undo"_s),
        entry(u"Krok &vpred"_s, u"edit.redo"_s),
        separator(),
        entry(u"Premie&stniť do schránky"_s, u"edit.cut"_s, u"Ctrl+X"_s),
        entry(u"&Kopírovať do schránky"_s, u"edit.copy"_s, u"Ctrl+C"_s),
        entry(u"Vyvo&lať zo schránky"_s, u"edit.paste"_s, u"Ctrl+V"_s),
    };
}

// Only Bežný rok has a condition of its own; the other entries follow the pad, which q disables.
QList<MenuItem> yearPad()
{
    return {
        entry(u"Vybrať rok - zo zoznamu"_s, u"year.list"_s, u"Ctrl+R"_s, u"Otvorí databázu vybraného roka"_s),
        entry(u"Vybrať rok - vypísaním"_s, u"year.number"_s, {}, u"Otvorí databázu príslušného roka"_s),
        entry(u"Bežný rok"_s, u"year.current"_s, {}, u"Otvorí databázu bežného roka"_s, currentYearOpen),
        entry(u"(Vzorový rok - ako príklad)"_s, u"year.sample"_s, {}, u"Otvorí cvičnú vzorovú databázu roka 1111"_s),
        separator(),
        submenu(u"Vytvoriť nový rok"_s,
                {entry(u"A: Nastavenia a zostatky podľa aktuálneho roka  (odporúča sa)"_s, u"year.new.carry"_s, {},
                       u"Budú prenesené nastavenia stĺpcov a konečné zostatky z aktuálneho roka"_s),
                 entry(u"B: Základné nastavenia a nulové zostatky"_s, u"year.new.blank"_s, {},
                       u"Budú vložené základné nastavenia stĺpcov a nulové zostatky"_s)},
                {}, u"Vytvorí databázu nového roka s požadovanými parametrami"_s),
    };
}

QList<MenuItem> overviewPad()
{
    return {
        entry(u"Prehľad záznamov"_s, u"overview.grid"_s, u"F3"_s, {}, q),
        entry(u"Súčet a kontrola (po aktuálny záznam)"_s, u"overview.totals"_s, u"F4"_s,
              u"Urobí kontrolu a súčty od prvého po aktuálny záznam"_s, qq),
        entry(u"Aktuálne zostatky"_s, u"overview.balances"_s, u"F8"_s,
              u"Zobrazí aktuálne zostatky v pokladniach a účtoch"_s, qq),
        entry(u"Zbierky - prehľad odoslania"_s, u"overview.collections"_s, {},
              u"Zobrazí, koľko z každej zbierky treba ešte odoslať"_s),
        entry(u"Zmeny v denníku"_s, u"overview.changes"_s, {},
              u"Zobrazí a vytlačí zmeny riadkov denníka, pokladní, účtov a kódov"_s),
        entry(u"Rok v grafoch"_s, u"overview.charts"_s, {},
              u"Príjmy a výdavky po mesiacoch, zostatky, porovnanie s minulým rokom, zbierky a ciele v grafoch"_s),
    };
}

// The pad's condition qOrEmpty covers the whole list, so with an empty journal even the print
// settings cannot be chosen. Only the last entry adds a condition, xq.
QList<MenuItem> printPad()
{
    return {
        entry(u"Pokladničný doklad"_s, u"print.voucher"_s, u"Ctrl+T"_s),
        separator(),
        entry(u"Stručný prehľad záznamov"_s, u"print.brief"_s),
        entry(u"Stručný prehľad záznamov - výber"_s, u"print.briefSelect"_s),
        entry(u"Rozpis podľa jednotlivých stĺpcov"_s, u"print.columns"_s),
        entry(u"Rozpis podľa jednotlivých stĺpcov - výber"_s, u"print.columnsSelect"_s),
        entry(u"Sumár stĺpcov"_s, u"print.columnSummary"_s),
        entry(u"Sumár stĺpcov - podrobný"_s, u"print.columnSummaryDetail"_s),
        entry(u"Rozpis podľa pokladní a účtov"_s, u"print.registers"_s),
        entry(u"Rozpis podľa pokladní a účtov - výber"_s, u"print.registersSelect"_s),
        entry(u"Sumár pokladní a účtov"_s, u"print.registerSummary"_s),
        separator(),
        entry(u"Priebežné položky"_s, u"print.interim"_s),
        entry(u"Daňové položky"_s, u"print.taxItems"_s),
        entry(u"Zbierky"_s, u"print.collections"_s),
        entry(u"Knihy a časopisy"_s, u"print.books"_s),
        entry(u"Organizovanie akcií"_s, u"print.events"_s),
        entry(u"Pôžičky"_s, u"print.loans"_s),
        separator(),
        entry(u"Peňažný denník - ľavá strana"_s, u"print.journalLeft"_s),
        entry(u"Peňažný denník - pravá strana"_s, u"print.journalRight"_s),
        entry(u"Peňažný denník - úvodná strana"_s, u"print.journalCover"_s),
        separator(),
        entry(u"Ročný výkaz o hospodárení"_s, u"print.statement"_s),
        separator(),
        entry(u"Pomôcka k daňovému priznaniu (DPPO) za rok 2025"_s, u"print.dppo2025"_s),
        entry(u"Pomôcka k daňovému priznaniu (DPPO) za rok 2024"_s, u"print.dppo2024"_s),
        entry(u"Pomôcka k účtovnej závierke (UZNO)"_s, u"print.uzno"_s),
        separator(),
        entry(u"Úprava formulárov"_s, u"print.layouts"_s),
        entry(u"Nastavenie tlače"_s, u"print.settings"_s),
        entry(u"Výber položiek"_s, u"print.select"_s, {}, {}, xq),
    };
}

// The pad has no condition, so each entry's own q decides: with q set, F1 and F2 stay available
// while the news and contact entries are disabled. An id is not bound to its place;
// help.registration stands under the WEB: heading.
QList<MenuItem> toolsPad()
{
    // Built by hand because no helper makes headings. Its condition, always, keeps it from being
    // chosen in any state, and collect() leaves it out since it is not an Action.
    MenuItem web;
    web.kind = Kind::Heading;
    web.caption = u"WEB:"_s;
    web.disabledWhen = always;
    return {
        entry(u"Pomoc (Help)"_s, u"help.contents"_s, u"F1"_s),
        entry(u"Index pohybov"_s, u"help.index"_s, u"F2"_s),
        entry(u"Novinky a vylepšenia"_s, u"help.news"_s, {}, {}, q),
        entry(u"Kontakt"_s, u"help.contact"_s, {}, {}, q),
        entry(u"Napíšte nám..."_s, u"help.mail"_s, {}, {}, q),
        separator(),
        web,
        entry(u"Aktualizácia programu"_s, u"web.update"_s, {}, {}, q),
        entry(u"Registrácia"_s, u"help.registration"_s, {}, {}, q),
        entry(u"Nahlásenie chyby (online formulár)"_s, u"web.faultForm"_s),
        entry(u"Vzdialený prístup - TeamViewer"_s, u"web.teamViewer"_s, {}, {}, q),
        entry(u"Vzdialený prístup - AnyDesk"_s, u"web.anyDesk"_s),
        separator(),
        submenu(u"Daňové informácie a pomôcky"_s,
                {
                    entry(u"Daňové informácie (Finančná správa SR)"_s, u"web.tax.home"_s, {}, {}, q),
                    entry(u"Daň z príjmu - Legislatíva"_s, u"web.tax.legislation"_s, {}, {}, q),
                    entry(u"Daň z príjmu - Iné neziskové organizácie"_s, u"web.tax.nonProfit"_s, {}, {}, q),
                    entry(u"Daň z príjmu - aktuálne informácie"_s, u"web.tax.current"_s),
                    entry(u"Informácia k daňovníkom nezriadeným na podnikanie (jan/2026)  [pdf]"_s, u"web.tax.info1"_s),
                    entry(u"Informácia k podávaniu daňového priznania právnickej osoby za rok 2025 (jan/2026)  [pdf]"_s, u"web.tax.info2"_s),
                    entry(u"Informácia k odpočtu daňovej straty (jan/2026) [pdf]"_s, u"web.tax.info3"_s),
                    entry(u"Informácia k poskytovaniu podielu zaplatenej dane (jan/2026)  [pdf]"_s, u"web.tax.info4"_s),
                    entry(u"Informácia k plateniu dane (jan/2026)  [pdf]"_s, u"web.tax.info5"_s),
                    entry(u"Informácia k oznámeniu o predĺžení lehoty na podanie DP (jan/2026)  [pdf]"_s, u"web.tax.info6"_s),
                    entry(u"Informácia k plateniu preddavkov na daň (jan/2026)  [pdf]"_s, u"web.tax.info7"_s),
                    entry(u"Elektronická komunikácia - informácie"_s, u"web.tax.eCommunication"_s),
                    entry(u"Platenie daní"_s, u"web.tax.paying"_s),
                    entry(u"Osobný účet daňovníka"_s, u"web.tax.personalAccount"_s),
                    entry(u"Generátor IBAN"_s, u"web.tax.iban"_s),
                }),
        separator(),
        entry(u"Daňové priznanie - DPPO 2025 - vzor"_s, u"web.dppo2025.sample"_s, {}, {}, q),
        entry(u"Daňové priznanie - DPPO 2024 - vzor"_s, u"web.dppo2024.sample"_s),
        entry(u"Účtovná závierka - UZNO v2021 - vzor  (od účt. obdobia 2022)"_s, u"web.uzno.sample"_s),
        entry(u"Poučenie k DPPO 2025"_s, u"web.dppo2025.notes"_s, {}, {}, q),
        entry(u"Poučenie k DPPO 2024"_s, u"web.dppo2024.notes"_s),
        entry(u"Poučenie k UZNO v2021"_s, u"web.uzno.notes"_s),
        entry(u"Vyplnenie na internete - DPPO 2025"_s, u"web.dppo2025.online"_s, {}, {}, q),
        entry(u"Vyplnenie na internete - DPPO 2024"_s, u"web.dppo2024.online"_s),
        separator(),
        entry(u"Portál Finančnej správy"_s, u"web.portal"_s),
        entry(u"Manuál k registrácii a autorizácii na portáli Finančnej správy"_s, u"web.manual.registration"_s),
        entry(u"Manuál k elektronickému odovzdávaniu dokumentov"_s, u"web.manual.filing"_s),
        separator(),
        entry(u"Cesta k programu na tomto počítači..."_s, u"help.programFolder"_s, {}, {}, q),
    };
}

// Enters one result per action id found under items. A disabled parent does not end the walk: its
// entries are still entered, as false, so the set of ids is the same whatever the state. For an id
// standing twice, the later entry's result would replace the earlier.
void collect(const QList<MenuItem> &items, bool parentEnabled, const MenuContext &c, QHash<QString, bool> &out)
{
    for (const MenuItem &m : items) {
        // Handed on as parentEnabled below, so a disabled level disables everything under it,
        // however deep; isWired is then not asked.
        const bool own = parentEnabled && !m.disabledBy(c);
        if (m.kind == Kind::Submenu)
            collect(m.items, own, c, out);
        else if (m.kind == Kind::Action && !m.id.isEmpty())
            out.insert(m.id, own && (!c.isWired || c.isWired(m.id)));
    }
}

// Depth-first search that keeps path as the captions from the pad down to the item in hand. On
// success path is left complete; on failure it is as it was at the call, so the caller can go on
// with the next item.
bool findPath(const QList<MenuItem> &items, const QString &id, QStringList &path)
{
    for (const MenuItem &m : items) {
        path.append(plainCaption(m.caption));
        // For journal.sort.date the path grows from Záznam to "Zoradiť záznamy ..." and then
        // "Podľa dátumu", where the id matches and each level returns true at once.
        if (m.id == id || (m.kind == Kind::Submenu && findPath(m.items, id, path)))
            return true;
        // Takes back the caption appended above; otherwise items passed on the way would stay in
        // the result.
        path.removeLast();
    }
    return false;
}

} // namespace

// The condition must be tested before the call: calling an empty std::function throws
// std::bad_function_call.
bool MenuItem::disabledBy(const MenuContext &c) const { return disabledWhen && disabledWhen(c); }
bool MenuPad::disabledBy(const MenuContext &c) const { return disabledWhen && disabledWhen(c); }

// The state is held by pointer, so later changes of its flags are seen. journalEmpty and
// calendarYear are taken now and do not follow, so a context kept for later would mix new flags
// with old values; take a fresh one for each evaluation.
MenuContext menuContext(const Session &s, std::function<bool(const QString &)> isWired)
{
    MenuContext c;
    c.state = &s.state;
    c.journalEmpty = !s.year || s.year->omra().recordCount() == 0;
    c.calendarYear = s.today().year();
    c.isWired = std::move(isWired);
    return c;
}

// Built at the first call and unchanged afterwards, so pointers to its items stay valid while the
// program runs. The order also decides a shared key, since padsForKey() lists the pads in it.
const QList<MenuPad> &mainMenu()
{
    static const QList<MenuPad> menu = {
        pad(u"&System"_s, u"Alt+S"_s, q, systemPad()),
        pad(u"&Záznam"_s, u"Alt+Z"_s, q, journalPad()),
        pad(u"&Editácia"_s, u"Alt+E"_s, {}, editPad()),
        pad(u"Rok"_s, u"Alt+R"_s, q, yearPad(), u"Otvorí databázu príslušného roka"_s),
        pad(u"Prehľady"_s, u"Alt+P"_s, q, overviewPad()),
        pad(u"Tlač"_s, u"Alt+T"_s, qOrEmpty, printPad()),
        pad(u"Export"_s, u"Alt+E"_s, {}, {entry(u"Ročný výkaz o hospodárení farnosti - XLS"_s, u"export.statementXls"_s)}),
        pad(u"Pomôcky"_s, u"Alt+P"_s, {}, toolsPad()),
    };
    return menu;
}

QString plainCaption(const QString &caption)
{
    // Works on a copy because remove() changes the text in place. "Premie&stniť do schránky" gives
    // "Premiestniť do schránky"; every '&' goes, doubled ones too.
    QString out = caption;
    return out.remove(u'&');
}

QHash<QString, bool> enabledActions(const QList<MenuPad> &menu, const MenuContext &c)
{
    QHash<QString, bool> out;
    for (const MenuPad &p : menu)
        collect(p.items, !p.disabledBy(c), c, out);
    return out;
}

QStringList pathOf(const QList<MenuPad> &menu, const QString &id)
{
    for (const MenuPad &p : menu) {
        QStringList path{plainCaption(p.caption)};
        if (findPath(p.items, id, path))
            return path;
    }
    return {};
}

// The key is compared as text without regard to case, so "alt+p" matches but a spelling with
// spaces does not. "Alt+P" gives 4 and 7, Prehľady and Pomôcky. Conditions are not looked at here;
// while q is set the first of the two is disabled, which leaves Pomôcky for the key.
QList<int> padsForKey(const QList<MenuPad> &menu, const QString &key)
{
    QList<int> out;
    for (int i = 0; i < menu.size(); ++i)
        if (menu[i].shortcut.compare(key, Qt::CaseInsensitive) == 0)
            out.append(i);
    return out;
}

} // namespace omra::shell
