// "omra setup SCREEN --year ROK [...]": the setup screens of the menu System without a window.
// Without changes it lists what the screen shows; with them it makes them through the same code
// as the screen, answers its questions with their default (Yes: store, delete) and prints every
// message it gives. The status is 1 when the screen refused a change.
#include "app/batch_session.h"
#include "app/commands.h"

#include "charts/goals_setup.h"
#include "platform/core/files.h"
#include "platform/dbf/table.h"
#include "session/change_recording.h"
#include "session/year_opening.h"
#include "settings/captions_setup.h"
#include "settings/codes_setup.h"
#include "settings/general_settings.h"
#include "settings/identification_form.h"
#include "settings/registers_setup.h"
#include "shell/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace omra::app {

namespace {

const QString kUsage =
    u"Použitie: omra setup registers|codes|collections|goals --year ROK [--row KÓD POLE=HODNOTA ...] [--add [POLE=HODNOTA ...]] [--delete KÓD]\n"
    "          omra setup captions|printcaptions --year ROK [STĹPEC=TEXT ...]\n"
    "          omra setup identification|settings --year ROK [POLE=HODNOTA ...]\n"_s;

struct Assignment { QString name, value; };

// Splits NAME=VALUE at the first equals sign, so "a=b=c" gives the name "a" and the value "b=c".
// The name is trimmed, the value is kept exactly as typed. An argument without the sign, or with
// nothing before it, is no assignment.
std::optional<Assignment> assignment(const QString &arg)
{
    const qsizetype eq = arg.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    return Assignment{arg.left(eq).trimmed(), arg.mid(eq + 1)};
}

// One step on a grid: a row chosen by its code, a row added, a row deleted, a cell set.
struct GridStep { enum Kind { Row, Add, Delete, Set } kind; QString key; Assignment cell; };

// Finds a column by its field name without regard to case; -1 when the grid has no such field.
int columnOf(const settings::SetupGrid &g, const QString &field)
{
    for (int c = 0; c < g.columnCount(); ++c)
        if (g.columns()[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Looks a row up by the text of its first column and takes the first match. The key is trimmed,
// but the case must agree; -1 when no row has it.
int rowOf(const settings::SetupGrid &g, const QString &key)
{
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.cellText(r, 0) == key.trimmed())
            return r;
    return -1;
}

// Prints the grid tab-separated, with the field names as the heading. These are the names that
// columnOf accepts in POLE=HODNOTA, and the first column holds the codes for --row and --delete.
// An empty grid prints the heading alone.
void listGrid(const settings::SetupGrid &g, QTextStream &out)
{
    QStringList fields;
    for (const settings::GridColumn &c : g.columns())
        fields << c.field;
    out << fields.join(u'\t') << u'\n';
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c)
            cells << g.cellText(r, c);
        out << cells.join(u'\t') << u'\n';
    }
}

// Runs the steps on a grid screen; false when a step names what is not there.
bool runGrid(settings::SetupGrid &g, const QList<GridStep> &steps, const std::function<void()> &add,
             const std::function<settings::Outcome()> &remove, const std::function<void()> &ok, QTextStream &err)
{
    bool closed = false;
    for (const GridStep &step : steps) {
        if (closed) {
            err << u"Po vymazaní riadku sa obrazovka zatvorí; ďalšie zmeny urobte novým príkazom.\n"_s;
            return false;
        }
        switch (step.kind) {
        case GridStep::Row:
        case GridStep::Delete: {
            const int row = rowOf(g, step.key);
            if (row < 0) {
                err << u"Riadok s kódom „%1“ nie je v zozname.\n"_s.arg(step.key);
                return false;
            }
            g.moveTo(row);
            if (step.kind == GridStep::Delete)
                closed = remove() == settings::Outcome::Close;
            break;
        }
        case GridStep::Add:
            add();
            break;
        case GridStep::Set: {
            const int column = columnOf(g, step.cell.name);
            if (column < 0) {
                err << u"Pole „%1“ sa na tejto obrazovke neupravuje.\n"_s.arg(step.cell.name);
                return false;
            }
            if (g.currentRow() < 0) {
                err << u"Zoznam je prázdny; riadok pridajte voľbou --add.\n"_s;
                return false;
            }
            if (!g.setCell(g.currentRow(), column, step.cell.value))
                return false;   // the screen said why
            break;
        }
        }
    }
    if (!closed)
        ok();
    return true;
}

// A grid screen with no steps lists its rows; otherwise it takes them.
template <class Screen>
bool listOrRun(Screen &g, const QList<GridStep> &steps, QTextStream &out, QTextStream &err)
{
    // With no steps the grid is only read: ok() is not called. Otherwise the screen's own add,
    // remove and ok are passed on as functions, as runGrid knows it only as a SetupGrid.
    if (steps.isEmpty()) {
        listGrid(g, out);
        return true;
    }
    return runGrid(g, steps, [&g] { g.add(); }, [&g] { return g.remove(); }, [&g] { g.ok(); }, err);
}

// The files of the data directory as they were before the command, so that a command that fails
// leaves them byte for byte as it found them. The tables of a parish are small.
class DataSnapshot
{
public:
    explicit DataSnapshot(const QString &dir) : m_dir(dir)
    {
        for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                m_files.insert(f.fileName(), file.readAll());
        }
    }

