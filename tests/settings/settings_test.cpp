// The identification record's screen, the general settings and the column captions: what the
// boxes offer, the save questions, and the wording of a parish or a community.
#include "settings/captions_setup.h"
#include "settings/general_settings.h"
#include "settings/identification_form.h"
#include "session/change_recording.h"
#include "support/journal_builder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::settings;
using namespace omra::testing;
using Tab = omra::settings::CaptionsSetup::Tab;

// Readable failures: texts print as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Checks three setup objects, IdentificationForm, GeneralSettings and CaptionsSetup, against the
// tables they write to. A test sets values, prepares the answer in ys.ui, calls ok() and then
// compares the question asked with what the record holds. Where a loop tries several answers, its
// rounds share one session and its tables, so a later round starts from what the earlier one
// stored and the order of the cases matters. The fixture itself is built anew for each test.
struct SettingsTest : ::testing::Test
{
    YearSession ys;
    dbf::Table &udaje() { return ys.s.year->udaje(); }
    dbf::Table &obr() { return ys.s.year->obr(); }
};

TEST_F(SettingsTest, TheBoxesOfferWhatTheConfirmedFieldsGive)
{
    IdentificationForm form(udaje(), ys.ui);
    struct Case { const char16_t *adresa2, *psc, *obec; };
    // The town starts at the seventh character and loses its leading blanks. In "010 01 Žilina"
    // that character is the blank before the name, in "01001 Žilina" it is the Ž, and both give
    // Žilina. The blank inside "Nová Baňa" stays. The postal code loses its inner blank: 010 01
    // becomes 01001.
    const Case addresses[] = {
        {u"010 01 Žilina", u"01001", u"Žilina"},
        {u"01001 Žilina", u"01001", u"Žilina"},   // five digits, a blank, the town from the seventh
        {u"010 01   Nová Baňa", u"01001", u"Nová Baňa"},
        {u"01001", u"01001", u""},                // shorter than seven characters: no town
        {u"", u"", u""},
    };
    for (const Case &c : addresses) {
        SCOPED_TRACE(QString::fromUtf16(c.adresa2).toStdString());
        // One form takes all the addresses in turn, so the last two rows also show that a town or
        // postal code offered before is cleared, not left standing.
        ASSERT_TRUE(form.setValue(u"adresa2"_s, QString::fromUtf16(c.adresa2)));
        EXPECT_EQ(form.offered().sidlo2, QString::fromUtf16(c.adresa2));
        EXPECT_EQ(form.offered().psc, QString::fromUtf16(c.psc));
        EXPECT_EQ(form.offered().obec, QString::fromUtf16(c.obec));
    }

    ASSERT_TRUE(form.setValue(u"nazov1"_s, u"Rímskokatolícka cirkev"_s));
    ASSERT_TRUE(form.setValue(u"meno1"_s, u"Ján Kováč"_s));
    ASSERT_TRUE(form.setValue(u"tel0"_s, u"041 562 11 11"_s));
    ASSERT_TRUE(form.setValue(u"tel1"_s, u"0905 111 222"_s));
    EXPECT_EQ(form.offered().naz1, u"Rímskokatolícka cirkev"_s);
    EXPECT_EQ(form.offered().approver, u"Ján Kováč"_s);
    EXPECT_EQ(form.offered().compilerPhone, u"041 562 11 11"_s);
    // The approver's box offers the compiler's telephone as it is used.
    struct Phone { bool tel1_; const char16_t *approverPhone; };
    // With tel1_ unticked the approver's box offers tel1; ticked, it offers tel0 instead, the
    // number entered as 041 562 11 11 above.
    for (const Phone &p : {Phone{false, u"0905 111 222"}, Phone{true, u"041 562 11 11"}}) {
        form.setTicked(u"tel1_"_s, p.tel1_);
        EXPECT_EQ(form.offered().approverPhone, QString::fromUtf16(p.approverPhone));
    }
}

