// A journal-like table and its side table appended to as one change, stopped after every step.
#include "store/paired_append.h"

#include "platform/dbf/table.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using omra::dbf::FieldDef;
using omra::dbf::Table;
using namespace omra::store;

namespace {

int liveRecords(const QString &path)
{
    auto t = Table::open(path, Table::Mode::ReadOnly);
    int n = 0;
    for (int r = 0; r < t->recordCount(); ++r)
        n += t->isDeleted(r) ? 0 : 1;
    return n;
}

} // namespace

// However far the change got, after the finish the side table holds its new records exactly
// when the main table holds its own, and the note is gone.
TEST(PairedAppend, StoppedAfterAnyStepTheSideTableAgreesWithTheMainTable)
{
    enum Stop { AfterNote, AfterSide, AfterMain, Whole };
    const struct { const char *what; Stop stop; int lines; } cases[] = {
        {"stopped after the note", AfterNote, 0},
        {"stopped after the side table", AfterSide, 0},
        {"stopped after the main table", AfterMain, 2},
        {"whole", Whole, 2},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString mainPath = dir.filePath(u"omra2026.dbf"_s), sidePath = dir.filePath(u"bvyp2026.dbf"_s);
        Table::create(mainPath, {FieldDef::text(u"ucet"_s, 3), FieldDef::number(u"suma"_s, 10, 2)});
        Table::create(sidePath, {FieldDef::text(u"ref"_s, 10)});
        const QString note = pairedAppendNote(sidePath);
        {
            auto main = Table::open(mainPath);
            auto side = Table::open(sidePath);
            // One earlier import, whole.
            side->setText(side->appendBlank(), u"ref"_s, u"R0"_s);
            main->setText(main->appendBlank(), u"ucet"_s, u"B0"_s);
            PairedAppend::begin(note, *main, 0, *side, 0).commit();
            for (int i = 1; i <= 2; ++i) {
                side->setText(side->appendBlank(), u"ref"_s, u"R%1"_s.arg(i));
                const int r = main->appendBlank();
                main->setText(r, u"ucet"_s, u"B1"_s);
                main->setInteger(r, u"suma"_s, i);
            }
            PairedAppend p = PairedAppend::begin(note, *main, 1, *side, 1);
            ASSERT_TRUE(QFileInfo::exists(note)) << c.what;
            if (c.stop >= AfterSide)
                p.commitSide();
            if (c.stop >= AfterMain)
                p.commitMain();
            if (c.stop == Whole)
                p.done();
        }   // what was not committed is gone, as when the program is stopped
        finishPairedAppend(note, mainPath, sidePath);
        EXPECT_FALSE(QFileInfo::exists(note)) << c.what;
        EXPECT_EQ(liveRecords(mainPath), 1 + c.lines) << c.what;
        EXPECT_EQ(liveRecords(sidePath), 1 + c.lines) << c.what;
    }
}
