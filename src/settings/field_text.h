// A table field as the setup screens show and take it: text as typed, amounts in Slovak form,
// whole numbers as digits, logicals as ticked or not.
#pragma once

#include <QString>
#include <optional>

namespace omra::dbf {
class Table;
}

namespace omra::settings {

// What a cell or an entry field shows for field `fi` of record `rec`.
QString fieldText(const dbf::Table &t, int rec, int fi);
// The same for editing: amounts without thousands separators, zero as empty.
QString fieldEditText(const dbf::Table &t, int rec, int fi);
bool isLogicalField(const dbf::Table &t, int fi);
bool isAmountField(const dbf::Table &t, int fi);
bool isNumberField(const dbf::Table &t, int fi);

// Puts typed `text` into the pending edit of the record. A value the field cannot take changes
// nothing and gives the message to show; otherwise no value.
std::optional<QString> setFieldText(dbf::Table &t, int rec, int fi, const QString &text);

} // namespace omra::settings