TEST_F(SettingsTest, TheIdentificationRecordIsStoredOnYesAndLeftOnNo)
{
    const QString before = udaje().text(0, u"nazov2"_s);
    for (ui::Answer a : {ui::Answer::No, ui::Answer::Yes}) {
        ys.ui.clear();
        IdentificationForm form(udaje(), ys.ui);
        EXPECT_EQ(form.ok(), Outcome::Close);   // nothing changed: nothing asked
        EXPECT_TRUE(ys.ui.texts().isEmpty());
        ASSERT_TRUE(form.setValue(u"nazov2"_s, u"Farnosť Žilina - Bánová"_s));
        ASSERT_TRUE(form.setValue(u"ico"_s, u"00178616"_s));
        ys.ui.answer(a);
        EXPECT_EQ(form.ok(), Outcome::Close);
        EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ OPRAVU ZÁZNAMU DO DATABÁZY?"_s});
        EXPECT_FALSE(udaje().hasPendingEdits());
        EXPECT_EQ(udaje().text(0, u"nazov2"_s), a == ui::Answer::Yes ? u"Farnosť Žilina - Bánová"_s : before);
    }
    EXPECT_EQ(udaje().integer(0, u"ico"_s), 178616);
    IdentificationForm form(udaje(), ys.ui);
    // An IČO has eight digits: the leading zeros show again (the field is a number).
    EXPECT_EQ(form.value(u"ico"_s), u"00178616"_s);
    // Ten digits do not fit the organisation number: said, and nothing changes. Nor do control
    // characters in a text, which would be printed as typed.
    EXPECT_FALSE(form.setValue(u"ico"_s, u"1234567890"_s));
    EXPECT_EQ(ys.ui.shown().last().message.icon, ui::Icon::Exclamation);
    EXPECT_FALSE(udaje().hasPendingEdits());
    for (const QString &typed : {u"Farnosť\tBánová"_s, u"Farnosť\u0001"_s, u"\u001b[31mFarnosť"_s, u"Farnosť\nBánová"_s}) {
        EXPECT_FALSE(form.setValue(u"nazov2"_s, typed)) << typed.toStdString();
        EXPECT_TRUE(ys.ui.shown().last().message.text.contains(u"obsahuje znak, ktorý sa nedá uložiť"_s));
        EXPECT_FALSE(udaje().hasPendingEdits());
    }
    // The fields that are not the screen's (the prompt switch, the data version) are not reached.
    for (const QString &field : {u"pas"_s, u"verzia"_s, u"dat"_s})
        EXPECT_FALSE(form.setValue(field, u"1"_s)) << field.toStdString();
    EXPECT_FALSE(udaje().hasPendingEdits());
}

TEST_F(SettingsTest, TheChoiceOfParishOrCommunityRewritesTheWordingWhateverTheAnswer)
{
    struct Case { int pouziv; std::optional<ui::Answer> answer; const char16_t *vr32, *v30, *v31; };
    // The rows build on each other. The second chooses 1 but answers No, so the 2 stored by the
    // first still decides and the wording stays that of a community; the third makes the same
    // choice with Yes and gets the parish wording. The value 0 gives the parish wording as well.
    const Case cases[] = {
        {2, ui::Answer::Yes, u"Náklady na komunitné priestory", u"Energie         - komunita", u"Bežné opravy - komunita"},
        {1, ui::Answer::No, u"Náklady na komunitné priestory", u"Energie         - komunita", u"Bežné opravy - komunita"},
        {1, ui::Answer::Yes, u"Náklady na farské priestory", u"Energie         - fara", u"Bežné opravy - fara"},
        {0, ui::Answer::Yes, u"Náklady na farské priestory", u"Energie         - fara", u"Bežné opravy - fara"},
        {2, ui::Answer::Yes, u"Náklady na komunitné priestory", u"Energie         - komunita", u"Bežné opravy - komunita"},
        // Closed without a change: the stored choice rewrites captions changed meanwhile.
        {2, std::nullopt, u"Náklady na komunitné priestory", u"Energie         - komunita", u"Bežné opravy - komunita"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pouziv);
        ys.ui.clear();
        // A foreign text goes in before each round, so v30 can match only if ok() really rewrote
        // it, even after a No or without a question. It is committed so that it does not count as
        // a pending edit of the screen.
        obr().setText(0, u"v30"_s, u"Plyn a elektrina"_s);
        obr().commit(0);
        GeneralSettings settings(ys.s);
        settings.setUsage(c.pouziv);
        if (c.answer)
            ys.ui.answer(*c.answer);
        EXPECT_EQ(settings.ok(), Outcome::Close);
        EXPECT_EQ(ys.ui.texts(), c.answer ? QStringList{u"CHCETE ULOŽIŤ OPRAVY DO DATABÁZY?"_s} : QStringList{});
        // This wording lives in the state of the session, not in the captions table, and has to
        // change together with v30 and v31.
        EXPECT_EQ(ys.s.state.vr_32, QString::fromUtf16(c.vr32));
        EXPECT_EQ(obr().text(0, u"v30"_s), QString::fromUtf16(c.v30));
        EXPECT_EQ(obr().text(0, u"v31"_s), QString::fromUtf16(c.v31));
        EXPECT_FALSE(obr().hasPendingEdits());
    }
    EXPECT_TRUE(ys.ui.unexpected().isEmpty());
}

