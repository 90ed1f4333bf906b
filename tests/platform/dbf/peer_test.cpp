// Tables exchanged with the two Python libraries of Debian (python3-dbf, python3-dbfread):
// theirs read by us, ours read by them, diacritics, memo texts and deleted records included.
#include "platform/dbf/table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::dbf;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed path, so that another python3 earlier in PATH, without the dbf packages, is not picked
// up.
const QString kPython = u"/usr/bin/python3"_s;

// Runs a script with Debian's python3 and returns what it printed; fails the test on an error.
QByteArray runPython(const QString &script, const QStringList &args = {})
{
    QProcess p;
    p.start(kPython, QStringList{u"-c"_s, script} + args);
    // waitForFinished also returns false when the program could not be started. ADD_FAILURE notes
    // the failure without leaving the function, which an ASSERT could not do here because a value
    // is returned; the caller sees an empty result.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// Values normalized the same way on both sides: texts without trailing blanks, numbers with
// four decimals, dates as yyyy-mm-dd, logicals T/F, no value as "".
const char *kNormalize = R"(
import datetime, decimal, json, sys
def norm(v):
    if v is None: return ''
    if isinstance(v, bool): return 'T' if v else 'F'
    if isinstance(v, datetime.datetime): return v.strftime('%Y-%m-%dT%H:%M:%S')
    if isinstance(v, datetime.date): return v.isoformat()
    if isinstance(v, (int, float, decimal.Decimal)): return '%.4f' % v
    if isinstance(v, bytes): return v.decode('cp1250')
    return str(v).rstrip()
)";

// The counterpart of norm() in the script: both must give the same text for the same value, so a
// change to one needs the same change in the other.
QString ours(const Table &t, int rec, int fi)
{
    const FieldDef &f = t.field(fi);
    switch (f.type) {
    case FieldType::Numeric: case FieldType::Float: case FieldType::Integer: case FieldType::Double: case FieldType::Currency: {
        // A blank numeric field is None on the Python side and therefore an empty text. The binary
        // types go straight to their number, so a stored 0 stays a value.
        if (t.isBlank(rec, f.name) && f.type != FieldType::Integer && f.type != FieldType::Double && f.type != FieldType::Currency)
            return QString();
        Decimal d = t.decimal(rec, fi);
        // Brings the value to the four decimals of '%.4f' without rounding: 1234.5 in a field with
        // two decimals is 123450 at scale 2, then 12345000 at scale 4.
        while (d.scale < 4) { d.units *= 10; ++d.scale; }
        return d.toString();
    }
    case FieldType::Date: {
        const QDate d = t.date(rec, fi);
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    case FieldType::DateTime: {
        const QString s = t.text(rec, fi);
        // Rewrites our Slovak order of day and time into the ISO form that strftime prints on the
        // other side.
        return s.isEmpty() ? s : QDateTime::fromString(s, u"dd.MM.yyyy hh:mm:ss"_s).toString(Qt::ISODate);
    }
    default:
        return trimRight(t.text(rec, fi));   // the other side strips memo texts too
    }
}

// Our reading of every record: [deleted, value, value, ...] per record.
QJsonArray readByUs(const QString &path)
{
    auto t = Table::open(path, Table::Mode::ReadOnly);
    EXPECT_TRUE(t->problems().isEmpty()) << t->problems().join(u"; "_s).toStdString();
    QJsonArray rows;
    for (int r = 0; r < t->recordCount(); ++r) {
        QJsonArray row{t->isDeleted(r)};
        // System columns are left out, so that a row holds just the deletion flag and the user's
        // fields, in field order.
        for (int fi = 0; fi < t->fieldCount(); ++fi)
            if (!t->field(fi).isSystem())
                row.append(ours(*t, r, fi));
        rows.append(row);
    }
    return rows;
}

// Compared as compact text, so that a mismatch prints both sides in full.
std::string json(const QJsonArray &a) { return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }

// The statements run with `path` and the modules already set and must leave `t` open, because the
// script that follows them closes it.
struct PeerTable
{
    const char *file;
    const char *create;   // python3-dbf statements that build the table `t`
};

} // namespace

