// "omra dump FILE [--deleted]": a table's structure and its records as CSV in UTF-8.
#include "app/commands.h"
#include "platform/dbf/table.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using omra::dbf::FieldDef;
using omra::dbf::Table;

namespace {

QString csv(const QString &v)
{
    if (!v.contains(u',') && !v.contains(u'"') && !v.contains(u'\n') && !v.contains(u'\r')
        && !v.startsWith(u' ') && !v.endsWith(u' '))
        return v;
    QString q = v;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

int dump(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString file;
    bool withDeleted = false;
    for (const QString &a : args) {
        if (a == u"--deleted"_s)
            withDeleted = true;
        else if (file.isEmpty() && !a.startsWith(u"--"_s))
            file = a;
        else {
            err << u"Neznámy argument: "_s << a << u"\nPoužitie: omra dump SÚBOR [--deleted]\n"_s;
            return 2;
        }
    }
    if (file.isEmpty()) {
        err << u"Použitie: omra dump SÚBOR [--deleted]\n"_s;
        return 2;
    }
    std::unique_ptr<Table> t;
    try {
        t = Table::open(file, Table::Mode::ReadOnly);
    } catch (const omra::dbf::Error &e) {
        err << e.message() << u'\n';
        return 1;
    }
    const QString name = QFileInfo(t->path()).fileName();
    out << u"pole,typ,šírka,desatinné\n"_s;
    QList<int> shown;
    for (int i = 0; i < t->fieldCount(); ++i) {
        const FieldDef &f = t->field(i);
        if (f.isSystem())
            continue;
        shown << i;
        out << csv(f.name) << u',' << QChar::fromLatin1(char(f.type)) << u',' << f.length << u',' << f.decimals << u'\n';
    }
    out << u'\n';
    QStringList head;
    if (withDeleted)
        head << u"zmazaný"_s;
    for (int i : shown)
        head << csv(t->field(i).name);
    out << head.join(u',') << u'\n';
    for (int r = 0; r < t->recordCount(); ++r) {
        const bool deleted = t->isDeleted(r);
        if (deleted && !withDeleted)
            continue;
        QStringList row;
        if (withDeleted)
            row << (deleted ? u"*"_s : QString());
        for (int i : shown)
            row << csv(t->text(r, i));
        out << row.join(u',') << u'\n';
    }
    out.flush();
    for (const QString &n : t->notes())
        err << u"Tabuľka "_s << name << u": "_s << n << u'\n';
    if (!t->problems().isEmpty()) {
        err << u"Tabuľka "_s << name << u" je poškodená, vypísané je len to, čo sa dá prečítať: "_s
            << t->problems().join(u"; "_s) << u'\n';
        return 1;
    }
    return 0;
}

} // namespace

namespace omra::app {

Command dumpCommand()
{
    return {u"dump"_s, u"dump SÚBOR [--deleted]"_s,
            u"vypíše štruktúru tabuľky a jej záznamy ako CSV (zmazané len s --deleted)"_s, dump};
}

} // namespace omra::app
