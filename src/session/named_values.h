// The named results of a statement computation ("dp500", "pvp16a", "t3", ...): an ordered set of
// name -> value, where a value is an amount, an exact decimal, a whole number, a logical, a date
// or a text. Layouts receive them as their named values; "omra values" prints them.
#pragma once

#include "platform/core/decimal.h"
#include "platform/core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <map>
#include <variant>

namespace omra {

class NamedValues
{
public:
    using Value = std::variant<Money, Decimal, qint64, bool, QDate, QString>;

    void setMoney(const QString &name, Money v) { m_values[name] = v; }
    void setDecimal(const QString &name, Decimal v) { m_values[name] = v; }
    void setInteger(const QString &name, qint64 v) { m_values[name] = v; }
    void setLogical(const QString &name, bool v) { m_values[name] = v; }
    void setDate(const QString &name, const QDate &v) { m_values[name] = v; }
    void setText(const QString &name, const QString &v) { m_values[name] = v; }
    void set(const QString &name, const Value &v) { m_values[name] = v; }
    // A QVariant as layouts hold them: Money, texts, dates, logicals and whole numbers keep their
    // kind; any other number becomes an exact decimal of its shortest form.
    void setVariant(const QString &name, const QVariant &v);
    // Every value of `other`, replacing those of the same name.
    void merge(const NamedValues &other);

    bool contains(const QString &name) const { return m_values.count(name) != 0; }
    const Value *find(const QString &name) const;
    bool isEmpty() const { return m_values.empty(); }
    size_t size() const { return m_values.size(); }
    const std::map<QString, Value> &all() const { return m_values; }

    // Typed reads; a missing value, or one of another kind, reads as zero, false, null or empty.
    // money() takes an exact decimal rounded half away from zero to cents; decimal() takes an
    // amount exactly.
    Money money(const QString &name) const;
    Decimal decimal(const QString &name) const;
    qint64 integer(const QString &name) const;
    bool logical(const QString &name) const;
    QDate date(const QString &name) const;
    QString text(const QString &name) const;

    // How "omra values" writes one value: amounts "1234.50" (a decimal point, exactly two places,
    // no separators), exact decimals at least two places and as many more as they have, whole
    // numbers plain, logicals "true"/"false", dates "dd.mm.yyyy" (empty when blank), texts with
    // their trailing blanks removed.
    static QString format(const Value &v);
    // One "name=value" line per value, sorted by name.
    QStringList lines() const;

    // For a layout: amounts as Money, exact decimals as numbers, the rest as they are.
    QVariantMap toVariantMap() const;

private:
    std::map<QString, Value> m_values;
};

} // namespace omra
