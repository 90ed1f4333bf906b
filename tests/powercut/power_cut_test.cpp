// The power goes at every file operation of an operation in turn, on a disk that then holds only
// what was synced (every write since the last fsync dropped, torn or kept, every change of a
// folder's entries since that folder's last fsync lost or kept). After each cut the next start
// must open the year, every table must read sound, and the data must be those before the
// operation or those after it (or after one of its own committed steps): nothing committed
// lost, nothing half done.
#include "support/program_fixture.h"

#include "support/power_cut/simulated_disk.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <set>

using namespace omra;
using namespace omra::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kYear = 2016;   // far from any clock: the first start makes the current year

struct Outcome
{
    int code;
    QString output;
};

// The program (or the power-cut driver) on `folder`, with `env` added to its environment.
Outcome run(const QString &binary, QStringList args, const QString &folder, const QStringList &env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    for (const QString &kv : env)
        e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(folder);
    args << u"--folder"_s << folder;
    p.start(binary, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}
// The program on the simulated disk (or with `env` on one that loses power); without a cut it
// is the program itself, only that the real disk is never made to wait for a sync.
Outcome driver(const QStringList &args, const QString &folder, const QStringList &env = {})
{
    return run(QStringLiteral(OMRA_POWER_CUT_DRIVER), args, folder,
               env.isEmpty() ? QStringList{u"OMRA_CUT_ROOT="_s + folder, u"OMRA_CUT_AT=0"_s} : env);
}
Outcome omra(const QStringList &args, const QString &folder) { return driver(args, folder); }

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + u'/' + QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else {
            // Not QFile::copy, which syncs every file: thousands of folders are copied.
            QFile in(src), out(dst);
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(in.readAll());
        }
    }
}

// A table's records as stored, the deleted ones left out, with its fields.
QString tableText(const QString &path)
{
    try {
        auto t = dbf::Table::open(path, dbf::Table::Mode::ReadOnly);
        QString s;
        for (const dbf::FieldDef &f : t->fields())
            s += f.name + u':' + QChar(char16_t(f.type)) + QString::number(f.length) + u' ';
        s += u'\n';
        for (int r = 0; r < t->recordCount(); ++r) {
            if (t->isDeleted(r))
                continue;
            for (int f = 0; f < t->fieldCount(); ++f)
                s += t->text(r, f) + u'|';
            s += u'\n';
        }
        return s;
    } catch (const dbf::Error &e) {
        return u"unreadable: "_s + e.message();
    }
}

