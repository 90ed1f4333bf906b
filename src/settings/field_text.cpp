#include "settings/field_text.h"

#include "platform/dbf/table.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::settings {

bool isLogicalField(const dbf::Table &t, int fi) { return t.field(fi).type == dbf::FieldType::Logical; }

bool isNumberField(const dbf::Table &t, int fi)
{
    const auto type = t.field(fi).type;
    return type == dbf::FieldType::Numeric || type == dbf::FieldType::Float || type == dbf::FieldType::Integer;
}

// An amount is also a number, so code that tries both must test for the amount first.
bool isAmountField(const dbf::Table &t, int fi) { return isNumberField(t, fi) && t.field(fi).decimals > 0; }

QString fieldText(const dbf::Table &t, int rec, int fi)
{
    if (isLogicalField(t, fi))
        return t.logical(rec, fi) ? u"A"_s : u"N"_s;
    if (isAmountField(t, fi))
        return t.money(rec, fi).toString();
    // A blank number shows as empty, while a stored 0 shows as "0".
    if (isNumberField(t, fi))
        return t.isBlank(rec, t.field(fi).name) ? QString() : QString::number(t.integer(rec, fi));
    return t.text(rec, fi);
}

QString fieldEditText(const dbf::Table &t, int rec, int fi)
{
    if (isAmountField(t, fi)) {
        const Money m = t.money(rec, fi);
        return m.isZero() ? QString() : m.toPlainString();
    }
    return fieldText(t, rec, fi);
}

std::optional<QString> setFieldText(dbf::Table &t, int rec, int fi, const QString &text)
{
    const dbf::FieldDef &f = t.field(fi);
    const QString typed = text.trimmed();
    // A value typed over with the same one leaves the record as it was: no edit to save.
    const bool hadPending = t.hasPending(rec);
    const QByteArray before = t.raw(rec, fi);
    try {
        if (isLogicalField(t, fi)) {
            const QString v = typed.toUpper();
            if (!v.isEmpty() && !QStringList{u"A"_s, u"N"_s, u"T"_s, u"F"_s, u"Y"_s, u"1"_s, u"0"_s}.contains(v))
                return u"Nesprávna hodnota: %1 (A - áno, N - nie)"_s.arg(typed);
            t.setLogical(rec, f.name, v == u"A"_s || v == u"T"_s || v == u"Y"_s || v == u"1"_s);
        } else if (isAmountField(t, fi)) {
            const auto m = Money::parse(typed);
            if (!m)
                return u"Nesprávna suma: %1"_s.arg(typed);
            t.setMoney(rec, fi, *m);
        } else if (isNumberField(t, fi)) {
            bool ok = true;
            const qlonglong n = typed.isEmpty() ? 0 : typed.toLongLong(&ok);
            if (!ok)
                return u"Nesprávne číslo: %1"_s.arg(typed);
            t.setInteger(rec, f.name, n);
        } else {
            const QString control = dbf::controlCharacterIn(text, f.type == dbf::FieldType::Memo);
            if (!control.isEmpty())
                return u"text poľa %1 obsahuje znak, ktorý sa nedá uložiť (%2)"_s.arg(f.name, control);
            t.setText(rec, fi, text);
        }
    } catch (const dbf::Error &e) {
        return e.message();
    }
    if (!hadPending && t.hasPending(rec) && t.raw(rec, fi) == before)
        t.revert(rec);
    return std::nullopt;
}

} // namespace omra::settings