TEST_F(SettingsTest, OptionsAndQuickTextsAreStoredAsChosen)
{
    GeneralSettings settings(ys.s);
    EXPECT_EQ(settings.offeredDate(), 1);
    EXPECT_EQ(settings.quickText(12), u"veriaci"_s);
    settings.setOfferedDate(2);
    EXPECT_TRUE(settings.setQuickText(11, u"zbierka v kostole"_s));
    // The refused text must leave the old one in place; the last check finds "veriaci" still in
    // ff12 after the Yes.
    EXPECT_FALSE(settings.setQuickText(12, QString(41, u'x')));   // longer than the field
    ys.ui.answer(ui::Answer::Yes);
    settings.ok();
    EXPECT_EQ(udaje().integer(0, u"dat"_s), 2);
    EXPECT_EQ(udaje().text(0, u"ff11"_s), u"zbierka v kostole"_s);
    EXPECT_EQ(udaje().text(0, u"ff12"_s), u"veriaci"_s);
}

TEST_F(SettingsTest, CaptionsRunInTheHeadersOrderAndAreStoredOnYes)
{
    const QStringList &h = CaptionsSetup::headers();
    ASSERT_EQ(h.size(), 44);
    // U00 stands fifth, between U04 and U05. From U05 on, the positions checked here equal the
    // number in the name, so index 12 is U12 and index 43 is V43.
    EXPECT_EQ(h.mid(0, 7), (QStringList{u"U01"_s, u"U02"_s, u"U03"_s, u"U04"_s, u"U00"_s, u"U05"_s, u"U06"_s}));
    EXPECT_EQ(h[12], u"U12"_s);
    EXPECT_EQ(h[13], u"P13"_s);
    EXPECT_EQ(h[25], u"V25"_s);
    EXPECT_EQ(h.last(), u"V43"_s);

    dbf::Table &tlac = ys.s.year->tlac();
    // No comes first, since after a Yes the new captions would already be stored and the No round
    // could not show that they were discarded.
    for (ui::Answer a : {ui::Answer::No, ui::Answer::Yes}) {
        ys.ui.clear();
        CaptionsSetup setup(*ys.s.year, ys.ui);
        // Index 4 means two different things: for the screen it is looked up through the header,
        // U00, and so reads field u00; for print it is simply field number 4 of the record.
        EXPECT_EQ(setup.caption(Tab::Screen, 4), obr().text(0, u"u00"_s));   // by name
        EXPECT_EQ(setup.caption(Tab::Print, 4), tlac.text(0, 4));            // by position
        EXPECT_EQ(setup.caption(Tab::Screen, 30), obr().text(0, u"v30"_s));
        ASSERT_TRUE(setup.setCaption(Tab::Screen, 4, u"Kód pohybu"_s));
        // Both tabs are changed, each kept in its own table, yet one question covers the two and
        // its answer decides both.
        ASSERT_TRUE(setup.setCaption(Tab::Print, 0, u"Č."_s));
        ys.ui.answer(a);
        EXPECT_EQ(setup.ok(), Outcome::Close);
        EXPECT_EQ(ys.ui.texts(), QStringList{u"CHCETE ULOŽIŤ ZMENY?"_s});
        // The left side is true when the new caption was stored, so the line demands it after Yes
        // and forbids it after No.
        EXPECT_EQ(obr().text(0, u"u00"_s) == u"Kód pohybu"_s, a == ui::Answer::Yes);
        EXPECT_EQ(tlac.text(0, 0) == u"Č."_s, a == ui::Answer::Yes);
    }
    ys.ui.clear();
    CaptionsSetup untouched(*ys.s.year, ys.ui);
    EXPECT_EQ(untouched.ok(), Outcome::Close);
    EXPECT_TRUE(ys.ui.texts().isEmpty());
}

