// "omra import" run by the real binary on MT940 files: the dry run says what the import does,
// each statement's balance is compared at its day, and a second import recognises every entry,
// the fee without a bank reference too.
#include "support/omra_process.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::testing;

TEST(ImportCommand, Mt940StatementsGoInOnceEachBalanceChecked)
{
    ProgramFixture f(2026);
    const QString dir = QStringLiteral(OMRA_SOURCE_DIR "/tests/bank/statements/");
    const QString days = dir + u"mt940_envelope_subfields_two_days.sta"_s;
    const QString february = dir + u"mt940_keywords_cp1250_reversal.sta"_s;
    struct Step { QStringList args; int code; QStringList shown; } steps[] = {
        {{u"setup"_s, u"registers"_s, u"--year"_s, u"2026"_s, u"--add"_s, u"naz=B1"_s, u"nazov=Banka"_s,
          u"cislouctu=SK31 1200 0000 1987 4263 7541"_s, u"mena=EUR"_s, u"poc_zost=1000"_s, u"cd=1"_s},
         0, {}},
        {{u"import"_s, days, u"--year"_s, u"2026"_s, u"--dry-run"_s}, 0,
         {u"Pridalo by sa riadkov: 3"_s, u"Výpis VYPIS0105/00001/001 k 05.01.2026: zostatok 1\u00A0119,30 súhlasí"_s,
          u"Výpis VYPIS0106/00002/001 k 06.01.2026: zostatok 1\u00A0074,30 súhlasí"_s}},
        {{u"import"_s, days, u"--year"_s, u"2026"_s}, 0, {u"B1-2  05.01.2026  -1,20"_s, u"Pridané riadky: 3"_s}},
        {{u"import"_s, days, u"--year"_s, u"2026"_s}, 0,
         {u"už importované (referencia 00001/001 20260105#2)"_s, u"Pridané riadky: 0"_s}},
        // February's statement starts from another balance than the book's: the difference is named.
        {{u"import"_s, february, u"--year"_s, u"2026"_s}, 0,
         {u"Pridané riadky: 3"_s, u"zostatok výpisu 732,00, v knihe 1\u00A0306,30, rozdiel -574,30"_s}},
    };
    // Amounts print with a no-break space between thousands.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.args.join(u' ').toStdString());
        const OmraRun r = runOmraIn(f.root(), s.args);
        EXPECT_EQ(r.code, s.code) << r.err.toStdString();
        for (const QString &text : s.shown)
            EXPECT_TRUE(r.out.contains(text)) << text.toStdString() << "\n" << r.out.toStdString();
    }
}