// Tables written by python3-dbf in its three kinds, with a memo file each, read by us.
TEST(Peers, TablesWrittenByPythonDbfReadEqual)
{
    // The values sit at the edges: blanks as None, an amount between -1 and 0, 29 February 2000,
    // and memos of 700 and 800 characters that do not fit one 512-byte block. The first and second
    // table also differ in code page, so the reader has to follow the mark in the header.
    const PeerTable cases[] = {
        {"fox.dbf", R"(
t = dbf.Table(path, 'meno C(25); suma N(12,2); pocet N(4,0); datum D; ano L; pozn M', dbf_type='fp', codepage='cp1250')
t.open(dbf.READ_WRITE)
t.append(('Ľubomír Šťastný', 1234.5, 12, datetime.date(2026, 1, 6), True, 'Poznámka, "s" úvodzovkami\nďalší riadok ôäň'))
t.append(('Žofia Čierna', -0.05, None, None, False, ''))
t.append(('zmazaný záznam', 1, 3, datetime.date(1999, 12, 31), None, 'x' * 700))
dbf.delete(t[2])
t.append(('posledný', 99999999.99, -999, datetime.date(2000, 2, 29), True, 'koniec'))
)"},
        {"dbase.dbf", R"(
t = dbf.Table(path, 'meno C(20); pozn M; suma N(8,2)', dbf_type='db3', codepage='cp852')
t.open(dbf.READ_WRITE)
t.append(('Ťažký kôň', 'dlhý text ' * 80, 3.1))
t.append(('úľ', '', -2))
dbf.delete(t[1])
)"},
        {"visual.dbf", R"(
t = dbf.Table(path, 'meno C(20); cislo I; dvoj B; mena Y; cas T; pozn M; suma N(10,2)', dbf_type='vfp', codepage='cp1250')
t.open(dbf.READ_WRITE)
t.append(('Čučoriedka', -7, 3.25, decimal.Decimal('12.3456'), datetime.datetime(2026, 3, 4, 5, 6, 7), 'memo ľščťž', 5.5))
t.append(('b', 0, 0.0, 0, None, '', 0))
)"},
    };
    for (const PeerTable &c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        // The table is closed and opened again before its rows are printed, so they come from the
        // file and not from what python3-dbf still held in memory.
        const QString script = QString::fromLatin1(kNormalize) + uR"(
import dbf
path = sys.argv[1]
)"_s + QString::fromUtf8(c.create) + uR"(
t.close()
t = dbf.Table(path)
t.open()
rows = [[bool(dbf.is_deleted(r))] + [norm(v) for v in r] for r in t]
t.close()
print(json.dumps(rows))
)"_s;
        // The path travels as an argument, which python3 -c puts in sys.argv[1], so it needs no
        // quoting inside the script.
        const QByteArray theirs = runPython(script, {path});
        ASSERT_FALSE(theirs.isEmpty());
        EXPECT_EQ(json(readByUs(path)), json(QJsonDocument::fromJson(theirs).array()));
    }
}

