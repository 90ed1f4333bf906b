// The program on a disk that loses power (simulated_disk.h): every batch command of the program,
// plus the journal's own writes that have no batch command. OMRA_CUT_ROOT, OMRA_CUT_AT,
// OMRA_CUT_SEED and OMRA_CUT_IMAGE in the environment arm the cut.
//
//   omra-power-cut line YEAR --folder DIR        commits one new journal line
//   omra-power-cut fix YEAR --folder DIR         changes the first line in place
//   omra-power-cut lines YEAR K --folder DIR     appends K lines and commits them together
//   omra-power-cut sort YEAR [--only] --folder DIR
//                                                sorts the journal by date and renumbers it
//   omra-power-cut COMMAND ...                   the program's batch command
#include "simulated_disk.h"

#include "app/entry.h"
#include "journal/reorder.h"
#include "platform/dbf/table.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"
#include "store/open_year.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

void addLine(omra::dbf::Table &j, int year, int n)
{
    const int r = j.appendBlank();
    j.setText(r, u"ucet"_s, n % 2 ? u"P"_s : u"B"_s);
    j.setText(r, u"stlp"_s, n % 3 ? u"1500"_s : u"2400"_s);
    j.setText(r, u"popis"_s, u"Dar č. %1 – ďakujeme"_s.arg(n));
    j.setDate(r, u"datum"_s, QDate(year, 1 + n * 5 % 12, 1 + n * 7 % 28));
    j.setMoney(r, n % 2 ? u"pokl_p"_s : u"ucet_p"_s, omra::Money::fromCents(1000 + 37 * n));
}

int journalWrite(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int at = int(args.indexOf(u"--folder"_s));
    if (at < 0 || at + 1 >= args.size() || args.size() < 3)
        return 2;
    const QString folder = args[at + 1];
    args.remove(at, 2);
    const QString verb = args[0];
    const int year = args[1].toInt();
    try {
        omra::ui::ScriptedUi ui(true);
        omra::Session s(folder, ui);
        s.year = omra::store::OpenYear::open(s.folder, year);
        s.state.nrocn = year;
        omra::dbf::Table &j = s.year->omra();
        if (verb == u"line"_s) {
            addLine(j, year, j.recordCount());
            j.commitAll();
        } else if (verb == u"fix"_s) {
            j.setText(0, u"popis"_s, u"Opravený riadok"_s);
            j.setMoney(0, u"pokl_v"_s, omra::Money::fromCents(4321));
            j.commitAll();
        } else if (verb == u"lines"_s) {
            const int k = args.value(2).toInt();
            for (int i = 0; i < k; ++i)
                addLine(j, year, j.recordCount());
            j.commitAll();
        } else {
            for (int i = 0; i < 8; ++i)
                ui.answer(omra::ui::Answer::Yes);
            if (args.contains(u"--only"_s))
                omra::journal::sortByDate(s);
            else
                omra::journal::sortByDateAndRenumber(s);
        }
    } catch (const omra::dbf::Error &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (const char *root = std::getenv("OMRA_CUT_ROOT"))
        omra::testing::armPowerCut(root, std::atol(std::getenv("OMRA_CUT_AT") ?: "0"), unsigned(std::atol(std::getenv("OMRA_CUT_SEED") ?: "1")),
                                   std::getenv("OMRA_CUT_IMAGE"));
    if (argc > 1 && (!std::strcmp(argv[1], "line") || !std::strcmp(argv[1], "fix") || !std::strcmp(argv[1], "lines") || !std::strcmp(argv[1], "sort")))
        return journalWrite(argc, argv);
    return omra::app::runBatch(argc, argv);
}
