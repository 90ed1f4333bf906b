// Outside readers see the shipped files as we do: a standard .dbf reader gets the same Slovak
// texts (code page mark and memo file right), and Qt's icon reader opens the icons.
#include "support.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using omra::testing::openShipped;
using omra::testing::programFile;

namespace {

// Every record of `file` as dbfread gives it, text fields only, keyed by lower-case name. The
// code page comes from the header's mark, so a wrong mark shows as wrong letters.
QJsonArray readWithDbfread(const QString &file)
{
    const QString script = uR"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')
out = [{k.lower(): v for k, v in r.items() if isinstance(v, str)} for r in t]
sys.stdout.write(json.dumps(out))
)"_s;
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {u"-c"_s, script, programFile(file)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

TEST(Peers, DbfreadReadsTheSameTexts)
{
    if (!QFileInfo::exists(u"/usr/bin/python3"_s))
        GTEST_SKIP() << "no python3";
    for (const QString &file : {u"nast.db0"_s, u"verzia.DBF"_s, u"nast_obr.db0"_s}) {
        SCOPED_TRACE(file.toStdString());
        const QJsonArray peer = readWithDbfread(file);
        auto t = openShipped(file);
        ASSERT_EQ(peer.size(), t->recordCount());
        for (int r = 0; r < t->recordCount(); ++r) {
            const QJsonObject rec = peer[r].toObject();
            for (const auto &f : t->fields()) {
                if (f.type != omra::dbf::FieldType::Char && f.type != omra::dbf::FieldType::Memo)
                    continue;
                EXPECT_EQ(rec.value(f.name).toString().trimmed(), t->text(r, f.name).trimmed())
                    << "record " << r << " field " << f.name.toStdString();
            }
        }
    }
    // A sample of the letters that a wrong code page would spoil.
    const QJsonArray codes = readWithDbfread(u"nast.db0"_s);
    bool found = false;
    for (const auto &v : codes)
        if (v.toObject().value(u"kod"_s).toString() == u"1630"_s) {
            EXPECT_EQ(v.toObject().value(u"nazov"_s).toString().trimmed(), u"Príspevky od samosprávy (VÚC, obec, mesto)"_s);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST(Peers, IconsOpenInEverySize)
{
    for (const QString &icon : {u"obr/note05.ico"_s, u"obr/note06.ico"_s}) {
        SCOPED_TRACE(icon.toStdString());
        QImageReader reader(programFile(icon));
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        QList<int> sizes;
        do {
            const QImage img = reader.read();
            ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
            sizes << img.width();
            EXPECT_EQ(img.width(), img.height());
            int opaque = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    opaque += qAlpha(img.pixel(x, y)) > 128;
            EXPECT_GT(opaque, img.width() * img.height() / 3);
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "the corners are transparent";
        } while (reader.jumpToNextImage());
        EXPECT_TRUE(sizes.contains(16));
        EXPECT_TRUE(sizes.contains(32));
    }
}

} // namespace