// What the folder holds for the user: every table of DBF and of the manual backups (their
// folders by their number of the day; a folder without the identification table is no backup).
// The tables of a year without a journal do not count, nor its statement record: the journal is
// what makes a year, and making it again replaces them. A table without records beside the journal holds what no
// table holds.
std::map<QString, QString> state(const QString &root, bool backups)
{
    std::map<QString, QString> out;
    const QDir data(resolveCase(root + u"/DBF"_s));
    const QStringList tables = data.entryList({u"*.dbf"_s}, QDir::Files);
    std::set<QString> years;
    static const QRegularExpression yearOf(u"^[a-z_]+?(\\d{4})\\.dbf$"_s);
    for (const QString &t : tables)
        if (const auto m = yearOf.match(t.toLower()); m.hasMatch() && t.toLower().startsWith(u"omra"_s))
            years.insert(m.captured(1));
    for (const QString &t : tables) {
        const auto m = yearOf.match(t.toLower());
        if (m.hasMatch() && !years.count(m.captured(1)))
            continue;
        QString text = tableText(data.filePath(t));
        if (t.toLower().startsWith(u"hist"_s)) {
            // The history of changes holds what it says happened: its done entries, without the
            // time of day and the chain hash that goes with it (another run, another second), and
            // without their numbers: a start that does its work again after a cut numbers its
            // entries after the void ones the cut left (the check below verifies the numbering).
            QStringList lines = text.split(u'\n');
            for (qsizetype i = lines.size() - 1; i >= 1; --i) {
                QStringList v = lines[i].split(u'|');
                if (v.size() < 13 || v[1] != u"A"_s) {
                    lines.removeAt(i);
                    continue;
                }
                v[0].clear();
                v[4].clear();
                v[12].clear();
                lines[i] = v.join(u'|');
            }
            lines.append(QString());
            text = lines.join(u'\n');
        }
        if (t.toLower() == u"vykaz.dbf"_s) {
            // The statement record of a year comes before its journal.
            QStringList lines = text.split(u'\n');
            lines.removeIf([&](const QString &l) { return l.size() > 4 && l[4] == u'|' && !years.count(l.left(4)); });
            text = lines.join(u'\n');
        }
        if (text.count(u'\n') != 1 || t.toLower().startsWith(u"omra"_s))
            out[u"DBF/"_s + t.toLower()] = text;
    }
    const QDir zaloha(resolveCase(root + u"/zaloha"_s));
    static const QRegularExpression manual(u"^\\d{8}(-\\d+)$"_s);
    for (const QString &b : backups ? zaloha.entryList(QDir::Dirs | QDir::NoDotAndDotDot) : QStringList()) {
        const auto m = manual.match(b);
        if (!m.hasMatch())
            continue;
        const QDir d(zaloha.filePath(b));
        if (!QFileInfo::exists(resolveCase(d.filePath(u"udaje.dbf"_s))))
            continue;
        for (const QString &t : d.entryList({u"*.dbf"_s, u"*.dbo"_s}, QDir::Files))
            out[u"zaloha/"_s + m.captured(1) + u'/' + t.toLower()] = tableText(d.filePath(t));
    }
    return out;
}

std::string difference(const std::map<QString, QString> &got, const std::map<QString, QString> &want)
{
    std::string s;
    std::set<QString> names;
    for (const auto &kv : got)
        names.insert(kv.first);
    for (const auto &kv : want)
        names.insert(kv.first);
    for (const QString &n : names) {
        const auto g = got.find(n), w = want.find(n);
        if (g == got.end())
            s += "  " + n.toStdString() + " missing\n";
        else if (w == want.end())
            s += "  " + n.toStdString() + " should not be there\n";
        else if (g->second != w->second) {
            const QStringList a = g->second.split(u'\n'), b = w->second.split(u'\n');
            int i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i])
                ++i;
            const QString x = a.value(i), z = b.value(i);
            qsizetype c = 0;
            while (c < x.size() && c < z.size() && x[c] == z[c])
                ++c;
            const qsizetype from = std::max<qsizetype>(0, c - 100);
            s += "  " + n.toStdString() + " differs from line " + std::to_string(i) + ", column " + std::to_string(c) + ":\n    "
                 + x.mid(from, 200).toStdString() + "\n  instead of\n    " + z.mid(from, 200).toStdString() + "\n";
        }
    }
    return s;
}

struct Operation
{
    const char *name;
    std::function<void(const QString &root)> prepare;   // on a folder after its first start
    QStringList command;          // the operation the power cut stops
    QList<QStringList> partial;   // commands that end where a committed step of it ends
    bool atStart = false;         // the operation is the start itself (the next start redoes it)
    int newYear = 0;              // a year it makes, opened too at the next start when it exists
    bool backups = false;         // its backups count (a start that redoes an upgrade backs up again)
    const char *knownFault = nullptr;   // the fault the operation still has: the test is skipped
    int shard = 0, shards = 1;    // a long one is cut in several tests: those N with N % shards == shard
};

// Test names and messages name the operation.
void PrintTo(const Operation &op, std::ostream *os) { *os << op.name; }

// The next start: the year worked in opens, and the new year when there is one.
Outcome nextStart(const Operation &op, const QString &root);

