#include "statements/annual_statement_year.h"

#include "session/session.h"
#include "store/open_year.h"

namespace omra::statements {

void readYearData(const store::OpenYear &year, YearData &data)
{
    data.journal = readJournal(year.omra());
    data.codes = readCodes(year.nast());
    data.registers = readRegisters(year.ucpok());
    AnnualStatementInputs &in = data.inputs;
    in.journal = data.journal;
    in.codes = data.codes;
    in.registers = data.registers;
    in.record = readStatementRecord(year.vykaz(), year.year()).value_or(StatementRecord{});
    in.identification = settings::readIdentification(year.udaje());
}

Money computedTaxOf(Session &session)
{
    // Temporary: the tax-return computation is not in the program yet; until it is, the
    // computed tax is zero.
    return Money();
}

AnnualStatement runAnnualStatement(Session &session, const QDate &from, const QDate &to)
{
    YearData data;
    data.inputs.computedTax = computedTaxOf(session);
    readYearData(*session.year, data);
    data.inputs.from = from;
    data.inputs.to = to;
    data.inputs.today = session.today();
    AnnualStatement s = annualStatement(data.inputs);
    session.state.pokl_poc = s.pokl_poc;
    session.state.ucet_poc = s.ucet_poc;
    session.year->goLast();
    return s;
}

} // namespace omra::statements
