/*
 * Checks how journal lines become vouchers and how the dialogs steer that. The fixture creates
 * three small tables on disk: the journal, the cash registers and accounts, and the identification
 * row that holds the layout setting tlac2. The first tests call buildVouchers directly and compare
 * the records; the later ones go through prepareVoucherPrint with scripted dialogs and look at the
 * job, at what the dialogs were shown and at the stored setting.
 */
#include "print/voucher/print_flow.h"

#include "platform/ui/scripted_ui.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::print;
using namespace Qt::Literals::StringLiterals;
using dbf::FieldDef;
using dbf::Table;

namespace {

// One journal line as the tests write it. The amounts come last and default to zero, so a line in
// braces lists only as many as it needs; an amount for a bank account has to be preceded by two
// cash zeros.
struct Line
{
    int porC;
    QString ucet;
    int cid;
    QDate datum;
    QString popis, nazov2;
    int64_t poklP = 0, poklV = 0, ucetP = 0, ucetV = 0;   // cents
};

// The journal, cash-and-account and identification tables of a small year.
class VoucherFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Table::create(path(u"omra.dbf"_s), {
            FieldDef::number(u"por_c"_s, 4), FieldDef::text(u"ucet"_s, 3), FieldDef::number(u"cid"_s, 4),
            FieldDef::date(u"datum"_s), FieldDef::text(u"stlp"_s, 4), FieldDef::text(u"popis"_s, 60),
            FieldDef::text(u"nazov2"_s, 60), FieldDef::number(u"pokl_p"_s, 11, 2),
            FieldDef::number(u"pokl_v"_s, 11, 2), FieldDef::number(u"ucet_p"_s, 11, 2),
            FieldDef::number(u"ucet_v"_s, 11, 2)});
        Table::create(path(u"ucpok.dbf"_s), {
            FieldDef::text(u"naz"_s, 3), FieldDef::number(u"poc_zost"_s, 12, 2),
            FieldDef::text(u"mena"_s, 3), FieldDef::text(u"nazov"_s, 30)});
        Table::create(path(u"udaje.dbf"_s), {FieldDef::text(u"farnost"_s, 50), FieldDef::number(u"tlac2"_s, 1)});
        omra = Table::open(path(u"omra.dbf"_s));
        ucpok = Table::open(path(u"ucpok.dbf"_s));
        udaje = Table::open(path(u"udaje.dbf"_s));
        // Three cash registers and one bank account. "P1" and "P12" share their beginning, so a
        // match by prefix instead of the whole name would show up.
        for (const char16_t *naz : {u"P", u"P1", u"B", u"P12"}) {
            const int r = ucpok->appendBlank();
            ucpok->setText(r, u"naz"_s, QString::fromUtf16(naz));
            ucpok->setText(r, u"mena"_s, QString::fromUtf16(naz)[0] == u'P' ? u"€"_s : u"EUR"_s);
        }
        ucpok->commitAll();
        const int r = udaje->appendBlank();
        // The value 1 selects the layout "doklad", so tests that don't touch the setting get a
        // job.
        udaje->setInteger(r, u"tlac2"_s, 1);
        udaje->commitAll();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Returns the row of the new line, counted from 0, for tests that delete it or make it the
    // current one.
    int add(const Line &l)
    {
        const int r = omra->appendBlank();
        omra->setInteger(r, u"por_c"_s, l.porC);
        omra->setText(r, u"ucet"_s, l.ucet);
        omra->setInteger(r, u"cid"_s, l.cid);
        omra->setDate(r, u"datum"_s, l.datum);
        omra->setText(r, u"popis"_s, l.popis);
        omra->setText(r, u"nazov2"_s, l.nazov2);
        omra->setMoney(r, u"pokl_p"_s, Money::fromCents(l.poklP));
        omra->setMoney(r, u"pokl_v"_s, Money::fromCents(l.poklV));
        omra->setMoney(r, u"ucet_p"_s, Money::fromCents(l.ucetP));
        omra->setMoney(r, u"ucet_v"_s, Money::fromCents(l.ucetV));
        omra->commit(r);
        return r;
    }

    // The short way to the records, without dialogs or layouts. The user interface may be left
    // out; it is passed only where a message is expected.
    std::vector<VoucherRecord> vouchers(const QString &ucet, int from, int to, ui::UiPort *ui = nullptr)
    {
        return buildVouchers(*omra, *ucpok, 2025, {from, to, ucet, false}, ui);
    }

