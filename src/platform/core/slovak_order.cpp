#include "platform/core/slovak_order.h"

#include <QCollator>
#include <algorithm>

namespace omra {

namespace {
const QCollator &collator()
{
    thread_local const QCollator c = [] {
        QCollator x(QLocale(QLocale::Slovak, QLocale::Slovakia));
        x.setCaseSensitivity(Qt::CaseSensitive);
        return x;
    }();
    return c;
}
} // namespace

bool slovakLess(const QString &a, const QString &b)
{
    const int c = collator().compare(a, b);
    // Texts the collation holds equal keep a fixed order.
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void sortSlovak(QStringList &texts) { std::sort(texts.begin(), texts.end(), slovakLess); }

} // namespace omra
