// The texts made from the command table: "omra help", a command's help, the manual page and
// the bash completion. One source: what a command declares in its cmd_NAME.cpp, and the
// sections below that every command shares.
#include "app/commands.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

struct Item
{
    QString term, text;
};

// The options every command takes.
QList<Item> commonOptions()
{
    return {{u"--folder PRIEČINOK"_s, u"priečinok programu, na ktorom príkaz pracuje (nezapamätá sa); píše sa kdekoľvek v príkaze"_s},
            {u"--login-stdin"_s, u"meno a heslo prihlásenia zo štandardného vstupu (dva riadky), keď program chráni heslo; "
                                 "inak sa pýta na termináli"_s},
            {u"--help"_s, u"návod k príkazu: použitie, voľby a návratové kódy"_s}};
}

const QString kFolderRule =
    u"Príkaz pracuje na priečinku programu, ktorý určí prvé z tohto: voľba --folder PRIEČINOK; "
    "pracovný priečinok, ak je priečinkom programu (má adresár DBF alebo šablóny programu); "
    "priečinok zvolený pri prvom spustení programu s oknom (zapamätaný v ~/.config/Omra/omra.conf). "
    "Príkaz bez okna nový priečinok nezakladá: priečinok, ktorý neexistuje, je prázdny alebo v ňom "
    "nie sú údaje programu, odmietne so stavom 1. Nový priečinok založí len omra open --folder PRIEČINOK, "
    "ak PRIEČINOK neexistuje alebo je prázdny a priečinok, v ktorom má byť, existuje."_s;

QList<Item> dataPlaces()
{
    return {{u"DBF"_s, u"tabuľky údajov: denník omraRRRR.dbf, pokladne a účty ucpokRRRR.dbf, číselník nastRRRR.dbf, identifikačné údaje udaje.dbf"_s},
            {u"zaloha"_s, u"zálohy, každá v adresári zaloha/RRRRMMDD-N"_s},
            {u"tlac"_s, u"vlastné úpravy tlačových zostáv (majú prednosť pred štandardnými)"_s},
            {u"zostavy"_s, u"zostavy uložené do súboru"_s},
            {u"Exporty"_s, u"vyexportované súbory (ročný výkaz XLS)"_s},
            {u"diar.dbf"_s, u"poznámky diára"_s},
            {u"kontr.dbo"_s, u"záznam o prihláseniach"_s}};
}

QString optionTerm(const Option &o) { return o.value.isEmpty() ? u"--"_s + o.name : u"--%1 %2"_s.arg(o.name, o.value); }

QString wrap(const QString &text, int indent = 0, int width = 96);

void putItems(QString &s, const QList<Item> &items, int indent = 2)
{
    int width = 0;
    for (const Item &i : items)
        width = std::max(width, int(i.term.size()));
    width = std::min(width, 22);
    for (const Item &i : items) {
        s += QString(indent, u' ') + i.term;
        if (i.term.size() > width)
            s += u'\n' + QString(indent + width, u' ');
        else
            s += QString(width - i.term.size(), u' ');
        // The text wrapped under itself.
        const int at = indent + width + 2;
        s += u"  "_s + wrap(i.text, at, 100).mid(at);
    }
}

QList<Item> optionItems(const QList<Option> &options)
{
    QList<Item> items;
    for (const Option &o : options)
        items.append({optionTerm(o), o.help});
    return items;
}

QList<Item> exitItems()
{
    QList<Item> items;
    for (const auto &[code, text] : exitStatuses())
        items.append({QString::number(code), text});
    return items;
}

QString wrap(const QString &text, int indent, int width)
{
    QString out, line;
    for (const QString &paragraph : text.split(u'\n')) {
        line.clear();
        for (const QString &w : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && indent + line.size() + 1 + w.size() > width) {
                out += QString(indent, u' ') + line + u'\n';
                line.clear();
            }
            line += (line.isEmpty() ? QString() : u" "_s) + w;
        }
        out += QString(indent, u' ') + line + u'\n';
    }
    return out;
}

QString synopsis(const Command &c) { return u"omra "_s + c.name + (c.usage.isEmpty() ? QString() : u" "_s + c.usage); }