// Thousands of folders are laid out and removed: in memory when the system has room for it
// (each test takes a few megabytes, and the tests run side by side).
QString scratchTemplate()
{
    const QFileInfo shm(u"/dev/shm"_s);
    const bool room = shm.isDir() && shm.isWritable() && QStorageInfo(shm.filePath()).bytesAvailable() > (qint64(512) << 20);
    return (room ? shm.filePath() : QDir::tempPath()) + u"/omra-power-cut-XXXXXX"_s;
}

class PowerCut : public ::testing::TestWithParam<Operation>
{
protected:
    QTemporaryDir tmp{scratchTemplate()};
    QString base() const { return QFileInfo(tmp.path()).canonicalFilePath() + u"/base"_s; }

    // The folder after `command` (none: as it is) as the next start leaves it.
    std::map<QString, QString> stateAfter(const QStringList &command, const QString &root)
    {
        copyTree(base(), root);
        if (!command.isEmpty()) {
            const Outcome done = driver(command, root);
            EXPECT_EQ(done.code, 0) << done.output.toStdString();
        }
        const Outcome opened = nextStart(GetParam(), root);
        EXPECT_EQ(opened.code, 0) << opened.output.toStdString();
        return state(root, GetParam().backups);
    }
};

TEST_P(PowerCut, TheNextStartFindsTheOldOrTheNewState)
{
    const Operation &op = GetParam();
    if (op.knownFault)
        GTEST_SKIP() << op.knownFault;
    copyProgramFolder(base());
    const Outcome first = omra({u"open"_s}, base());
    ASSERT_EQ(first.code, 0) << first.output.toStdString();
    const QString y = QString::number(kYear);
    dbf::Table::createFrom(base() + u"/omra.db0"_s, base() + u"/DBF/omra"_s + y + u".dbf"_s, false);
    dbf::Table::createFrom(base() + u"/ucpok.db0"_s, base() + u"/DBF/ucpok"_s + y + u".dbf"_s, true);
    dbf::Table::createFrom(base() + u"/nast.db0"_s, base() + u"/DBF/nast"_s + y + u".dbf"_s, true);
    const Outcome opened = omra({u"open"_s, y}, base());
    ASSERT_EQ(opened.code, 0) << opened.output.toStdString();
    if (op.prepare)
        op.prepare(base());

    // The states an uninterrupted run may leave: the old one, the new one, and those its
    // committed steps end in.
    std::vector<std::map<QString, QString>> allowed;
    allowed.push_back(stateAfter({}, tmp.path() + u"/old"_s));
    allowed.push_back(stateAfter(op.command, tmp.path() + u"/new"_s));
    for (int i = 0; i < op.partial.size(); ++i)
        allowed.push_back(stateAfter(op.partial[i], tmp.path() + u"/step"_s + QString::number(i)));
    ASSERT_FALSE(HasFailure());
    if (op.atStart)
        ASSERT_NE(state(base(), op.backups), allowed[1]) << op.name << " changes nothing";
    else
        ASSERT_NE(allowed[0], allowed[1]) << op.name << " changes nothing";

    int cuts = 0;
    for (int n = 1;; ++n) {
        if (n % op.shards != op.shard)
            continue;
        const QString work = QFileInfo(tmp.path()).canonicalFilePath() + u"/work"_s;
        const QString image = tmp.path() + u"/image"_s;
        QDir(work).removeRecursively();
        QDir(image).removeRecursively();
        QFile::remove(image + u".info"_s);
        QDir(image + u".keep"_s).removeRecursively();
        copyTree(base(), work);
        const Outcome cut = driver(op.command, work,
                                   {u"OMRA_CUT_ROOT="_s + work, u"OMRA_CUT_AT="_s + QString::number(n), u"OMRA_CUT_SEED=7"_s,
                                    u"OMRA_CUT_IMAGE="_s + image});
        if (cut.code != kPowerCutStatus) {
            ASSERT_EQ(cut.code, 0) << op.name << " without a cut: " << cut.output.toStdString();
            break;
        }
        ++cuts;
        const std::string what = std::string(op.name) + ", power cut before file operation " + std::to_string(n);
        QFile info(image + u".info"_s);
        ASSERT_TRUE(info.open(QIODevice::ReadOnly)) << what;
        const QString seen = QString::fromUtf8(info.readAll());
        ASSERT_FALSE(seen.contains(u"missed"_s)) << what << ": the simulated disk did not see a call\n" << seen.toStdString();

        const Outcome next = nextStart(op, image);
        ASSERT_EQ(next.code, 0) << what << ": the next start\n" << next.output.toStdString();
        const Outcome checked = omra({u"check"_s}, image);
        ASSERT_EQ(checked.code, 0) << what << ": check\n" << checked.output.toStdString();
        const std::map<QString, QString> now = state(image, op.backups);
        if (std::find(allowed.begin(), allowed.end(), now) == allowed.end())
            FAIL() << what << ": neither the old state nor the new one\nagainst the old:\n"
                   << difference(now, allowed[0]) << "against the new:\n" << difference(now, allowed[1]);
    }
    EXPECT_GT(cuts, 0) << op.name;
    std::printf("%s: %d power cuts\n", op.name, cuts);
}

