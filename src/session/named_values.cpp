#include "session/named_values.h"

#include "platform/core/dates.h"

using namespace Qt::Literals::StringLiterals;

namespace omra {

namespace {

QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

} // namespace

void NamedValues::setVariant(const QString &name, const QVariant &v)
{
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<Money>())
        setMoney(name, v.value<Money>());
    else if (t == QMetaType::fromType<Decimal>())
        setDecimal(name, v.value<Decimal>());
    else if (t == QMetaType::fromType<bool>())
        setLogical(name, v.toBool());
    else if (t == QMetaType::fromType<QDate>())
        setDate(name, v.toDate());
    else if (t == QMetaType::fromType<int>() || t == QMetaType::fromType<qlonglong>()
             || t == QMetaType::fromType<uint>() || t == QMetaType::fromType<qulonglong>())
        setInteger(name, v.toLongLong());
    else if (t == QMetaType::fromType<double>() || t == QMetaType::fromType<float>()) {
        // The number written out with as many places as fit (nine for ordinary amounts, fewer for
        // ten digits and more before the point), taken exactly from that text.
        for (int places = Decimal::kMaxScale; places >= 0; --places) {
            QString digits = QString::number(v.toDouble(), 'f', places);
            digits.remove(u'.');
            bool ok = false;
            const qint64 units = digits.toLongLong(&ok);
            if (ok) {
                setDecimal(name, Decimal::fromUnits(units, places).normalized());
                return;
            }
        }
        setText(name, QString());   // not a finite number of any size an amount can have
    } else if (!v.isValid() || v.isNull())
        setText(name, QString());
    else
        setText(name, v.toString());
}

void NamedValues::merge(const NamedValues &other)
{
    for (const auto &[k, v] : other.m_values)
        m_values[k] = v;
}

const NamedValues::Value *NamedValues::find(const QString &name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

Money NamedValues::money(const QString &name) const
{
    if (const Value *v = find(name)) {
        if (auto m = std::get_if<Money>(v)) return *m;
        if (auto d = std::get_if<Decimal>(v)) return d->roundedToCents();
        if (auto i = std::get_if<qint64>(v)) return Money::fromUnits(*i);
    }
    return {};
}

Decimal NamedValues::decimal(const QString &name) const
{
    if (const Value *v = find(name)) {
        if (auto m = std::get_if<Money>(v)) return Decimal::fromMoney(*m);
        if (auto d = std::get_if<Decimal>(v)) return *d;
        if (auto i = std::get_if<qint64>(v)) return Decimal::fromInt(*i);
    }
    return {};
}

qint64 NamedValues::integer(const QString &name) const
{
    if (const Value *v = find(name)) {
        if (auto i = std::get_if<qint64>(v)) return *i;
        if (auto m = std::get_if<Money>(v)) return m->cents() / 100;
        if (auto d = std::get_if<Decimal>(v)) return d->truncatedToInt();
    }
    return 0;
}

bool NamedValues::logical(const QString &name) const
{
    const Value *v = find(name);
    auto b = v ? std::get_if<bool>(v) : nullptr;
    return b && *b;
}

QDate NamedValues::date(const QString &name) const
{
    const Value *v = find(name);
    auto d = v ? std::get_if<QDate>(v) : nullptr;
    return d ? *d : QDate();
}

QString NamedValues::text(const QString &name) const
{
    const Value *v = find(name);
    auto s = v ? std::get_if<QString>(v) : nullptr;
    return s ? *s : QString();
}

QString NamedValues::format(const Value &value)
{
    return std::visit([](const auto &v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Money>) return v.toFieldString(2);
        else if constexpr (std::is_same_v<T, Decimal>) return v.toPointString(2);
        else if constexpr (std::is_same_v<T, qint64>) return QString::number(v);
        else if constexpr (std::is_same_v<T, bool>) return v ? u"true"_s : u"false"_s;
        else if constexpr (std::is_same_v<T, QDate>) return dateToText(v);
        else return rightTrimmed(v);
    }, value);
}

QStringList NamedValues::lines() const
{
    QStringList out;
    out.reserve(qsizetype(m_values.size()));
    for (const auto &[k, v] : m_values)
        out << k + u'=' + format(v);
    return out;
}

QVariantMap NamedValues::toVariantMap() const
{
    QVariantMap map;
    for (const auto &[k, value] : m_values) {
        map.insert(k, std::visit([](const auto &v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Money>) return QVariant::fromValue(v);
            else if constexpr (std::is_same_v<T, Decimal>) return v.toDouble();
            else if constexpr (std::is_same_v<T, qint64>) return QVariant::fromValue(qlonglong(v));
            else return QVariant::fromValue(v);
        }, value));
    }
    return map;
}

} // namespace omra