    // Declared before the tables, so they are closed before the folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<Table> omra, ucpok, udaje;
};

// Answers the two dialogs from a script and records what they were shown.
class ScriptedDialogs : public VoucherDialogs
{
public:
    // Plays the range dialog: it may change the range, open the settings through the callback, and
    // returns false to cancel. When it is not set, the dialog is confirmed with the values it was
    // shown.
    std::function<bool(VoucherRange &, const std::function<void()> &)> range;
    // The answer of the settings dialog; without a value the dialog counts as cancelled.
    std::optional<int> layoutAnswer;
    QStringList shownRegisters;
    VoucherRange shownRange;
    std::vector<int> layoutShown;

    bool askRange(VoucherRange &r, const QStringList &registers, const std::function<void()> &settings) override
    {
        shownRegisters = registers;
        // Copied before the script runs, because the script may change the range.
        shownRange = r;
        return range ? range(r, settings) : true;
    }
    std::optional<int> askLayout(int tlac2) override
    {
        layoutShown.push_back(tlac2);
        return layoutAnswer;
    }
};

} // namespace

TEST_F(VoucherFixture, FillsEveryFieldOfAReceiptAndAPayment)
{
    add({7, u"P1"_s, 15, QDate(2025, 3, 5), u"Zbierka na kvety"_s, u"veriaci"_s, 12345});
    add({8, u"P1"_s, 16, QDate(2025, 3, 6), u"Nákup sviec"_s, u"Firma, s.r.o."_s, 0, 20001});
    const auto v = vouchers(u"P1"_s, 15, 16);
    ASSERT_EQ(v.size(), 2u);
    // The number joins register and document, "P1-15", while codkial is the journal line's own
    // number, 7. The amount 12345 cents gives the words for 123 followed by "45/100".
    const VoucherRecord receipt{u"Príjmový"_s, u"P1-15"_s, u"/2025"_s, QDate(2025, 3, 5), u"7"_s,
                                u"Prijaté od:"_s, u"Zbierka na kvety"_s, u"veriaci"_s,
                                Money::fromCents(12345), u"Jednosto dvadsaťtri 45/100"_s, u"€"_s};
    EXPECT_EQ(v[0], receipt);
    EXPECT_EQ(v[1].caky, u"Výdavkový"_s);
    EXPECT_EQ(v[1].ckto, u"Vyplatené (komu):"_s);
    EXPECT_EQ(v[1].ncislo, u"P1-16"_s);
    EXPECT_EQ(v[1].nsuma, Money::fromCents(20001));
    // The cents are padded to two places with a space, not a zero: 200,01 ends in " 1/100" after
    // the separating space, hence the two spaces.
    EXPECT_EQ(v[1].cslovom, u"Dvesto  1/100"_s);
}

TEST_F(VoucherFixture, AppliesTheThreeRulesPerLine)
{
    // A negative payment is money coming back, so it becomes a receipt of its own and is not added
    // to the other one: 3,00 received and -2,00 paid give receipts of 3,00 and 2,00, not one of
    // 5,00. A negative receipt is not turned round in the same way.
    struct Case { const char *what; int64_t in, out; std::vector<std::pair<QString, int64_t>> expected; } cases[] = {
        {"receipt and payment on one line: two vouchers, the receipt first", 1000, 250,
         {{u"Príjmový"_s, 1000}, {u"Výdavkový"_s, 250}}},
        {"negative payment: a receipt for the positive amount", 0, -700, {{u"Príjmový"_s, 700}}},
        {"receipt and negative payment: two receipts", 300, -200, {{u"Príjmový"_s, 300}, {u"Príjmový"_s, 200}}},
        {"negative receipt: no voucher", -500, 0, {}},
        {"nothing in cash: no voucher", 0, 0, {}},
    };
    for (const Case &c : cases) {
        // Removes the line of the previous case, which has the same register and number and would
        // be selected again.
        omra->zap();
        add({1, u"P"_s, 3, QDate(2025, 1, 2), u"x"_s, u"y"_s, c.in, c.out});
        const auto v = vouchers(u"P"_s, 3, 3);
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(v.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].caky, c.expected[i].first) << c.what;
            EXPECT_EQ(v[i].nsuma.cents(), c.expected[i].second) << c.what;
            EXPECT_EQ(v[i].ncislo, u"P-3"_s) << c.what;
            EXPECT_EQ(v[i].ckto, v[i].caky == u"Príjmový"_s ? u"Prijaté od:"_s : u"Vyplatené (komu):"_s) << c.what;
        }
    }
}