// Troff: backslashes and a line that starts with a control character are escaped; option
// dashes are minus signs, so that they can be searched and copied.
QString roff(QString text)
{
    text.replace(u'\\', u"\\e"_s);
    text.replace(QRegularExpression(u"(^|[\\s\\[(|])-"_s), u"\\1\\-"_s);
    text.replace(QRegularExpression(u"\\\\-(-)"_s), u"\\-\\-"_s);
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        text.prepend(u"\\&"_s);
    return text;
}

void roffItems(QString &s, const QList<Item> &items)
{
    for (const Item &i : items)
        s += u".TP\n.B "_s + roff(i.term) + u'\n' + roff(i.text) + u'\n';
}

} // namespace

std::vector<std::pair<int, QString>> exitStatuses()
{
    return {{kExitDone, u"hotovo"_s},
            {kExitFailed, u"zlyhalo; správa na chybovom výstupe povie prečo"_s},
            {kExitUsage, u"chybné použitie: neznámy príkaz alebo voľba, chýbajúca alebo chybná hodnota"_s},
            {kExitLocked, u"priečinok programu práve používa iná kópia programu"_s},
            {kExitLoginRefused, u"prihlásenie odmietnuté"_s}};
}

QString programVersion() { return u"omra "_s + QStringLiteral(OMRA_VERSION); }

QString programHelp(const CommandTable &commands)
{
    QString s = u"Použitie: omra [--folder PRIEČINOK]             program s oknom\n"
                "          omra PRÍKAZ [ARGUMENTY ...]            príkaz bez okna\n"
                "          omra help [PRÍKAZ]   omra PRÍKAZ --help   omra --version\n\nPríkazy:\n"_s;
    QList<Item> items;
    for (const auto &[n, c] : commands)
        items.append({n, c.summary});
    putItems(s, items);
    s += u"\nVoľby každého príkazu:\n"_s;
    putItems(s, commonOptions());
    s += u"\nPriečinok programu:\n"_s + wrap(kFolderRule, 2);
    s += u"\nKde sú údaje (v priečinku programu):\n"_s;
    putItems(s, dataPlaces());
    s += u"\nNávratové kódy:\n"_s;
    putItems(s, exitItems());
    s += u"\nChyby a otázky idú na chybový výstup, výsledky na štandardný výstup.\n"_s;
    return s;
}

QString commandHelp(const Command &c, const QString &first)
{
    QList<Option> options = c.options;
    std::optional<QList<Option>> more = first.isEmpty() || !c.optionsFor ? std::nullopt : c.optionsFor(first);
    if (more)
        options += *more;
    QString s = u"Použitie: "_s + synopsis(c) + u"\n\n"_s + wrap(c.summary);
    if (!c.details.isEmpty())
        s += u'\n' + wrap(c.details);
    s += u"\nVoľby:\n"_s;
    QList<Item> shared = commonOptions();
    shared.removeIf([&c](const Item &i) {
        return std::any_of(c.options.begin(), c.options.end(), [&i](const Option &o) { return i.term == optionTerm(o); });
    });
    putItems(s, optionItems(options) + shared);
    if (c.moreHelp && !more)
        s += u'\n' + c.moreHelp();
    s += u"\nNávratové kódy:\n"_s;
    putItems(s, exitItems());
    return s;
}

QString manualPage(const CommandTable &commands)
{
    const QString version = QStringLiteral(OMRA_VERSION);
    QString s = u".\\\" Generated by omra help --man from the program's command table.\n"_s;
    s += u".TH OMRA 1 \"%1\" \"omra %1\" \"Príkazy používateľa\"\n"_s.arg(version);
    // "MENO": the Slovak name of the section that whatis and apropos read.
    s += u".SH MENO\nomra \\- peňažný denník a účtovníctvo farnosti\n"_s;
    s += u".SH POUŽITIE\n.B omra\n[\\fB\\-\\-folder\\fR \\fIPRIEČINOK\\fR]\n.br\n.B omra\n\\fIPRÍKAZ\\fR [\\fIARGUMENTY\\fR ...]\n"
         ".br\n.B omra help\n[\\fIPRÍKAZ\\fR]\n.br\n.B omra \\-\\-version\n"_s;
    s += u".SH OPIS\nBez príkazu sa spustí program s oknom. S príkazom pracuje bez okna: vypíše správy, "
         "ktoré by ukázalo okno, na otázky odpovie predvoleným tlačidlom a skončí návratovým kódom. "
         "Chyby a otázky idú na chybový výstup, výsledky na štandardný výstup.\n"_s;
    s += u".SH PRÍKAZY\n"_s;
    for (const auto &[n, c] : commands) {
        s += u".SS \""_s + roff(synopsis(c)) + u"\"\n"_s + roff(c.summary) + u'\n';
        if (!c.details.isEmpty())
            for (const QString &p : c.details.split(u'\n'))
                s += u".PP\n"_s + roff(p) + u'\n';
        if (!c.options.isEmpty())
            roffItems(s, optionItems(c.options));
        if (c.moreHelp) {
            const QStringList lines = c.moreHelp().split(u'\n', Qt::SkipEmptyParts);
            s += u".PP\n.nf\n"_s;
            for (const QString &l : lines)
                s += roff(l) + u'\n';
            s += u".fi\n"_s;
        }
    }
    s += u".SH VOĽBY\n"_s;
    roffItems(s, commonOptions());
    s += u".SH PRIEČINOK PROGRAMU\n"_s + roff(kFolderRule) + u'\n';
    s += u".SH SÚBORY\nV priečinku programu:\n"_s;
    roffItems(s, dataPlaces());
    s += u".SH NÁVRATOVÉ KÓDY\n"_s;
    roffItems(s, exitItems());
    return s;
}