Outcome nextStart(const Operation &op, const QString &root)
{
    Outcome o = omra({u"open"_s, QString::number(kYear)}, root);
    const QString y = QString::number(op.newYear);
    if (o.code == 0 && op.newYear && QFileInfo::exists(resolveCase(root + u"/DBF/omra"_s + y + u".dbf"_s)))
        o = omra({u"open"_s, y}, root);
    return o;
}

QByteArray camt(const QString &entries)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
             "<GrpHdr><MsgId>1</MsgId><CreDtTm>2016-02-01T08:00:00</CreDtTm></GrpHdr>"
             "<Stmt><Id>S1</Id><Acct><Id><IBAN>SK3112000000198742637541</IBAN></Id><Ccy>EUR</Ccy></Acct>"
             "%1</Stmt></BkToCstmrStmt></Document>"_s)
        .arg(entries)
        .toUtf8();
}

QString entry(int day, const char *amount, const char *side, const char *ref, const char *name)
{
    return u"<Ntry><Amt Ccy=\"EUR\">%1</Amt><CdtDbtInd>%2</CdtDbtInd><Sts>BOOK</Sts>"
           "<BookgDt><Dt>2016-01-%3</Dt></BookgDt><AcctSvcrRef>%4</AcctSvcrRef>"
           "<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>%5</Nm></Dbtr></RltdPties>"
           "<RmtInf><Ustrd>Platba %4</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>"_s
        .arg(QString::fromLatin1(amount), QString::fromLatin1(side), QString::number(day).rightJustified(2, u'0'),
             QString::fromLatin1(ref), QString::fromUtf8(name));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Six journal lines out of date order.
void sixLines(const QString &root) { ASSERT_EQ(driver({u"lines"_s, QString::number(kYear), u"6"_s}, root).code, 0); }

// Loans at the start of the year worked in, which a new year of way A carries.
void linesAndLoans(const QString &root)
{
    sixLines(root);
    auto v = dbf::Table::open(resolveCase(root + u"/DBF/vykaz.dbf"_s));
    for (int r = 0; r < v->recordCount(); ++r)
        if (v->integer(r, u"rok"_s) == kYear) {
            v->setMoney(r, u"g1a"_s, Money::fromCents(25000));
            v->setMoney(r, u"g2a"_s, Money::fromCents(4000));
            v->commit(r);
        }
}

// The year's code table back at an old level of its version record: the next start climbs.
void oldCodeTable(const QString &root)
{
    sixLines(root);
    auto t = dbf::Table::open(resolveCase(root + u"/DBF/nast2016.dbf"_s));
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->text(r, u"kod"_s).trimmed().isEmpty()) {
            t->setInteger(r, u"min"_s, 71);
            t->commit(r);
        }
}

