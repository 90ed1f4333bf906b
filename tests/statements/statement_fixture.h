// Plain inputs for the statement computations: journal lines booked to one column, code rows
// with their marks, and a year put together from them.
#pragma once

#include "statements/annual_statement.h"

#include <gtest/gtest.h>
#include <vector>

namespace omra::testing {

using namespace Qt::Literals::StringLiterals;
using statements::CodeRow;
using statements::JournalLine;
using statements::RegisterRow;

inline Money eur(int64_t units, int64_t cents = 0) { return Money::fromCents(units * 100 + (units < 0 ? -cents : cents)); }

// A line of `code` booking `amount` into the column its first two digits name, with the money
// side in cash (a receipt for columns 13 to 24, a payment for 25 to 43).
inline JournalLine line(const QString &code, Money amount, const QString &popis = {}, QDate datum = {})
{
    JournalLine l;
    l.stlp = code;
    l.popis = popis;
    l.datum = datum;
    const int column = code.left(2).toInt();
    if (column >= 13 && column <= 24) {
        l.p[size_t(column - 13)] = amount;
        l.pokl_p = amount;
    } else if (column >= 25 && column <= 43) {
        l.v[size_t(column - 25)] = amount;
        l.pokl_v = amount;
    }
    return l;
}

inline CodeRow code(const QString &kod, const QString &ord, const QString &nazov = {})
{
    CodeRow c;
    c.kod = kod;
    c.stl = kod.left(2);
    c.typ = kod.left(2).toInt() <= 24 ? u"P"_s : u"V"_s;
    c.nazov = nazov.isEmpty() ? u"Kód "_s + kod : nazov;
    c.ord = ord;
    return c;
}

inline CodeRow versionRecord(int version)
{
    CodeRow c;
    c.kod = u"    "_s;
    c.stl = u"00"_s;
    c.typ = u"-"_s;
    c.min = version;
    c.ord = u"  "_s;
    return c;
}

// A year in plain values; inputs() points into it.
struct PlainYear
{
    std::vector<JournalLine> journal;
    std::vector<CodeRow> codes{versionRecord(86)};
    std::vector<RegisterRow> registers;
    statements::StatementRecord record;
    settings::IdentificationRecord id;
    Money computedTax;

    statements::AnnualStatementInputs inputs() const
    {
        statements::AnnualStatementInputs in;
        in.journal = journal;
        in.codes = codes;
        in.registers = registers;
        in.record = record;
        in.identification = id;
        in.from = QDate(2025, 1, 1);
        in.to = QDate(2025, 12, 31);
        in.today = QDate(2026, 2, 10);
        in.computedTax = computedTax;
        return in;
    }
    statements::AnnualStatement compute() const { return statements::annualStatement(inputs()); }
};

} // namespace omra::testing