// A saved change of the captions, of the identification and of the settings leaves an entry of
// the changed fields before and after in the open year's history; an edit not saved leaves none.
TEST_F(SettingsTest, SavedChangesOfCaptionsIdentificationAndSettingsGoIntoTheYearsHistory)
{
    const QByteArray key(32, '\x21');
    ys.s.historyKey = [key] { return key; };
    ys.s.state.name1 = u"Mária"_s;
    const QString nazov2 = udaje().text(0, u"nazov2"_s).trimmed();
    const QString u00 = obr().text(0, u"u00"_s).trimmed();
    for (ui::Answer a : {ui::Answer::No, ui::Answer::Yes}) {
        CaptionsSetup captions(*ys.s.year, ys.ui);
        captions.setHistory(changeRecorder(ys.s));
        ASSERT_TRUE(captions.setCaption(Tab::Screen, 4, u"Kód pohybu"_s));
        ys.ui.answer(a);
        captions.ok();
        IdentificationForm form(udaje(), ys.ui);
        form.setHistory(changeRecorder(ys.s));
        ASSERT_TRUE(form.setValue(u"nazov2"_s, u"Farnosť Bánová"_s));
        ys.ui.answer(a);
        form.ok();
    }
    GeneralSettings settings(ys.s);
    settings.setUsage(2);
    ys.ui.answer(ui::Answer::Yes);
    settings.ok();

    const store::ChangeHistory h(ys.s.folder, 2026, key);
    struct Row { const char16_t *action, *table, *before, *after; };
    const Row expected[] = {
        {u"zmena popisov obrazovky", u"nast_obr", nullptr, u"u00: Kód pohybu"},
        {u"zmena identifikačných údajov", u"udaje", nullptr, u"nazov2: Farnosť Bánová"},
        {u"zmena nastavení", u"udaje", u"pouziv: 1", u"pouziv: 2"},
        {u"zmena popisov obrazovky", u"nast_obr", u"v30: Energie         - fara; v31: Bežné opravy - fara",
         u"v30: Energie         - komunita; v31: Bežné opravy - komunita"},
    };
    const QList<store::StoredChange> all = h.entries();
    ASSERT_EQ(all.size(), std::size(expected));
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        const Row &r = expected[i];
        EXPECT_EQ(all[i].state, u'A');
        EXPECT_EQ(all[i].author.who, u"Mária"_s);
        EXPECT_EQ(all[i].entry.action, QString::fromUtf16(r.action));
        EXPECT_EQ(all[i].entry.table, QString::fromUtf16(r.table));
        EXPECT_EQ(all[i].entry.line, 0);
        if (r.before)
            EXPECT_EQ(all[i].entry.before, QString::fromUtf16(r.before));
        EXPECT_EQ(all[i].entry.after, QString::fromUtf16(r.after));
    }
    EXPECT_EQ(all[0].entry.before, u"u00: "_s + u00);
    EXPECT_EQ(all[1].entry.before, u"nazov2: "_s + nazov2);
    EXPECT_TRUE(h.verify().isEmpty());
}

// The identification belongs to the parish's books, not to the sample year: a change made while
// the sample year is open goes into the history of the newest year of the data folder.
TEST_F(SettingsTest, AChangeOfTheIdentificationInTheSampleYearGoesIntoTheNewestYearsHistory)
{
    const QByteArray key(32, '\x21');
    ys.s.historyKey = [key] { return key; };
    ys.s.year.reset();
    for (const char16_t *t : {u"omra", u"ucpok", u"nast"})
        ASSERT_TRUE(QFile::copy(ys.s.folder.path(u"DBF/"_s + QString::fromUtf16(t) + u"2026.dbf"_s),
                                ys.s.folder.path(QString::fromUtf16(t) + u"1111.DBF"_s)));
    ys.s.year = store::OpenYear::open(ys.s.folder, store::ProgramFolder::kSampleYear);
    EXPECT_EQ(sharedHistoryYear(ys.s), 2026);
    IdentificationForm form(udaje(), ys.ui);
    form.setHistory(sharedChangeRecorder(ys.s));
    ASSERT_TRUE(form.setValue(u"nazov2"_s, u"Farnosť Bánová"_s));
    ys.ui.answer(ui::Answer::Yes);
    form.ok();
    const QList<store::StoredChange> all = store::ChangeHistory(ys.s.folder, 2026, key).entries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].entry.after, u"nazov2: Farnosť Bánová"_s);
    EXPECT_FALSE(QFileInfo::exists(store::ChangeHistory::pathFor(ys.s.folder, store::ProgramFolder::kSampleYear)));
}

} // namespace