// The shared tables of an older version of the program: the start upgrades them.
void oldSharedTables(const QString &root)
{
    auto t = dbf::Table::open(resolveCase(root + u"/DBF/udaje.dbf"_s));
    t->setText(0, u"verzia"_s, u"2011.12"_s);
    t->commit(0);
}

const QString y = QString::number(kYear);

const Operation kOperations[] = {
    {"line", sixLines, {u"line"_s, y}, {}},
    {"fix", sixLines, {u"fix"_s, y}, {}},
    {"lines", nullptr, {u"lines"_s, y, u"5"_s}, {}},
    {"sort", sixLines, {u"sort"_s, y}, {{u"sort"_s, y, u"--only"_s}}},
    {"new_year", linesAndLoans, {u"new-year"_s, u"A"_s, u"--from"_s, y, u"--year"_s, QString::number(kYear + 1)}, {}, false, kYear + 1},
    {"import",
     [](const QString &root) {
         sixLines(root);
         writeFile(root + u"/vypis.xml"_s, camt(entry(5, "120.50", "CRDT", "R-1", "Ján Novák") + entry(7, "45.00", "DBIT", "R-2", "Elektro s.r.o.")
                                                + entry(9, "3.10", "DBIT", "R-3", "Banka")));
     },
     {u"import"_s, u"vypis.xml"_s, u"--year"_s, y, u"--register"_s, u"B"_s},
     {}},
    {"code_ladder_0", oldCodeTable, {u"open"_s, y}, {}, true, 0, false, nullptr, 0, 3},
    {"code_ladder_1", oldCodeTable, {u"open"_s, y}, {}, true, 0, false, nullptr, 1, 3},
    {"code_ladder_2", oldCodeTable, {u"open"_s, y}, {}, true, 0, false, nullptr, 2, 3},
    {"shared_upgrade", oldSharedTables, {u"open"_s, y}, {}, true},
    {"backup", sixLines, {u"backup"_s}, {}, false, 0, true},
    // The whole of a backup put back over a journal, a register and a history of changes that
    // have all changed since: the tables go in place together, after today's tables were kept
    // in a backup folder, and the history's anchor follows the history put back.
    {"restore",
     [](const QString &root) {
         sixLines(root);
         const QStringList account{u"setup"_s, u"registers"_s, u"--year"_s, y, u"--row"_s, u"B"_s};
         ASSERT_EQ(driver(account + QStringList{u"cislouctu=SK3112000000198742637541"_s}, root).code, 0);
         const QString backup = root + u"/zaloha/20200101-1"_s;
         QDir().mkpath(backup);
         for (const QString &f : QDir(root + u"/DBF"_s).entryList(QDir::Files))
             QFile::copy(root + u"/DBF/"_s + f, backup + u'/' + f);
         ASSERT_EQ(driver({u"lines"_s, QString::number(kYear), u"3"_s}, root).code, 0);
         ASSERT_EQ(driver(account + QStringList{u"cislouctu=SK6809000000000123456789"_s}, root).code, 0);
     },
     {u"restore"_s, u"20200101-1"_s},
     {}},
    {"setup", sixLines,
     {u"setup"_s, u"registers"_s, u"--year"_s, y, u"--row"_s, u"B"_s, u"cislouctu=SK3112000000198742637541"_s, u"--add"_s, u"naz=B2"_s,
      u"nazov=Druhý účet"_s},
     {{u"setup"_s, u"registers"_s, u"--year"_s, y, u"--row"_s, u"B"_s, u"cislouctu=SK3112000000198742637541"_s}}},
};

INSTANTIATE_TEST_SUITE_P(Operations, PowerCut, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation> &i) { return std::string(i.param.name); });

} // namespace