    // Puts every file back and removes those made since; the tables must be closed.
    void restore(QTextStream &err) const
    {
        for (const QFileInfo &f : QDir(m_dir).entryInfoList(QDir::Files | QDir::Hidden))
            if (!m_files.contains(f.fileName()))
                QFile::remove(f.filePath());
        for (auto it = m_files.begin(); it != m_files.end(); ++it) {
            const QString path = QDir(m_dir).filePath(it.key());
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != it.value()) {
                file.close();
                if (const QString e = writeFileAtomically(path, it.value()); !e.isEmpty())
                    err << e << u'\n';
            }
        }
    }

private:
    QString m_dir;
    QHash<QString, QByteArray> m_files;
};

int runSetup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        err << kUsage;
        return 2;
    }
    const QString screen = args[0];
    const QStringList grids{u"registers"_s, u"codes"_s, u"collections"_s, u"goals"_s};
    const QStringList forms{u"captions"_s, u"printcaptions"_s, u"identification"_s, u"settings"_s};
    if (!grids.contains(screen) && !forms.contains(screen)) {
        err << u"Neznáma obrazovka: %1\n"_s.arg(screen) << kUsage;
        return 2;
    }
    int year = 0;
    QList<GridStep> steps;
    QList<Assignment> values;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool takesValue = a == u"--year"_s || a == u"--row"_s || a == u"--delete"_s;
        if (takesValue && i + 1 >= args.size()) {
            err << u"Voľbe %1 chýba hodnota.\n"_s.arg(a);
            return 2;
        }
        if (a == u"--year"_s) {
            bool ok = false;
            year = args[++i].trimmed().toInt(&ok);
            if (!ok || year < 1000 || year > 9999) {
                err << u"Voľba --year: „%1“ nie je rok (napríklad 2025).\n"_s.arg(args[i]);
                return 2;
            }
        } else if (grids.contains(screen) && (a == u"--row"_s || a == u"--delete"_s)) {
            steps.append({a == u"--row"_s ? GridStep::Row : GridStep::Delete, args[++i], {}});
        } else if (grids.contains(screen) && a == u"--add"_s) {
            steps.append({GridStep::Add, {}, {}});
        } else if (const auto v = assignment(a)) {
            if (grids.contains(screen))
                steps.append({GridStep::Set, {}, *v});
            else
                values.append(*v);
        } else {
            err << u"Neznámy argument: %1\n"_s.arg(a) << kUsage;
            return 2;
        }
    }
    if (year == 0) {
        err << kUsage;
        return 2;
    }

    shell::applyEnvironment();
    BatchSession batch(err);
    if (!batch.lockData(err))
        return kExitLocked;
    Session &s = batch.session;
    bool done = true;
    const DataSnapshot before(s.folder.dataDir());
    try {
        if (!batch.openYear(year, err))
            return 1;
        batch.ui.clear();
        if (screen == u"registers"_s) {
            settings::RegistersSetup g(*s.year, *s.ui);
            g.setHistory(changeRecorder(s));
            done = listOrRun(g, steps, out, err);
        } else if (screen == u"goals"_s) {
            const auto table = charts::openGoalsTable(s.folder);
            charts::GoalsSetup g(*table, s.year->year(), *s.ui);
            done = listOrRun(g, steps, out, err);
        } else if (screen == u"codes"_s || screen == u"collections"_s) {
            using View = settings::CodesSetup::View;
            settings::CodesSetup g(*s.year, *s.ui, screen == u"codes"_s ? View::Codes : View::Collections);
            g.setHistory(changeRecorder(s));
            done = listOrRun(g, steps, out, err);
        } else if (screen == u"captions"_s || screen == u"printcaptions"_s) {
            using Tab = settings::CaptionsSetup::Tab;
            const Tab tab = screen == u"captions"_s ? Tab::Screen : Tab::Print;
            settings::CaptionsSetup c(*s.year, *s.ui);
            c.setHistory(sharedChangeRecorder(s));
            const QStringList &headers = settings::CaptionsSetup::headers();
            for (const Assignment &v : values) {
                const qsizetype column = headers.indexOf(v.name.toUpper());
                if (column < 0) {
                    err << u"Neznámy stĺpec: %1 (U00 … U12, P13 … P24, V25 … V43)\n"_s.arg(v.name);
                    done = false;
                    break;
                }
                if (!c.setCaption(tab, int(column), v.value)) {
                    done = false;
                    break;
                }
            }
            if (done && !values.isEmpty())
                c.ok();
            for (int column = 0; column < c.columnCount(); ++column)
                out << headers[column] << u'=' << c.caption(tab, column) << u'\n';
        } else if (screen == u"identification"_s) {
            settings::IdentificationForm form(s.year->udaje(), *s.ui);
            form.setHistory(sharedChangeRecorder(s));
            for (const Assignment &v : values) {
                if (!form.hasField(v.name)) {
                    err << u"Pole „%1“ sa na tejto obrazovke neupravuje.\n"_s.arg(v.name);
                    done = false;
                    break;
                }
                if (v.name.endsWith(u'_'))
                    form.setTicked(v.name, QStringList{u"A"_s, u"T"_s, u"1"_s}.contains(v.value.trimmed().toUpper()));
                else if (!form.setValue(v.name, v.value)) {
                    done = false;   // the form said why; nothing of this command is stored
                    break;
                }
            }
            if (done)
                form.ok();
            for (const QString &f : settings::IdentificationForm::fields())
                if (form.hasField(f))
                    out << f << u'=' << form.value(f) << u'\n';
        } else {
            settings::GeneralSettings g(s);
            for (const Assignment &v : values) {
                if (v.name == u"ff11"_s || v.name == u"ff12"_s) {
                    if (!g.setQuickText(v.name.mid(2).toInt(), v.value)) {
                        done = false;
                        break;
                    }
                } else if (v.name == u"dat"_s || v.name == u"pouziv"_s) {
                    bool ok = false;
                    const int n = v.value.trimmed().toInt(&ok);
                    if (!ok) {
                        err << u"Pole %1: „%2“ nie je číslo.\n"_s.arg(v.name, v.value);
                        done = false;
                        break;
                    }
                    (v.name == u"dat"_s) ? g.setOfferedDate(n) : g.setUsage(n);
                } else {
                    err << u"Pole „%1“ sa na tejto obrazovke neupravuje (dat, ff11, ff12, pouziv).\n"_s.arg(v.name);
                    done = false;
                    break;
                }
            }
            if (done && !values.isEmpty())
                g.ok();
            out << u"dat="_s << g.offeredDate() << u"\nff11="_s << g.quickText(11) << u"\nff12="_s << g.quickText(12)
                << u"\npouziv="_s << g.usage() << u'\n';
        }
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        s.year.reset();
        before.restore(err);
        return 1;
    }
    // A change the screen refused (a stop or a warning) or one that named nothing fails the run.
    bool refused = false;
    for (const ui::ScriptedUi::Shown &shown : batch.ui.shown())
        if (shown.kind == ui::ScriptedUi::Shown::Box
            && (shown.message.icon == ui::Icon::Stop || shown.message.icon == ui::Icon::Exclamation)
            && shown.message.buttons == ui::Buttons::Ok)
            refused = true;
    s.year.reset();
    if (done && !refused)
        return 0;
    // A grid stores a row as the next one is chosen: what was stored before the refusal goes.
    before.restore(err);
    return 1;
}

} // namespace