TEST_F(VoucherFixture, SelectsTheRegisterAndTheRangeInStoredOrder)
{
    // The selected documents are numbered 5, 3 and 4 in the order they are stored, so sorting by
    // number would give b, c, a instead of a, b, c. Each other line fails for one reason:
    // register, range, deletion or being a bank line.
    add({1, u"P1"_s, 5, QDate(2025, 1, 9), u"a"_s, {}, 100});
    add({2, u"P"_s, 4, QDate(2025, 1, 9), u"other register"_s, {}, 100});
    add({3, u"P1"_s, 3, QDate(2025, 1, 9), u"b"_s, {}, 100});
    add({4, u"P1"_s, 9, QDate(2025, 1, 9), u"beyond the range"_s, {}, 100});
    add({5, u"P1"_s, 4, QDate(2025, 1, 9), u"c"_s, {}, 0, 100});
    const int gone = add({6, u"P1"_s, 4, QDate(2025, 1, 9), u"deleted"_s, {}, 100});
    omra->markDeleted(gone);
    add({7, u"B"_s, 4, QDate(2025, 1, 9), u"bank"_s, {}, 0, 0, 5000});

    QStringList popis;
    for (const VoucherRecord &v : vouchers(u"P1"_s, 3, 5))
        popis << v.cnazov1;
    EXPECT_EQ(popis, (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    EXPECT_TRUE(vouchers(u"P1"_s, 9, 3).empty()) << "a reversed range selects nothing";
    EXPECT_TRUE(vouchers(u"P1"_s, 100, 200).empty());
    EXPECT_TRUE(vouchers(u"B"_s, 0, 9999).empty()) << "a bank line never gives a voucher";
    // The line of the other register, passed over above, is found when its own register is asked
    // for.
    EXPECT_EQ(vouchers(u"P"_s, 4, 4).size(), 1u);
}

TEST_F(VoucherFixture, CutsValuesToTheirFieldsAndLeavesHugeAmountsWithoutWords)
{
    // Sixty letters fill the journal field and are ten more than a voucher field takes. The letter
    // needs two bytes in UTF-8, so the test also shows that the cut counts characters.
    const QString longText = QString(u'ž').repeated(60);
    add({1234, u"P12"_s, 4567, QDate(2025, 12, 31), longText, longText, 250000000});
    ui::ScriptedUi ui;
    // The register is asked for in lower case and still finds the lines of "P12".
    const auto v = vouchers(u"p12"_s, 4567, 4567, &ui);
    ASSERT_EQ(v.size(), 1u);
    // Regression: a seven-character number field printed P12-4567 as P12-456, the same number
    // as P12-4568 and every other voucher of 4560 to 4569.
    EXPECT_EQ(v[0].ncislo, u"P12-4567"_s);
    EXPECT_EQ(v[0].codkial, u"1234"_s);
    EXPECT_EQ(v[0].cnazov1, longText.left(50));
    EXPECT_EQ(v[0].cnazov2, longText.left(50));
    EXPECT_EQ(v[0].cslovom, QString());
    EXPECT_EQ(v[0].nsuma, Money::fromUnits(2500000));
    // The amount of 2 500 000,00 is too large to be put into words: the user is told so once, and
    // the voucher is still made with its number and amount.
    EXPECT_EQ(ui.texts(), QStringList{u"Neviem..."_s});

    // The record set as a table holds the same values.
    writeVoucherTable(path(u"mycursor.dbf"_s), v);
    auto t = Table::open(path(u"mycursor.dbf"_s), Table::Mode::ReadOnly);
    ASSERT_EQ(t->recordCount(), 1);
    QStringList names;
    for (const FieldDef &f : t->fields())
        names << f.name;
    // The names and their order are part of the check.
    EXPECT_EQ(names.join(u' '), u"caky ncislo crok ddatum codkial ckto cnazov1 cnazov2 nsuma cslovom cmena"_s);
    EXPECT_EQ(t->text(0, u"cnazov1"_s), longText.left(50));
    EXPECT_EQ(t->text(0, u"ncislo"_s), u"P12-4567"_s);
    EXPECT_EQ(t->money(0, u"nsuma"_s), Money::fromUnits(2500000));
    EXPECT_EQ(t->date(0, u"ddatum"_s), QDate(2025, 12, 31));
}

TEST_F(VoucherFixture, DialogStartsFromTheCurrentLineAndOffersOnlyCashRegisters)
{
    add({1, u"P1"_s, 15, QDate(2025, 2, 1), u"a"_s, {}, 100});
    const int bankLine = add({2, u"B"_s, 8, QDate(2025, 2, 1), u"bank"_s, {}, 0, 0, 100});

    ScriptedDialogs d;
    auto job = prepareVoucherPrint(*omra, 0, *ucpok, *udaje, 2025, d, nullptr);
    EXPECT_EQ(d.shownRegisters, (QStringList{u"P"_s, u"P1"_s, u"P12"_s}));
    EXPECT_EQ(d.shownRange.nodd, 15);
    EXPECT_EQ(d.shownRange.ndoo, 15);
    EXPECT_EQ(d.shownRange.ucetTlac, u"P1"_s);
    EXPECT_FALSE(d.shownRange.dual);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->layout, u"doklad"_s);
    EXPECT_EQ(job->vouchers.size(), 1u);

    // On a bank line the register starts as the bank account: the run makes no voucher.
    job = prepareVoucherPrint(*omra, bankLine, *ucpok, *udaje, 2025, d, nullptr);
    EXPECT_EQ(d.shownRange.ucetTlac, u"B"_s);
    ASSERT_TRUE(job);
    // A confirmed run that finds nothing gives a job without vouchers; only a cancelled one gives
    // no job at all.
    EXPECT_TRUE(job->vouchers.empty());

    // Cancelled: nothing to print.
    d.range = [](VoucherRange &, const std::function<void()> &) { return false; };
    EXPECT_FALSE(prepareVoucherPrint(*omra, 0, *ucpok, *udaje, 2025, d, nullptr));
}

TEST_F(VoucherFixture, LayoutSettingChoosesTwoOrThreePerSheetOrNothing)
{
    add({1, u"P"_s, 1, QDate(2025, 2, 1), u"a"_s, {}, 100});
    ScriptedDialogs d;
    // Only 1 and 2 have a layout. For other values there is no job, even though the dialog was
    // confirmed and a voucher would match.
    struct Case { int tlac2; std::optional<QString> layout; } cases[] = {
        {1, u"doklad"_s}, {2, u"doklad3"_s}, {0, std::nullopt}, {3, std::nullopt}, {9, std::nullopt},
    };
    for (const Case &c : cases) {
        storeTlac2(*udaje, c.tlac2);
        auto job = prepareVoucherPrint(*omra, 0, *ucpok, *udaje, 2025, d, nullptr);
        EXPECT_EQ(job.has_value(), c.layout.has_value()) << c.tlac2;
        if (job && c.layout)
            EXPECT_EQ(job->layout, *c.layout);
    }
}

TEST_F(VoucherFixture, PrintSettingsTurnAStoredZeroIntoOneEvenWhenCancelled)
{
    ScriptedDialogs d;
    // Opens the settings from within the range dialog and then cancels the range. No job comes
    // out, so whatever changes in the table was done by the settings alone.
    d.range = [](VoucherRange &, const std::function<void()> &settings) {
        settings();
        return false;
    };

    storeTlac2(*udaje, 0);
    d.layoutAnswer = std::nullopt;
    // Row -1 means that there is no current journal line; the journal is empty in this test.
    prepareVoucherPrint(*omra, -1, *ucpok, *udaje, 2025, d, nullptr);
    // The settings dialog was shown 1 although 0 was stored, and the next check finds that 1 in
    // the table despite the cancelled dialog.
    EXPECT_EQ(d.layoutShown, std::vector<int>{1});
    EXPECT_EQ(storedTlac2(*udaje), 1);

    d.layoutAnswer = 2;
    prepareVoucherPrint(*omra, -1, *ucpok, *udaje, 2025, d, nullptr);
    // The choice is stored at once and stays, although the range dialog around it was cancelled.
    EXPECT_EQ(storedTlac2(*udaje), 2);

    // A stored value the dialog cannot show stays when the dialog is cancelled.
    storeTlac2(*udaje, 5);
    d.layoutAnswer = std::nullopt;
    prepareVoucherPrint(*omra, -1, *ucpok, *udaje, 2025, d, nullptr);
    EXPECT_EQ(storedTlac2(*udaje), 5);

    // The setting is on disk, not only in the pending record.
    udaje.reset();
    // The table was closed just before, so this reads the value back through a newly opened one.
    EXPECT_EQ(storedTlac2(*Table::open(path(u"udaje.dbf"_s))), 5);
}
