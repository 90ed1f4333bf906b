/*
 * Converts between date text and QDate, with a null QDate standing for the empty date on both
 * sides; parseDate returns a value for blank text and nullopt only for text it rejects.
 */
#include "platform/core/dates.h"

#include <QStringList>

namespace omra {

QString dateToText(const QDate &d)
{
    if (!d.isValid())
        return QString();
    return QString::asprintf("%02d.%02d.%04d", d.day(), d.month(), d.year());
}

std::optional<QDate> parseDate(const QString &text)
{
    QString t = text.trimmed();
    QString compact = t;
    compact.remove(u'.').remove(u' ');
    if (compact.isEmpty())
        return QDate();
    const QStringList parts = t.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QString p = parts[i].trimmed();
        if (p.isEmpty() || p.size() > (i == 2 ? 4 : 2))
            return std::nullopt;
        v[i] = p.toInt(&ok);
        if (!ok || v[i] < 0)
            return std::nullopt;
    }
    int year = v[2];
    // The typed width decides, not the value: "26" becomes 2026, while "0026" stays the year 26.
    if (parts[2].trimmed().size() <= 2)
        year += 2000;
    const QDate d(year, v[1], v[0]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace omra