QString bashCompletion(const CommandTable &commands)
{
    auto words = [](const QList<Option> &options) {
        QStringList w;
        for (const Option &o : options)
            w << u"--"_s + o.name;
        return w.join(u' ');
    };
    QStringList names, valued;
    auto addValued = [&valued](const QList<Option> &options) {
        for (const Option &o : options)
            if (!o.value.isEmpty() && !valued.contains(u"--"_s + o.name))
                valued << u"--"_s + o.name;
    };
    for (const auto &[n, c] : commands) {
        names << n;
        addValued(c.options);
        if (c.firstWords && c.optionsFor)
            for (const QString &w : c.firstWords())
                if (const auto more = c.optionsFor(w))
                    addValued(*more);
    }
    QString s = u"# bash completion for omra, generated by omra help --bash-completion\n"
                "_omra()\n{\n"
                "    local cur prev cmd first i\n"
                "    cur=${COMP_WORDS[COMP_CWORD]}\n"
                "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                "    if [[ $prev == --folder ]]; then\n"
                "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
                "        return\n"
                "    fi\n"
                "    cmd= first=\n"
                "    valued=\"%2\"\n"
                "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
                "        case ${COMP_WORDS[i]} in\n"
                "            --folder) ((i++)) ;;\n"
                "            -*) if [[ \" $valued \" == *\" ${COMP_WORDS[i]} \"* ]]; then ((i++)); fi ;;\n"
                "            *) if [[ -z $cmd ]]; then cmd=${COMP_WORDS[i]}; elif [[ -z $first ]]; then first=${COMP_WORDS[i]}; fi ;;\n"
                "        esac\n"
                "    done\n"
                "    if [[ -z $cmd ]]; then\n"
                "        COMPREPLY=($(compgen -W \"%1 help --folder --login-stdin --help --version\" -- \"$cur\"))\n"
                "        return\n"
                "    fi\n"
                "    local opts= args=\n"
                "    case $cmd in\n"_s.arg(names.join(u' '), valued.join(u' '));
    for (const auto &[n, c] : commands) {
        s += u"        %1)\n            opts=\"%2 --folder --login-stdin --help\"\n"_s.arg(n, words(c.options));
        if (c.firstWords) {
            s += u"            args=\"%1\"\n"_s.arg(c.firstWords().join(u' '));
            if (c.optionsFor) {
                s += u"            case $first in\n"_s;
                for (const QString &w : c.firstWords())
                    if (const auto more = c.optionsFor(w); more && !more->isEmpty())
                        s += u"                %1) opts=\"$opts %2\" ;;\n"_s.arg(w, words(*more));
                s += u"            esac\n"_s;
            }
        }
        s += u"            ;;\n"_s;
    }
    s += u"        help) args=\"%1\" ;;\n"
         "    esac\n"
         "    if [[ $cur == -* ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
         "    elif [[ -n $args && -z $first ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$args\" -- \"$cur\"))\n"
         "    else\n"
         "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "    fi\n"
         "}\n"
         "complete -o filenames -F _omra omra\n"_s.arg(names.join(u' '));
    return s;
}

} // namespace omra::app