// Tables written by us, in each layout we create, after appends, edits, an alter and a pack,
// read back by python3-dbf (which trusts the header) and python3-dbfread (which does not).
TEST(Peers, OurTablesReadEqualByBothLibraries)
{
    struct Layout { const char *name; uint8_t version; bool memo; };
    // The version applies only to tables without a memo field; in the third layout the memo field
    // decides what is written.
    const Layout layouts[] = {{"dbase3.dbf", 0x03, false}, {"fox30.dbf", 0x30, false}, {"memo.dbf", 0x03, true}};
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(l.name));
        QList<FieldDef> fields{FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"popis"_s, 40), FieldDef::date(u"datum"_s),
                               FieldDef::number(u"pokl_p"_s, 12, 2), FieldDef::logical(u"zdan"_s), FieldDef::text(u"stary"_s, 8)};
        if (l.memo)
            fields << FieldDef::memo(u"pozn"_s);
        CreateOptions opt;
        opt.versionWithoutMemo = l.version;
        Table::create(path, fields, opt);
        {
            auto t = Table::open(path);
            const QStringList texts{u"Zbierka – Trojkráľová nedeľa"_s, u"ľščťžýáíéúäôňŕĺ ĽŠČŤŽÝÁÍÉÚÄÔŇŔĹ"_s,
                                    u"zmazaný"_s, u"€ a „úvodzovky“"_s};
            for (int i = 0; i < texts.size(); ++i) {
                const int r = t->appendBlank();
                t->setInteger(r, u"por_c"_s, i + 1);
                t->setText(r, u"popis"_s, texts[i]);
                // Record 1 stays without a date and, below, record 2 without a logical, so blank
                // fields of both types take part.
                if (i != 1)
                    t->setDate(r, u"datum"_s, QDate(2026, 1 + i, 28));
                // -12345678.90 fills all 12 places of the field, sign included. The other amounts
                // are 10.50, 21.00 and 31.50.
                t->setMoney(r, u"pokl_p"_s, Money::fromCents(i == 3 ? -1234567890LL : 1050 * (i + 1)));
                if (i != 2)
                    t->setLogical(r, u"zdan"_s, i % 2 == 0);
                t->setText(r, u"stary"_s, QString::number(100 + i));
                // The memos grow by 300 characters per record; record 3 carries 900 after its two
                // lines, while record 1 has none.
                if (l.memo)
                    t->setText(r, u"pozn"_s, i == 1 ? QString() : u"Poznámka č. %1\nriadok ôäň "_s.arg(i + 1) + QString(300 * i, u'x'));
                t->commit(r);
            }
            // Edits a record already committed, with a new memo text in place of the old one, so
            // the readers must follow the new pointer.
            t->setText(0, u"popis"_s, u"Opravený popis"_s);
            if (l.memo)
                t->setText(0, u"pozn"_s, u"nová poznámka"_s);
            t->commit(0);
            t->markDeleted(2);
            // Turns "100" and its like into numbers and widens the record, which rewrites the
            // whole file. The record appended next must already use the new layout.
            t->alter({FieldChange::retype(u"stary"_s, FieldDef::number(u"stary"_s, 8)), FieldChange::add(FieldDef::text(u"stlp_"_s, 4))});
            const int r = t->appendBlank();
            t->setText(r, u"popis"_s, u"po zmene štruktúry"_s);
            t->setText(r, u"stlp_"_s, u"1301"_s);
            t->commit(r);
            t->markDeleted(1);
            // Of five records, 1 and 2 are marked by now and go, which leaves the three expected
            // below.
            t->pack();
            t->markDeleted(0);   // one deleted record stays for the peers to see
        }
        // Our own reading is the reference for both libraries. The scope above has closed the
        // table, so everything is on disk.
        const QJsonArray expected = readByUs(path);
        ASSERT_EQ(expected.size(), 3);

        const QString script = QString::fromLatin1(kNormalize) + uR"(
import dbf, dbfread
path = sys.argv[1]
t = dbf.Table(path)
t.open()
a = [[bool(dbf.is_deleted(r))] + [norm(v) for v in r] for r in t]
t.close()
d = dbfread.DBF(path, encoding='cp1250', load=True)
b = [[False] + [norm(v) for v in r.values()] for r in d.records] + [[True] + [norm(v) for v in r.values()] for r in d.deleted]
print(json.dumps({'dbf': a, 'dbfread': b}))
)"_s;
        const QJsonObject theirs = QJsonDocument::fromJson(runPython(script, {path})).object();
        EXPECT_EQ(json(theirs.value(u"dbf"_s).toArray()), json(expected));
        // dbfread lists the deleted records apart, after the live ones.
        QJsonArray reordered;
        // Two passes put the live records first and the deleted ones last, each group in file
        // order, as the script builds its list.
        for (const QJsonValue &v : expected)
            if (!v.toArray().at(0).toBool())
                reordered.append(v);
        for (const QJsonValue &v : expected)
            if (v.toArray().at(0).toBool())
                reordered.append(v);
        EXPECT_EQ(json(theirs.value(u"dbfread"_s).toArray()), json(reordered));
    }
}
