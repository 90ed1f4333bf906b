#include "statements/annual_statement_year.h"

#include "session/program_state.h"
#include "session/session.h"
#include "store/open_year.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

void readYearData(const YearTables &t, YearData &data)
{
    data.year = t.year;
    data.journal = readJournalSummary(*t.omra);
    data.codes = readCodes(*t.nast);
    data.registers = readRegisters(*t.ucpok);
    AnnualStatementInputs &in = data.inputs;
    in.summary = &data.journal;
    in.codes = data.codes;
    in.registers = data.registers;
    in.record = readStatementRecord(*t.vykaz, t.year).value_or(StatementRecord{});
    in.record.rok = t.year;
    in.identification = settings::readIdentification(*t.udaje);
}

void readYearData(const store::OpenYear &year, YearData &data)
{
    readYearData(YearTables{year.year(), &year.omra(), &year.nast(), &year.ucpok(), &year.vykaz(), &year.udaje()}, data);
}

// Gives 0 when the first four characters are not a number.
int versionYear() { return QString::fromUtf16(kProgramVersion).left(4).toInt(); }

// Sums only the income and expense columns; the other fields, such as the opening cash, stay as
// constructed.
totals::Totals columnTotals(std::span<const JournalLine> journal)
{
    totals::Totals t;
    for (const JournalLine &l : journal) {
        for (size_t i = 0; i < t.p.size(); ++i)
            t.p[i] += l.p[i];
        for (size_t i = 0; i < t.v.size(); ++i)
            t.v[i] += l.v[i];
    }
    return t;
}

totals::Totals columnTotals(const JournalSummary &journal)
{
    totals::Totals t;
    t.p = journal.p;
    t.v = journal.v;
    return t;
}

Money computedTaxOf(const YearData &data)
{
    return statementTax(data.year, versionYear(), columnTotals(data.journal)).tax;
}

NamedValues annualNamedValues(const AnnualStatement &s, const StatementTax &tax)
{
    NamedValues v = tax.values;
    forEachAnnualValue(s, [&](const QString &name, const QVariant &value) { v.setVariant(name, value); });
    return v;
}

AnnualStatement annualStatementOf(YearData &data, const QDate &from, const QDate &to, const QDate &today)
{
    // Must come before annualStatement(), which reads computedTax.
    data.tax = statementTax(data.year, versionYear(), columnTotals(data.journal));
    data.inputs.computedTax = data.tax.tax;
    data.inputs.from = from;
    data.inputs.to = to;
    data.inputs.today = today;
    return annualStatement(data.inputs);
}

AnnualStatement runAnnualStatement(Session &session, YearData &data, const QDate &from, const QDate &to)
{
    readYearData(*session.year, data);
    AnnualStatement s = annualStatementOf(data, from, to, session.today());
    session.state.pokl_poc = s.pokl_poc;
    session.state.ucet_poc = s.ucet_poc;
    session.year->goLast();
    return s;
}

AnnualStatement runAnnualStatement(Session &session, const QDate &from, const QDate &to, StatementTax *tax)
{
    YearData data;
    AnnualStatement s = runAnnualStatement(session, data, from, to);
    if (tax)
        *tax = data.tax;
    return s;
}

} // namespace omra::statements
