// The columns of the annual statement's spreadsheet for the diocesan office: 161 of them in a
// fixed order, each with its name, its kind and where its value comes from.
#pragma once

#include <QString>
#include <vector>

namespace omra::statements {

struct ExportColumn
{
    enum class Kind {
        Text,         // a text value of the statement, cut to `width`
        Number,       // an amount of the statement, two decimals
        Date,         // a date of the statement written day.month.year, blanks and points when empty
        Zero,         // always 0
        Identity,     // a field of the identification record, cut to `width`
        RightAligned, // a field of the identification record right-aligned in `width` characters
        Period,       // the period of the statement
        Today,        // the day of the export
        Stamp,        // the program and the data version
    };
    QString name;     // in the file in capital letters
    Kind kind;
    int width;        // of a text column, 0 for numbers
    QString source;   // the statement value or the identification field it shows
};

// Every column in its order, from A to FE.
const std::vector<ExportColumn> &annualExportColumns();

} // namespace omra::statements
