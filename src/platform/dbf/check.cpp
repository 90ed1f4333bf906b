#include "platform/dbf/check.h"
#include "platform/dbf/table.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::dbf {

namespace {

bool blank(const QByteArray &b)
{
    for (char c : b)
        if (c != ' ' && c != '\0')
            return false;
    return true;
}

bool numberReads(const QByteArray &raw)
{
    const QByteArray t = raw.trimmed();
    int i = 0, digits = 0, dots = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            ++digits;
        else if (t[i] == '.' || t[i] == ',')
            ++dots;
        else if (t[i] != ' ')
            return false;
    }
    return digits > 0 && dots <= 1;
}

// Why a stored value does not read, or empty when it does.
QString badValue(const Table &t, int rec, int fi)
{
    const FieldDef &f = t.field(fi);
    const QByteArray raw = t.raw(rec, fi);
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        if (blank(raw) || numberReads(raw))
            return QString();
        return raw.contains('*') ? u"pretečenie (hviezdičky)"_s : u"nie je číslo"_s;
    case FieldType::Date:
        if (blank(raw) || t.date(rec, fi).isValid())
            return QString();
        return u"neplatný dátum"_s;
    case FieldType::Logical:
        return QByteArray("TtYyFfNn? ").contains(raw.isEmpty() ? ' ' : raw[0]) || raw[0] == '\0' ? QString() : u"neznáma logická hodnota"_s;
    default:
        return QString();
    }
}

} // namespace

QStringList checkValues(const Table &t)
{
    QStringList out;
    for (int fi = 0; fi < t.fieldCount(); ++fi) {
        if (t.field(fi).isSystem())
            continue;
        int count = 0, first = -1;
        QString why;
        for (int r = 0; r < t.recordCount(); ++r) {
            if (t.isNull(r, fi))
                continue;
            const QString b = badValue(t, r, fi);
            if (b.isEmpty())
                continue;
            if (count++ == 0) {
                first = r;
                why = b;
            }
        }
        if (count)
            out << u"pole %1: %2 hodnôt sa nedá prečítať (prvá v zázname č. %3: %4 „%5“)"_s.arg(t.field(fi).name)
                       .arg(count).arg(first + 1).arg(why, QString::fromLatin1(t.raw(first, fi)));
    }
    return out;
}

CheckResult checkTableFile(const QString &path)
{
    CheckResult res;
    try {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        res.problems = t->problems();
        res.notes = t->notes();
        res.problems += checkValues(*t);
        res.records = t->recordCount();
    } catch (const Error &e) {
        res.problems << e.message();
    }
    return res;
}

} // namespace omra::dbf
