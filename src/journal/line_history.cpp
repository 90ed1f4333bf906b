#include "journal/line_history.h"

#include "session/session.h"
#include "store/change_history.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::journal {

QStringList changeHeaders()
{
    return {u"Č."_s, u"Dátum"_s, u"Čas"_s, u"Kto"_s, u"Zmena"_s, u"Riadok"_s, u"Záznam"_s, u"Pred zmenou"_s, u"Po zmene"_s};
}

QList<QStringList> changeRows(const Session &s, const QDate &from, const QDate &to, std::optional<qint64> line)
{
    QList<QStringList> rows;
    if (!s.year)
        return rows;
    const QList<store::StoredChange> all = store::ChangeHistory(s.folder, s.year->year(), {}).entries(from, to, line);
    for (const store::StoredChange &c : all) {
        if (c.state != u'A')
            continue;   // a change that never reached the tables
        rows.append({QString::number(c.number), c.author.date.toString(u"dd.MM.yyyy"_s), c.author.time, c.author.who,
                     c.entry.action, c.entry.line > 0 ? QString::number(c.entry.line) : QString(),
                     QString::number(c.entry.record), c.entry.before, c.entry.after});
    }
    return rows;
}

std::pair<QDate, QDate> changesPeriod(const Session &s)
{
    const int year = s.year ? s.year->year() : s.today().year();
    QDate from(year, 1, 1), to = std::min(QDate(year, 12, 31), std::max(QDate(year, 1, 1), s.today()));
    if (!s.year)
        return {from, to};
    for (const store::StoredChange &c : store::ChangeHistory(s.folder, year, {}).entries()) {
        if (c.state != u'A' || !c.author.date.isValid())
            continue;
        from = std::min(from, c.author.date);
        to = std::max(to, c.author.date);
    }
    return {from, to};
}

void showLineHistory(Session &s)
{
    if (!s.year || s.year->current() < 0 || s.year->omra().recordCount() == 0)
        return;
    const dbf::Table &j = s.year->omra();
    const qint64 line = j.hasField(u"por_c"_s) ? j.integer(s.year->current(), u"por_c"_s) : 0;
    ui::PickList list;
    list.title = u"História riadku č. %1"_s.arg(line);
    list.headers = changeHeaders();
    list.rows = changeRows(s, {}, {}, line);
    if (list.rows.isEmpty()) {
        s.ui->info(u"História riadku"_s, u"Riadok č. %1 nemá zaznamenanú žiadnu zmenu."_s.arg(line));
        return;
    }
    list.current = int(list.rows.size()) - 1;
    list.cancelText = u"Zavrieť"_s;
    list.hint = u"Zmeny riadku s týmto poradovým číslom: kedy, kto, čo a údaje pred zmenou a po nej"_s;
    s.ui->pick(list);
}

bool showChanges(Session &s)
{
    if (!s.year)
        return false;
    const auto [from, to] = changesPeriod(s);
    return showChanges(s, from, to);
}

bool showChanges(Session &s, const QDate &from, const QDate &to)
{
    if (!s.year)
        return false;
    const int year = s.year->year();
    ui::PickList list;
    list.title = u"Zmeny v denníku %1 (%2 – %3)"_s.arg(year).arg(from.toString(u"dd.MM.yyyy"_s), to.toString(u"dd.MM.yyyy"_s));
    list.headers = changeHeaders();
    list.rows = changeRows(s, from, to, std::nullopt);
    if (list.rows.isEmpty()) {
        s.ui->info(u"Zmeny v denníku"_s, u"Od %1 do %2 nie je zaznamenaná žiadna zmena."_s.arg(from.toString(u"dd.MM.yyyy"_s),
                                                                                            to.toString(u"dd.MM.yyyy"_s)));
        return false;
    }
    list.current = int(list.rows.size()) - 1;
    list.okText = u"Tlačiť"_s;
    list.cancelText = u"Zavrieť"_s;
    list.hint = u"Zmeny riadkov denníka, pokladní, účtov a kódov; Tlačiť vytlačí zoznam"_s;
    return s.ui->pick(list).has_value();
}

} // namespace omra::journal