Command setupCommand()
{
    return {.name = u"setup"_s,
            .usage = u"OBRAZOVKA --year ROK [ZMENY ...]"_s,
            .summary = u"Vypíše alebo zmení pokladne a účty, kódy, zbierky, popisy stĺpcov, identifikačné údaje alebo nastavenia (ako menu System)."_s,
            .options = {{u"year"_s, u"ROK"_s, u"rok, na ktorom príkaz pracuje"_s},
                        {u"row"_s, u"KÓD"_s, u"riadok zoznamu s kódom KÓD, na ktorom platia nasledujúce POLE=HODNOTA"_s},
                        {u"add"_s, QString(), u"pridá riadok, nasledujúce POLE=HODNOTA platia preň"_s},
                        {u"delete"_s, u"KÓD"_s, u"vymaže riadok s kódom KÓD"_s}},
            .run = runSetup,
            .details = u"OBRAZOVKA je registers (pokladne a účty), codes (kódy), collections (zbierky), goals (ciele zbierok, "
                       "riadok vyberá názov cieľa): zoznamy, v ktorých "
                       "--row KÓD vyberie riadok, --add pridá riadok a --delete KÓD riadok vymaže, a POLE=HODNOTA zmení pole "
                       "vybraného riadka; captions a printcaptions (popisy stĺpcov na obrazovke a v tlači): STĹPEC=TEXT; "
                       "identification (identifikačné údaje) a settings (nastavenia): POLE=HODNOTA.\n"
                       "Bez zmien vypíše, čo obrazovka ukazuje. Zmeny jedného príkazu sa uložia všetky naraz, alebo žiadna: "
                       "pri odmietnutej zmene zostanú tabuľky nezmenené."_s,
            .firstWords = [] {
                return QStringList{u"registers"_s, u"codes"_s, u"collections"_s, u"goals"_s, u"captions"_s, u"printcaptions"_s,
                                   u"identification"_s, u"settings"_s};
            }};
}

} // namespace omra::app
