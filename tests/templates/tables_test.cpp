// The shipped template tables: every one opens with its layout, the identification record
// carries the defaults of a fresh installation, and the caption tables agree with the codes.
#include "support.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using omra::dbf::FieldType;
using omra::testing::openShipped;

namespace {

// One row of the list below: a path relative to the program folder and the counts that the table
// must have. A record count of -1 still asks for at least one record.
struct Shipped
{
    const char *file;
    int fields;
    int records;     // -1: any number
};

TEST(ShippedTables, OpenSoundInWindows1250WithTheirLayouts)
{
    // Field counts are exact, so a field added to a template fails here until its row is changed
    // too. The journal omra.db0 must ship with 0 records, while omra1111.db0 must hold some.
    const Shipped all[] = {
        {"udaje.db0", 47, 1},     {"nast_zakl.db0", 33, 1}, {"nast_obr.db0", 44, 1},
        {"nast_tlac.db0", 44, 1}, {"kontr.db0", 5, 0},      {"PASSW.db0", 3, 1},
        {"omra.db0", 46, 0},      {"ucpok.db0", 8, -1},     {"nast.db0", 9, -1},
        {"dbf0/nast.db0", 9, -1}, {"dbf0/vykaz.db0", 61, 0}, {"omra1111.db0", 46, -1},
        {"ucpok1111.db0", 8, -1}, {"nast1111.db0", 9, -1},  {"verzia.DBF", 4, -1},
    };
    for (const Shipped &s : all) {
        // The same checks run for 15 tables, so the file name is needed to tell which one failed.
        SCOPED_TRACE(s.file);
        auto t = openShipped(QString::fromLatin1(s.file));
        EXPECT_TRUE(t->problems().isEmpty()) << t->problems().join(u"; "_s).toStdString();
        EXPECT_EQ(t->codePage(), omra::dbf::CodePage::Cp1250);
        EXPECT_EQ(t->fieldCount(), s.fields);
        if (s.records >= 0)
            EXPECT_EQ(t->recordCount(), s.records);
        else
            EXPECT_GT(t->recordCount(), 0);
        // A record marked as deleted keeps its row in a DBF file until the table is packed, so the
        // count alone would not show it.
        for (int r = 0; r < t->recordCount(); ++r)
            EXPECT_FALSE(t->isDeleted(r));
    }
}

TEST(ShippedTables, JournalHoldsTheWidestAmountsAndNoStlp_)
{
    auto t = openShipped(u"omra.db0"_s);
    EXPECT_FALSE(t->hasField(u"stlp_"_s));
    // These seven are checked by position, so a field inserted among them fails even if all the
    // names still exist. Index 4 must be stlp, without the underscore.
    const QStringList general = {u"por_c"_s, u"ucet"_s, u"cid"_s, u"datum"_s, u"stlp"_s, u"popis"_s, u"nazov2"_s};
    for (int i = 0; i < general.size(); ++i)
        EXPECT_EQ(t->field(i).name, general[i]);
    // Only a lower bound: the text fields may grow, but must not get shorter than 40 characters.
    EXPECT_GE(t->field(t->fieldIndex(u"popis"_s)).length, 40);
    EXPECT_GE(t->field(t->fieldIndex(u"nazov2"_s)).length, 40);
    for (const QString &n : {u"por_c"_s, u"cid"_s}) {
        const auto &f = t->field(t->fieldIndex(n));
        EXPECT_EQ(f.type, FieldType::Numeric);
        EXPECT_GE(f.length, 4);
    }
    // The list grows to 37 names: these 6, then p13 to p24 (12) and v25 to v43 (19).
    QStringList money = {u"pokl_p"_s, u"pokl_v"_s, u"ucet_p"_s, u"ucet_v"_s, u"prieb_v"_s, u"prieb_p"_s};
    for (int c = 13; c <= 24; ++c)
        money << u"p%1"_s.arg(c);
    for (int c = 25; c <= 43; ++c)
        money << u"v%1"_s.arg(c);
    for (const QString &n : money) {
        SCOPED_TRACE(n.toStdString());
        // ASSERT ends the test at the first missing column, because the next line needs a valid
        // field index.
        ASSERT_TRUE(t->hasField(n));
        const auto &f = t->field(t->fieldIndex(n));
        EXPECT_EQ(f.type, FieldType::Numeric);
        EXPECT_EQ(f.decimals, 2);
        // The widest amount takes a minus sign, eight digits, the point and two decimals: 1 + 8 +
        // 1 + 2 = 12 characters.
        EXPECT_GE(f.length, 12);   // -99999999.99
    }
}

TEST(ShippedTables, CodeAndRegisterTablesHaveTheirFieldOrder)
{
    auto nast = openShipped(u"nast.db0"_s);
    const QStringList codes = {u"kod"_s, u"stl"_s, u"typ"_s, u"nazov"_s, u"min"_s, u"zdan"_s, u"ord"_s, u"del"_s, u"kod_"_s};
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(nast->field(i).name, codes[i]);
    // By the order checked above, field 3 is nazov and field 6 is ord. The first has a minimum
    // width, the second an exact one.
    EXPECT_GE(nast->field(3).length, 54);
    EXPECT_EQ(nast->field(6).length, 2);

    auto ucpok = openShipped(u"ucpok.db0"_s);
    const QStringList regs = {u"naz"_s, u"poc_zost"_s, u"mena"_s, u"nazov"_s, u"cislouctu"_s, u"banka"_s, u"bic"_s, u"cd"_s};
    for (int i = 0; i < regs.size(); ++i)
        EXPECT_EQ(ucpok->field(i).name, regs[i]);
    // A year without carry-over starts with one cash register and one account, from zero.
    QStringList names;
    for (int r = 0; r < ucpok->recordCount(); ++r) {
        names << ucpok->text(r, u"naz"_s);
        EXPECT_TRUE(ucpok->money(r, u"poc_zost"_s).isZero());
    }
    // The names were gathered in row order, so this one comparison checks the number of rows,
    // their codes and that P stands before B.
    EXPECT_EQ(names, (QStringList{u"P"_s, u"B"_s}));
}

TEST(ShippedTables, IdentificationRecordIsEmptyWithTheDefaults)
{
    auto u = openShipped(u"udaje.db0"_s);
    // Everything below reads row 0, so the test stops here if the record is missing.
    ASSERT_EQ(u->recordCount(), 1);
    EXPECT_EQ(u->text(0, u"verzia"_s), u"2026.03"_s);
    EXPECT_EQ(u->text(0, u"ff12"_s), u"veriaci"_s);
    EXPECT_TRUE(u->text(0, u"ff11"_s).isEmpty());
    const std::pair<const char *, int> numbers[] = {{"dat", 1}, {"uc_n", 1}, {"tlac_prn", 1}, {"pouziv", 1}, {"tlac2", 1}};
    for (const auto &[f, v] : numbers)
        EXPECT_EQ(u->integer(0, QString::fromLatin1(f)), v) << f;
    // No password exists yet, so the prompt at start is off until the administrator sets one.
    EXPECT_TRUE(u->logical(0, u"pas"_s));
    for (const QString &f : {u"nazov1"_s, u"nazov2"_s, u"nazov3"_s, u"farnost"_s, u"dekanat"_s, u"dieceza"_s, u"adresa1"_s, u"adresa2"_s})
        EXPECT_TRUE(u->text(0, f).isEmpty()) << f.toStdString();
    // adresa2 and farnost may be wider than this, while ico and dic must have exactly 8 and 10
    // characters.
    EXPECT_GE(u->field(u->fieldIndex(u"adresa2"_s)).length, 7);
    EXPECT_GE(u->field(u->fieldIndex(u"farnost"_s)).length, 50);
    EXPECT_EQ(u->field(u->fieldIndex(u"ico"_s)).length, 8);
    EXPECT_EQ(u->field(u->fieldIndex(u"dic"_s)).length, 10);
}

TEST(ShippedTables, PasswordTableHoldsOnlyTheAdministratorWithoutAPassword)
{
    auto p = openShipped(u"PASSW.db0"_s);
    // Exactly one row: a second user left in the shipped table fails here before any name is
    // compared.
    ASSERT_EQ(p->recordCount(), 1);
    EXPECT_EQ(p->text(0, u"name"_s), u"ADMIN"_s);
    EXPECT_TRUE(p->text(0, u"passw"_s).isEmpty());
    EXPECT_EQ(p->field(p->fieldIndex(u"name"_s)).length, 15);
}

TEST(ShippedTables, CaptionTables)
{
    auto obr = openShipped(u"nast_obr.db0"_s);
    auto tlac = openShipped(u"nast_tlac.db0"_s);
    auto zakl = openShipped(u"nast_zakl.db0"_s);
    // The caption setup screen shows the print captions by position.
    const QStringList printOrder = {u"u01"_s, u"u02"_s, u"u03"_s, u"u04"_s, u"u00"_s, u"u05"_s};
    for (int i = 0; i < printOrder.size(); ++i)
        EXPECT_EQ(tlac->field(i).name, printOrder[i]);
    EXPECT_EQ(tlac->field(43).name, u"v43"_s);
    // Both tables have 44 fields, as the layout test demands. The lookup goes by name because the
    // order may differ; with equal counts, finding each name of one table in the other means that
    // they hold the same set.
    for (int i = 0; i < 44; ++i) {
        const QString n = obr->field(i).name;
        EXPECT_TRUE(tlac->hasField(n)) << n.toStdString();
        EXPECT_FALSE(obr->text(0, n).isEmpty()) << n.toStdString();
        EXPECT_FALSE(tlac->text(0, n).isEmpty()) << n.toStdString();
    }
    // The wordings that the settings screen and the loan upgrade write.
    EXPECT_EQ(obr->text(0, u"v30"_s), u"Energie         - fara"_s);
    EXPECT_EQ(obr->text(0, u"v31"_s), u"Bežné opravy - fara"_s);
    // Plain pointers are listed because a unique_ptr cannot be copied into the braces; obr and
    // tlac go on owning the tables.
    for (auto *t : {obr.get(), tlac.get()}) {
        EXPECT_EQ(t->text(0, u"p19"_s), u"Pôžičky"_s);
        EXPECT_EQ(t->text(0, u"v39"_s), u"Pôžičky"_s);
    }
    // The captions in nast_zakl start with the column number and two spaces; the other two tables
    // hold the bare wording.
    EXPECT_EQ(zakl->text(0, u"p19"_s), u"19  Pôžičky"_s);
    EXPECT_EQ(zakl->text(0, u"v39"_s), u"39  Pôžičky"_s);
}

} // namespace
