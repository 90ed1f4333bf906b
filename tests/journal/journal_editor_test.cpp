// The editing flow of the journal screen, driven the way the screen drives it: fields entered
// and left, the navigation group entered, keys; the user answers through the scripted UI.
#include "journal/code_lists.h"
#include "journal/journal_editor.h"
#include "support/journal_fixture.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace omra;
using namespace omra::journal;
using omra::testing::cents;
using ui::Answer;

namespace {

// The tests compare whole texts, so the line breaks and the spacing inside these constants are
// part of what they check.
const QString kUnbalanced = u"Nesprávne zaúčtované!\n\n(Je rozdiel medzi sumou v pokladni resp. účtoch\na sumou v jednotlivých položkách.)"_s;
const QString kSaveNew = u"Uložiť tento nový záznam ?"_s;
const QString kSaveFix = u"Uložiť opravu ?"_s;
const QString kOffer = u"Chcete vkladať ďalší nový záznam?"_s;

// Shared ground of the tests. A test writes lines into fx, opens the editor, queues the user's
// answers and then makes the call that asks for them. A save question or a code list is answered
// inside that call, so an answer queued after it comes too late.
class Editor : public ::testing::Test
{
protected:
    // TEST_F builds its fixture without arguments, so a test that needs the other setting takes a
    // derived class that passes true. With false a new line gets today's date, with true the date
    // of the last line.
    explicit Editor(bool lastDateSetting = false) : fx(lastDateSetting) {}

    // Lines are normally written before this call, because the editor shows the last line as it
    // opens. A test that adds lines later has to call ed->open() again.
    JournalEditor &open()
    {
        fx.open();
        // The clock is fixed, so the default date is 14.03.2026 and a register that numbers by the
        // month gives 3, whatever day the tests run.
        fx.session().clock = [] { return QDate(2026, 3, 14); };
        ed = std::make_unique<JournalEditor>(fx.session());
        JournalEditor::Listener l;
        // The listener records what the editor asks of the screen and does nothing else. A focus
        // request therefore does not bring a fieldEntered call with it; the test makes that call
        // itself where it matters.
        l.focus = [this](const QString &f) { focus.append(f); };
        l.endRequested = [this] { ended = true; };
        l.openCalculator = [this] { calculatorOpened = true; };
        l.keepInField = [this](const QString &f, int cursor) { kept.append({f, cursor}); };
        ed->setListener(l);
        // 123456 cents is the result F9 would insert, shown as 1 234,56 in the calculator test.
        ed->setCalculatorResult([] { return Money::fromCents(123456); });
        ed->open();
        return *ed;
    }

    // Answers the next code list with `code`.
    void pick(CodeList list, const QString &code)
    {
        // The scripted UI is answered by row number, so the code is looked up in the same list the
        // editor will show. A test can then name codes and doesn't depend on their order.
        const ui::PickList l = codeList(*fx.session().year, list);
        for (int i = 0; i < l.rows.size(); ++i)
            if (l.rows[i][0] == code)
                return fx.ui.answerPick(i);
        // FAIL ends this helper but not the calling test, which goes on without a queued choice.
        // When several failures appear together, this one is the cause to look at first.
        FAIL() << "no code " << code.toStdString();
    }

    // m() reads the amount from the journal table, while t() asks the editor what the field shows.
    // The two can differ while a refused text stands in a field.
    Money m(const QString &field) { return fx.journal().money(ed->current(), field); }
    QString t(const QString &field) { return ed->value(field); }
    // Boxes, transient texts and the titles of the lists shown, in order.
    QStringList shown()
    {
        // Status-bar texts are left out here, so a test about a hint or a refusal reason has to
        // read fx.ui.shown() or fx.ui.texts() instead.
        QStringList l;
        for (const auto &s : fx.ui.shown())
            if (s.kind != ui::ScriptedUi::Shown::StatusBar)
                l.append(s.kind == ui::ScriptedUi::Shown::Box ? s.message.text : s.text);
        return l;
    }
    // Shows that routing filled the expected columns and nothing besides: an amount left behind in
    // an old column fails here under that column's name.
    void expectNoOtherAmounts(const QStringList &allowed)
    {
        for (const QString &f : amountFields())
            if (!allowed.contains(f))
                EXPECT_TRUE(m(f).isZero()) << f.toStdString();
    }
    // The raw file content, for showing that a discarded edit left no trace on disk. A file that
    // cannot be opened gives an empty array.
    QByteArray journalBytes() const
    {
        QFile f(fx.journalPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before ed, so it is destroyed after it: the editor works on the session that fx
    // owns and must go first.
    omra::testing::JournalFixture fx;
    std::unique_ptr<JournalEditor> ed;
    // The focus requests in the order they came. Tests look at the last one, or clear the list
    // before the step they check.
    QStringList focus;
    QList<std::pair<QString, int>> kept;   // the fields that kept a refused value, with the cursor
    bool ended = false;
    bool calculatorOpened = false;
};

class EditorLastDate : public Editor
{
protected:
    EditorLastDate() : Editor(true) {}
};

} // namespace

// Follows one new line from the state without a register, through the choice of B, and back to no
// register, checking at each stage which fields can be typed in and where the focus goes next.
TEST_F(Editor, AddOnEmptyJournalWithTodaysDate)
{
    open();
    ASSERT_TRUE(ed->startAdd(false));
    EXPECT_EQ(t(u"por_c"_s), u"1"_s);
    EXPECT_EQ(t(u"datum"_s), u"14.03.2026"_s);
    EXPECT_EQ(t(u"ucet"_s), QString());
    EXPECT_EQ(t(u"cid"_s), u"0"_s);
    // The id is the register, a hyphen and the number. With no register chosen the first part is
    // empty and the number is 0, which leaves "-0".
    EXPECT_EQ(ed->documentId(), u"-0"_s);
    EXPECT_EQ(focus, QStringList{u"datum"_s});
    // The register decides which pair of amounts may be typed. Without one, the cash pair and the
    // bank pair are both closed, though the code field is already open.
    for (const QString &f : moneyFields())
        EXPECT_FALSE(ed->isEnabled(f));
    EXPECT_TRUE(ed->isEnabled(u"stlp"_s));
    EXPECT_FALSE(ed->isEnabled(u"p13"_s));
    // These three flags of the program state stand for an add in progress. They are checked again
    // after a save and after a refused add, where they have to be down.
    EXPECT_TRUE(fx.session().state.q && fx.session().state.newLine && fx.session().state.lano);

    // choosing the register fills in its document number and enables its pair
    ed->fieldEntered(u"ucet"_s);
    ed->fieldLeft(u"ucet"_s, u"B"_s);
    EXPECT_EQ(t(u"cid"_s), u"3"_s);   // B numbers by the month
    EXPECT_EQ(ed->documentId(), u"B-3"_s);
    EXPECT_TRUE(ed->isEnabled(u"ucet_p"_s));
    EXPECT_FALSE(ed->isEnabled(u"pokl_p"_s));

    // the list of all codes: the code is stored, nothing routed, and the amount is next
    pick(CodeList::All, u"1500"_s);
    // Entering the code field opens the list by itself, so the choice was queued just before. With
    // B as register, the next field is the bank receipt.
    ed->fieldEntered(u"stlp"_s);
    EXPECT_EQ(t(u"stlp"_s), u"1500"_s);
    EXPECT_EQ(focus.last(), u"ucet_p"_s);
    expectNoOtherAmounts({});
    // without a register there is no amount to type: back to the register
    ed->fieldLeft(u"ucet"_s, QString());
    pick(CodeList::All, u"2500"_s);
    ed->fieldEntered(u"stlp"_s);
    EXPECT_EQ(focus.last(), u"ucet"_s);
    EXPECT_TRUE(fx.ui.unexpected().isEmpty());
}

TEST_F(Editor, AddSetsTheCashAndBankSumsOfTheJournal)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 1000}, {u"pokl_v"_s, 200}});
    fx.line(u"B"_s, 1, {{u"ucet_p"_s, 500}, {u"ucet_v"_s, 50}});
    fx.line(QString(), 0, {{u"pokl_p"_s, 100}, {u"ucet_v"_s, 1000}});   // by the pairs, whatever the register
    open();
    ASSERT_TRUE(ed->startAdd(false));
    const ProgramState &st = fx.session().state;
    // Receipts are 10,00 + 5,00 + 1,00 = 16,00 and payments 2,00 + 0,50 + 10,00 = 12,50. The cash
    // difference is 11,00 - 2,00 = 9,00, the bank difference 5,00 - 10,50 = -5,50. The third line
    // has no register and still counts on both sides.
    EXPECT_EQ(st.sumprij, cents(1600));
    EXPECT_EQ(st.sumvydaj, cents(1250));
    EXPECT_EQ(st.sumrozdiel_p, cents(900));
    EXPECT_EQ(st.sumrozdiel_u, cents(-550));
}

// The last-date setting has no line to take a date from here, so the field stays empty and does
// not fall back to today. Numbering by P works without a date and starts at 1.
TEST_F(EditorLastDate, AddOnEmptyJournalWithTheLastDateOffersNoDate)
{
    open();
    ASSERT_TRUE(ed->startAdd(false));
    EXPECT_EQ(t(u"datum"_s), QString());
    ed->fieldLeft(u"ucet"_s, u"P"_s);
    EXPECT_EQ(t(u"cid"_s), u"1"_s);
    EXPECT_TRUE(ed->isEnabled(u"pokl_v"_s));
}

TEST_F(EditorLastDate, AddNumbersTheDocumentByTheRegistersMode)
{
    struct Case { int mode; const char16_t *cid; const char16_t *id; };
    // The last line is B3 number 41 of 20.05.2026. Mode 1 counts on to 42, mode 2 takes the month
    // of the date, 5, and mode 0 keeps 41. The earlier P line with number 9 shows that another
    // register's numbers play no part.
    for (const Case c : {Case{1, u"42", u"B3-42"}, Case{2, u"5", u"B3-5"}, Case{0, u"41", u"B3-41"}}) {
        SCOPED_TRACE(c.mode);
        // A fixture of its own for each mode, because the mode is written into the register table
        // before the year is opened.
        omra::testing::JournalFixture f(true);
        {
            // The inner block ends the table's life once the mode is committed, so the year opened
            // below reads it from the file.
            auto reg = dbf::Table::open(f.p(u"DBF/ucpok2026.dbf"));
            reg->setInteger(3, u"cd"_s, c.mode);
            reg->commitAll();
        }
        f.line(u"P"_s, 9);
        f.line(u"B3"_s, 41, {}, {}, {}, {}, QDate(2026, 5, 20));
        f.open();
        JournalEditor e(f.session());
        e.open();
        ASSERT_TRUE(e.startAdd(false));
        EXPECT_EQ(e.value(u"ucet"_s), u"B3"_s);
        EXPECT_EQ(e.value(u"cid"_s), QString::fromUtf16(c.cid));
        EXPECT_EQ(e.documentId(), QString::fromUtf16(c.id));
        EXPECT_EQ(e.value(u"datum"_s), u"20.05.2026"_s);
        EXPECT_EQ(e.value(u"por_c"_s), u"3"_s);
    }
}

// The whole path of a normal entry: the amount is typed, the receipt list gives the code, the code
// decides the column, the line is saved and the offer of a further line is declined.
TEST_F(Editor, AddRoutesTheAmountAndSavesTheLineToDisk)
{
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 1000}, {u"p13"_s, 1000}}, u"1300"_s, u"Zvonček"_s);
    open();
    ASSERT_TRUE(ed->startAdd(false));
    EXPECT_EQ(t(u"cid"_s), u"4"_s);
    ed->fieldLeft(u"popis"_s, u"Zbierka na charitu"_s);
    ed->fieldEntered(u"pokl_p"_s);
    pick(CodeList::Receipt, u"1410"_s);
    fx.ui.answer(Answer::Yes);   // save
    fx.ui.answer(Answer::No);    // no further line
    // Leaving the amount sets off the whole chain: the list, the routing to p14, the move to the
    // navigation group, the save question and the offer. All three answers therefore had to be
    // waiting.
    ed->fieldLeft(u"pokl_p"_s, u"100,50"_s);

    EXPECT_EQ(shown(), (QStringList{u"Príjem"_s, kSaveNew, kOffer}));
    // One request comes from the start of the add and one from the finished amount. Between them
    // the editor asks for no other field.
    EXPECT_EQ(focus, (QStringList{u"datum"_s, kNavigationFocus}));
    EXPECT_EQ(ed->current(), 1);
    EXPECT_EQ(m(u"pokl_p"_s), cents(10050));
    EXPECT_EQ(m(u"p14"_s), cents(10050));
    expectNoOtherAmounts({u"pokl_p"_s, u"p14"_s});
    EXPECT_EQ(t(u"stlp"_s), u"1410"_s);
    EXPECT_EQ(ed->movementName(), u"Zbierka pri Božom hrobe"_s);
    EXPECT_EQ(ed->editKind(), EditKind::None);
    const ProgramState &st = fx.session().state;
    // The flags of the add are down again, and so is lnie, because the offer it stands for was put
    // and answered.
    EXPECT_FALSE(st.q || st.newLine || st.lano || st.lnie || st.lukaz);
    EXPECT_FALSE(fx.journal().hasPendingEdits());

    // on disk: the year reopened finds the line as saved
    fx.session().year.reset();
    // Opened anew and for reading only, so the values come from the file and not from the table
    // the editor wrote to. From here on neither fx.journal() nor ed can be used, since the
    // session's year is gone.
    auto j = dbf::Table::open(fx.journalPath(), dbf::Table::Mode::ReadOnly);
    ASSERT_EQ(j->recordCount(), 2);
    EXPECT_EQ(j->integer(1, u"por_c"_s), 2);
    EXPECT_EQ(j->integer(1, u"cid"_s), 4);
    EXPECT_EQ(j->text(1, u"popis"_s), u"Zbierka na charitu"_s);
    EXPECT_EQ(j->money(1, u"p14"_s), cents(10050));
    EXPECT_TRUE(fx.ui.unexpected().isEmpty());
}

TEST_F(Editor, YesToTheOfferStartsAnotherAddWithoutMoving)
{
    fx.line(u"P"_s, 3);
    open();
    ed->startAdd(false);
    ed->fieldEntered(u"pokl_p"_s);
    pick(CodeList::Receipt, u"1500"_s);
    fx.ui.answer(Answer::Yes);
    fx.ui.answer(Answer::Yes);
    ed->fieldLeft(u"pokl_p"_s, u"20"_s);
    EXPECT_EQ(ed->editKind(), EditKind::Add);
    EXPECT_EQ(ed->current(), 2);
    EXPECT_EQ(t(u"por_c"_s), u"3"_s);
    EXPECT_EQ(t(u"cid"_s), u"5"_s);

    // the new add is discarded; a click on ">>l" first asks with its own wording
    fx.ui.clear();
    fx.ui.answer(Answer::No);   // do not save
    // The click is held up by the save question. After No the unsaved line is dropped, no offer
    // follows, and the last line is the one saved before, at index 1.
    ed->navigationClicked(NavButton::Last);
    EXPECT_EQ(shown(), QStringList{kSaveNew});
    EXPECT_EQ(fx.journal().recordCount(), 2);
    EXPECT_EQ(ed->current(), 1);
}

TEST_F(Editor, OfferWordingDependsOnTheButton)
{
    fx.line(u"P"_s, 3);
    open();
    // Raised by hand to stand for a line just saved. The exit button leaves the flag up, so the
    // following button still puts the offer, and putting it lowers the flag even when the answer
    // is No.
    fx.session().state.lnie = true;
    fx.ui.answer(Answer::No);
    EXPECT_TRUE(ed->navigationFocused(NavButton::Exit));   // no offer at the exit button
    EXPECT_TRUE(ed->navigationFocused(NavButton::Last));
    EXPECT_EQ(shown(), QStringList{u"CHCETE vkladať ďalší nový záznam?"_s});
    EXPECT_FALSE(fx.session().state.lnie);
}

TEST_F(Editor, NoToTheSaveQuestionLeavesTheJournalAsItWas)
{
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 1000}, {u"p13"_s, 1000}});
    fx.line(u"B"_s, 8, {{u"ucet_p"_s, 500}, {u"p15"_s, 500}});
    open();
    // Taken before the edit starts. Comparing the bytes is stricter than counting lines: a changed
    // header or an overwritten record would show as well.
    const QByteArray before = journalBytes();
    // The copy starts from the first line on purpose. After No the editor shows the last line, not
    // the one that was copied.
    ed->goTo(0);
    ed->startAdd(true);
    ed->fieldLeft(u"popis"_s, u"nič"_s);
    fx.ui.answer(Answer::No);
    ed->pageKey(PageKey::PageDown);
    EXPECT_EQ(shown(), QStringList{kSaveNew});
    EXPECT_EQ(fx.journal().recordCount(), 2);
    EXPECT_FALSE(fx.journal().hasPendingEdits());
    EXPECT_EQ(ed->current(), 1);          // the last line is shown
    EXPECT_EQ(ed->documentId(), u"B-8"_s);
    EXPECT_FALSE(fx.session().state.lnie);
    EXPECT_EQ(journalBytes(), before);
}

// A copy mixes two lines: texts, code and amounts come from the line on screen, while register and
// document number continue the last line, here P 3, giving P 4.
TEST_F(Editor, CopyOfABankLineTakesTheLastLinesRegister)
{
    fx.line(u"B"_s, 5, {{u"ucet_p"_s, 2000}, {u"p15"_s, 2000}}, u"1500"_s, u"Dar"_s, u"Obec"_s);
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 500}, {u"p13"_s, 500}});
    open();
    ed->goTo(0);
    ASSERT_TRUE(ed->startAdd(true));
    EXPECT_TRUE(ed->isCopy());
    EXPECT_EQ(ed->current(), 2);
    EXPECT_EQ(t(u"ucet"_s), u"P"_s);
    EXPECT_EQ(t(u"cid"_s), u"4"_s);
    EXPECT_EQ(t(u"por_c"_s), u"3"_s);
    EXPECT_EQ(m(u"ucet_p"_s), cents(2000));
    EXPECT_EQ(m(u"p15"_s), cents(2000));
    EXPECT_EQ(t(u"stlp"_s), u"1500"_s);
    EXPECT_EQ(t(u"popis"_s), u"Dar"_s);
    EXPECT_EQ(t(u"nazov2"_s), u"Obec"_s);
    // The open pair follows the new register P, while the copied 20,00 still lies in the bank
    // receipt, which is closed. The amount is not moved along with the register in a copy.
    EXPECT_TRUE(ed->isEnabled(u"pokl_p"_s));
    EXPECT_FALSE(ed->isEnabled(u"ucet_p"_s));
}

// In an add, routing fills the column of the new code and leaves the others alone. The copy
// brought 5,00 in p14, the new code puts 5,00 in p15, and 10,00 in columns against 5,00 in cash
// raises the warning.
TEST_F(Editor, CopyRoutedAnewKeepsTheOldColumnAndWarns)
{
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 500}, {u"p14"_s, 500}}, u"1410"_s);
    open();
    ed->startAdd(true);
    ed->fieldEntered(u"pokl_p"_s);
    pick(CodeList::Receipt, u"1500"_s);
    fx.ui.answer(Answer::Yes);
    fx.ui.answer(Answer::No);
    // The same amount is typed again, yet the list opens and the routing runs: in an add an
    // unchanged amount counts as an entry.
    ed->fieldLeft(u"pokl_p"_s, u"5,00"_s);
    EXPECT_EQ(shown(), (QStringList{u"Príjem"_s, kUnbalanced, kSaveNew, kOffer}));
    EXPECT_EQ(m(u"p14"_s), cents(500));
    EXPECT_EQ(m(u"p15"_s), cents(500));
    // The warning only informs. The save question follows it, and Yes keeps the unbalanced line.
    EXPECT_EQ(fx.journal().recordCount(), 2);
}

// Unlike an add, a guided correction empties the old columns before it fills the new one: p14 and
// prieb_p are both cleared and p15 takes the whole 60,00, so no warning comes.
TEST_F(Editor, GuidedCorrectionReroutesAChangedAmount)
{
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 5000}, {u"p14"_s, 5000}, {u"prieb_p"_s, 100}}, u"1410"_s);
    open();
    ASSERT_TRUE(ed->startGuidedCorrection());
    EXPECT_TRUE(fx.session().state.opr);
    EXPECT_TRUE(ed->isEnabled(u"pokl_v"_s));
    // Columns are closed in a guided correction, since their amounts follow from the code. Both
    // cash amounts are open because the register is P.
    EXPECT_FALSE(ed->isEnabled(u"p14"_s));
    ed->fieldEntered(u"pokl_p"_s);
    pick(CodeList::Receipt, u"1500"_s);
    fx.ui.answer(Answer::Yes);
    ed->fieldLeft(u"pokl_p"_s, u"60"_s);
    EXPECT_EQ(shown(), (QStringList{u"Príjem"_s, kSaveFix}));
    EXPECT_EQ(m(u"pokl_p"_s), cents(6000));
    EXPECT_EQ(m(u"p15"_s), cents(6000));
    expectNoOtherAmounts({u"pokl_p"_s, u"p15"_s});
    EXPECT_EQ(fx.journal().recordCount(), 1);
    EXPECT_FALSE(fx.journal().hasPendingEdits());
    // A corrected line brings no offer of a further one, so the flag for it stays down.
    EXPECT_FALSE(fx.session().state.lnie);
}

TEST_F(Editor, GuidedCorrectionWithoutChangesAsksNothing)
{
    fx.line(u"P"_s, 3, {{u"pokl_p"_s, 5000}, {u"p14"_s, 5000}}, u"1410"_s, u"Zbierka"_s);
    open();
    ed->startGuidedCorrection();
    // Each field is left with exactly the value it shows. That must not count as a change, or
    // passing through with Tab would write to the journal, open code lists and ask for a save.
    for (const QString &f : {u"por_c"_s, u"datum"_s, u"ucet"_s, u"cid"_s, u"popis"_s, u"pokl_p"_s, u"pokl_v"_s}) {
        ed->fieldEntered(f);
        ed->fieldLeft(f, ed->value(f));
    }
    EXPECT_FALSE(fx.journal().hasPendingEdits());
    ed->pageKey(PageKey::PageDown);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(ed->editKind(), EditKind::None);
    EXPECT_FALSE(fx.session().state.q);
}

TEST_F(Editor, GuidedCodeFieldReroutesTheExistingAmount)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 5000}, {u"p14"_s, 5000}}, u"1410"_s);
    fx.line(u"P"_s, 2, {{u"pokl_p"_s, 10000}, {u"pokl_v"_s, 3000}, {u"p13"_s, 10000}, {u"v25"_s, 3000}});
    fx.line(u"P"_s, 3);
    open();

    ed->goTo(0);
    ed->startGuidedCorrection();
    pick(CodeList::Receipt, u"1200"_s);
    fx.ui.answer(Answer::Yes);
    // With an amount on one side, entering the code field asks for a code of that side, moves the
    // 50,00 from p14 to prieb_p and goes straight on to the save question.
    ed->fieldEntered(u"stlp"_s);
    EXPECT_EQ(fx.journal().money(0, u"prieb_p"_s), cents(5000));
    EXPECT_TRUE(fx.journal().money(0, u"p14"_s).isZero());
    EXPECT_EQ(fx.journal().text(0, u"stlp"_s), u"1200"_s);

    // both sides: both lists in turn, the later choice counts, the first amount moves
    fx.ui.clear();
    ed->goTo(1);
    ed->startGuidedCorrection();
    pick(CodeList::Receipt, u"1500"_s);
    pick(CodeList::Payment, u"4300"_s);
    fx.ui.answer(Answer::Yes);
    ed->fieldEntered(u"stlp"_s);
    // Code 4300 was chosen last, so v43 takes the first amount, the receipt of 100,00, while the
    // cash payment stays at 30,00. Columns and cash no longer agree, which is why the warning
    // comes before the save question.
    EXPECT_EQ(shown(), (QStringList{u"Príjem"_s, u"Výdaj"_s, kUnbalanced, kSaveFix}));
    EXPECT_EQ(fx.journal().text(1, u"stlp"_s), u"4300"_s);
    EXPECT_EQ(fx.journal().money(1, u"v43"_s), cents(10000));
    EXPECT_EQ(fx.journal().money(1, u"pokl_v"_s), cents(3000));
    EXPECT_TRUE(fx.journal().money(1, u"p13"_s).isZero());

    // no amount: no list, nothing changes
    fx.ui.clear();
    ed->goTo(2);
    ed->startGuidedCorrection();
    ed->fieldEntered(u"stlp"_s);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(fx.journal().hasPendingEdits());
}

TEST_F(Editor, GuidedRegisterChangeRenumbersAndMovesThePair)
{
    struct Case { int rec; const char16_t *to; const char16_t *cid; const char16_t *receiptField; const char16_t *paymentField; };
    // The columns are the line to change, its new register, the expected number and the pair that
    // must hold the amounts afterwards. In the middle of the journal the number becomes 0; on the
    // last line it is the new register's next: 1 for the unused B3, 5 for P after 3 and 4.
    const Case cases[] = {
        {0, u"B", u"0", u"ucet_p", u"ucet_v"},     // cash to bank in the middle: document 0
        {1, u"P1", u"0", u"pokl_p", u"pokl_v"},    // cash to cash in the middle: amounts stay
        {2, u"B3", u"1", u"ucet_p", u"ucet_v"},    // the last line: B3's next number
        {2, u"P", u"5", u"pokl_p", u"pokl_v"},     // the last line, bank to cash: P's next number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rec);
        omra::testing::JournalFixture f;
        f.line(u"P"_s, 3, {{u"pokl_p"_s, 1000}, {u"pokl_v"_s, 50}, {u"p14"_s, 1000}});
        f.line(u"P"_s, 4, {{u"pokl_v"_s, 200}, {u"v25"_s, 200}});
        f.line(u"B"_s, 7, {{u"ucet_p"_s, 300}, {u"ucet_v"_s, 20}, {u"p15"_s, 300}});
        f.open();
        const dbf::Table &j = f.journal();
        // Read before the edit, because j is the live table and shows the new state afterwards.
        // One pair of each line is empty, so adding the two gives the amount whichever pair holds
        // it.
        const Money receipt = j.money(c.rec, u"pokl_p"_s) + j.money(c.rec, u"ucet_p"_s);
        const Money payment = j.money(c.rec, u"pokl_v"_s) + j.money(c.rec, u"ucet_v"_s);
        JournalEditor e(f.session());
        e.open();
        e.goTo(c.rec);
        e.startGuidedCorrection();
        e.fieldEntered(u"ucet"_s);
        e.fieldLeft(u"ucet"_s, QString::fromUtf16(c.to));
        EXPECT_EQ(e.value(u"cid"_s), QString::fromUtf16(c.cid));
        EXPECT_EQ(e.documentId(), QString::fromUtf16(c.to) + u'-' + QString::fromUtf16(c.cid));
        const QString rf = QString::fromUtf16(c.receiptField), pf = QString::fromUtf16(c.paymentField);
        EXPECT_EQ(j.money(c.rec, rf), receipt);
        EXPECT_EQ(j.money(c.rec, pf), payment);
        // The remaining fields of the other pair must be empty: the amounts are moved, not copied,
        // and would otherwise count twice.
        for (const QString &other : moneyFields())
            if (other != rf && other != pf)
                EXPECT_TRUE(j.money(c.rec, other).isZero()) << other.toStdString();
        EXPECT_TRUE(e.isEnabled(rf) && e.isEnabled(pf));
        // Renumbering and moving happen without any message. The edit is left open, as the save is
        // not the subject here.
        EXPECT_TRUE(f.ui.texts().isEmpty());
    }
}

TEST_F(Editor, NegativeBalanceWarnings)
{
    // P opens at 100,00; B at 500,00; P1 at 0 with a payment of 50,00 already.
    fx.line(u"P1"_s, 0, {{u"pokl_v"_s, 5000}, {u"v25"_s, 5000}});
    fx.line(u"B"_s, 2, {{u"ucet_v"_s, 10000}, {u"v25"_s, 10000}});
    // Together with the lines above this leaves P at 100,00 - 20,00 = 80,00, B at 500,00 - 100,00
    // = 400,00 and P1 at -50,00, the figures the messages below quote.
    fx.line(u"P"_s, 1, {{u"pokl_v"_s, 2000}, {u"v25"_s, 2000}});
    open();

    // add, cash payment above the balance, Cancel: back to the receipt, nothing routed
    ed->startAdd(false);
    fx.ui.answer(Answer::Cancel);
    ed->fieldEntered(u"pokl_v"_s);
    ed->fieldLeft(u"pokl_v"_s, u"150"_s);
    ASSERT_EQ(fx.ui.shown().size(), 2);   // the status-bar text, then the box
    const ui::Message box = fx.ui.shown().last().message;
    EXPECT_EQ(box.icon, ui::Icon::Exclamation);
    EXPECT_EQ(box.buttons, ui::Buttons::OkCancel);
    // The second button, Cancel, is the default, so a hasty Enter goes back to the amounts and
    // does not accept the negative balance.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.title, u"Pozor!"_s);
    EXPECT_EQ(box.text, u"V pokladni bude mínusový zostatok!\n\nStav pokladne pred operáciou:  80,00"_s);
    EXPECT_EQ(focus.last(), u"pokl_p"_s);
    EXPECT_EQ(ed->editKind(), EditKind::Add);

    // the same with OK goes on to the payment list
    fx.ui.clear();
    fx.ui.answer(Answer::Ok);
    pick(CodeList::Payment, u"2500"_s);
    fx.ui.answer(Answer::No);
    // Leaving the field again with the same 150,00 repeats the check. OK lets the entry go on to
    // its list, and No at the end drops the line so that the next part starts clean.
    ed->fieldLeft(u"pokl_v"_s, u"150"_s);
    EXPECT_EQ(shown(), (QStringList{u"V pokladni bude mínusový zostatok!\n\nStav pokladne pred operáciou:  80,00"_s, u"Výdaj"_s, kSaveNew}));

    // add on a bank register: the bank wording
    fx.ui.clear();
    ed->startAdd(false);
    ed->fieldLeft(u"ucet"_s, u"B"_s);
    fx.ui.answer(Answer::Cancel);
    // One cent above the 400,00 on the account, the smallest payment that takes it below zero.
    ed->fieldLeft(u"ucet_v"_s, u"400,01"_s);
    EXPECT_EQ(shown(), QStringList{u"Na účte bude mínusový zostatok!\n\nStav účtu pred operáciou:  400,00"_s});
    EXPECT_EQ(focus.last(), u"ucet_p"_s);
    fx.ui.answer(Answer::No);
    ed->pageKey(PageKey::PageDown);

    // a zero cash payment on a register already below zero warns too
    fx.ui.clear();
    ed->startAdd(false);
    ed->fieldLeft(u"ucet"_s, u"P1"_s);
    fx.ui.answer(Answer::Cancel);
    // An empty text counts as zero. The test is on the balance after the payment, and -50,00 - 0
    // is still below zero.
    ed->fieldLeft(u"pokl_v"_s, QString());
    EXPECT_EQ(shown(), QStringList{u"V pokladni bude mínusový zostatok!\n\nStav pokladne pred operáciou:  -50,00"_s});
    fx.ui.answer(Answer::No);
    ed->pageKey(PageKey::PageDown);

    // guided correction: a bank payment above the balance is not warned, a cash payment is
    fx.ui.clear();
    ed->goTo(1);
    ed->startGuidedCorrection();
    ed->fieldEntered(u"ucet_v"_s);
    pick(CodeList::Payment, u"2500"_s);
    fx.ui.answer(Answer::No);
    // 900,00 is more than the account holds, yet the payment list comes at once. Outside a guided
    // correction the bank field does warn, as shown above.
    ed->fieldLeft(u"ucet_v"_s, u"900"_s);
    EXPECT_EQ(shown(), (QStringList{u"Výdaj"_s, kSaveFix}));

    fx.ui.clear();
    ed->goTo(2);
    ed->startGuidedCorrection();
    ed->fieldEntered(u"pokl_v"_s);
    fx.ui.answer(Answer::Cancel);
    // The message quotes 80,00, the balance with this line's old payment of 20,00 already taken
    // off. 100,01 is too much even if those 20,00 are counted back.
    ed->fieldLeft(u"pokl_v"_s, u"100,01"_s);
    EXPECT_EQ(shown(), QStringList{u"V pokladni bude mínusový zostatok!\n\nStav pokladne pred operáciou:  80,00"_s});
    EXPECT_TRUE(fx.ui.unexpected().isEmpty());
}

TEST_F(Editor, MovingWithButtonsAndKeys)
{
    open();
    struct Empty { NavButton b; const char16_t *text; };
    // The wording is compared to the last character: the button for the last line has an
    // exclamation mark, the other buttons and the keys do not.
    for (const Empty e : {Empty{NavButton::First, u"DATABÁZA JE PRÁZDNA"}, Empty{NavButton::Previous, u"DATABÁZA JE PRÁZDNA"},
                          Empty{NavButton::Next, u"DATABÁZA JE PRÁZDNA"}, Empty{NavButton::Last, u"DATABÁZA JE PRÁZDNA!"}}) {
        fx.ui.clear();
        ed->navigationClicked(e.b);
        EXPECT_EQ(shown(), QStringList{QString::fromUtf16(e.text)});
    }
    for (PageKey k : {PageKey::PageUp, PageKey::PageDown, PageKey::Home, PageKey::End}) {
        fx.ui.clear();
        ed->pageKey(k);
        EXPECT_EQ(shown(), QStringList{u"DATABÁZA JE PRÁZDNA"_s});
    }
    // With no line to show, fields and counter are empty texts, not zeros.
    EXPECT_EQ(ed->value(u"popis"_s), QString());
    EXPECT_EQ(ed->counterText(), QString());
}

TEST_F(Editor, MovingThroughLines)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    fx.line(u"B12"_s, 7, {{u"ucet_p"_s, 100}});   // unbalanced
    fx.line(u"P1"_s, 30);
    open();
    EXPECT_EQ(ed->current(), 2);   // opens on the last line
    EXPECT_EQ(ed->documentId(), u"P1-30"_s);
    EXPECT_EQ(ed->counterText(), u"3"_s);

    // One row serves buttons and keys, so `what` holds the number of either enum and `key` tells
    // which. The rows form one walk: each starts where the one before it ended, so they can't be
    // reordered freely.
    struct Step { bool key; int what; int at; const char16_t *shown; };
    const Step steps[] = {
        {false, int(NavButton::Next), 2, u"POSLEDNÝ ZÁZNAM"},
        {true, int(PageKey::PageDown), 2, u"Posledný záznam."},
        {false, int(NavButton::First), 0, u""},
        {false, int(NavButton::Previous), 0, u"PRVÝ ZÁZNAM"},
        {true, int(PageKey::PageUp), 0, u"Prvý záznam."},
        {true, int(PageKey::End), 2, u""},
        {true, int(PageKey::Home), 0, u""},
        {true, int(PageKey::PageDown), 1, u""},
        {false, int(NavButton::Last), 2, u"" /* after the warning below */},
    };
    for (const Step &s : steps) {
        fx.ui.clear();
        if (s.key)
            ed->pageKey(PageKey(s.what));
        else
            ed->navigationClicked(NavButton(s.what));
        EXPECT_EQ(ed->current(), s.at);
        QStringList expected;
        // The key has to be tested too, since a PageKey may have the same number as
        // NavButton::Last. This is the one step that leaves the unbalanced line at index 1.
        if (s.what == int(NavButton::Last) && !s.key)
            expected.append(kUnbalanced);   // the line being left is checked before the move
        if (*s.shown)
            expected.append(QString::fromUtf16(s.shown));
        EXPECT_EQ(shown(), expected) << s.at;
    }
    ed->goTo(1);
    EXPECT_EQ(ed->documentId(), u"B12-7"_s);
    EXPECT_EQ(ed->counterText(), u"2"_s);
}

TEST_F(Editor, PageKeysDuringAnEdit)
{
    fx.line(u"P"_s, 1);
    open();
    ed->startAdd(false);
    ed->pageKey(PageKey::Home);
    ed->pageKey(PageKey::End);
    // Home and End are ignored during an edit, and so is PageUp until reactivated() has been
    // called. PageDown needs no such call; other tests end an add with it directly.
    ed->pageKey(PageKey::PageUp);   // not yet: the screen has not been re-activated
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(ed->editKind(), EditKind::Add);
    // Re-activation leaves the add running; its effect is that PageUp now ends the edit by way of
    // the save question.
    ed->reactivated();              // a list or an overview closed
    EXPECT_EQ(ed->editKind(), EditKind::Add);
    fx.ui.answer(Answer::No);
    ed->pageKey(PageKey::PageUp);
    EXPECT_EQ(shown(), QStringList{kSaveNew});
    EXPECT_EQ(focus.last(), kNavigationFocus);
    EXPECT_EQ(fx.journal().recordCount(), 1);
}

TEST_F(Editor, FreeCorrectionEditsEveryFieldWithoutRouting)
{
    // Checked while there is still no line. The two lines are written afterwards, which is why the
    // editor is opened a second time below.
    EXPECT_FALSE(open().startFreeCorrection());   // an empty journal: nothing to correct
    fx.line(u"B"_s, 2, {{u"ucet_p"_s, 700}, {u"p16"_s, 700}}, u"1500"_s);
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 700}, {u"p16"_s, 700}}, u"1500"_s);
    ed->open();
    ASSERT_TRUE(ed->startFreeCorrection());
    EXPECT_TRUE(fx.session().state.lukaz);
    // A free correction has a flag of its own and must not look like an add or a guided
    // correction, as those route amounts.
    EXPECT_FALSE(fx.session().state.newLine || fx.session().state.opr);
    for (const QString &f : dataFields())
        EXPECT_TRUE(ed->isEnabled(f)) << f.toStdString();
    ed->fieldEntered(u"pokl_p"_s);
    // In the other two kinds of edit this would open the receipt list. Here the amount is simply
    // stored, and the user fills the columns by hand.
    ed->fieldLeft(u"pokl_p"_s, u"9,99"_s);
    EXPECT_TRUE(shown().isEmpty());
    pick(CodeList::All, u"2400"_s);
    ed->fieldEntered(u"stlp"_s);
    EXPECT_EQ(focus.last(), u"p13"_s);
    EXPECT_EQ(t(u"stlp"_s), u"2400"_s);
    // An empty text clears the column. With p24 set to 9,99 next, receipt and column agree again
    // until the payment is entered.
    ed->fieldLeft(u"p16"_s, QString());
    ed->fieldLeft(u"p24"_s, u"9,99"_s);
    ed->fieldLeft(u"ucet"_s, u"B"_s);
    EXPECT_TRUE(ed->isEnabled(u"pokl_v"_s));   // every field stays editable
    // the payment warning reads a summary built now: B stands at 500 + 7 = 507,00
    fx.ui.answer(Answer::Ok);
    // The wording follows the field, the balance follows the register: a cash payment on a line
    // now booked to B gives the cash text with B's 507,00. No column takes the 600,00, hence the
    // unbalanced warning on leaving.
    ed->fieldLeft(u"pokl_v"_s, u"600"_s);
    fx.ui.answer(Answer::Yes);
    ed->navigationClicked(NavButton::First);
    EXPECT_EQ(shown(), (QStringList{u"Pohyb"_s, u"V pokladni bude mínusový zostatok!\n\nStav pokladne pred operáciou:  507,00"_s,
                                    kUnbalanced, kSaveFix}));
    EXPECT_EQ(ed->current(), 0);
    EXPECT_FALSE(fx.session().state.lukaz);
    // Read by record number, because the editor has already moved on to the first line.
    EXPECT_EQ(fx.journal().money(1, u"p24"_s), cents(999));
    EXPECT_EQ(fx.journal().money(1, u"pokl_v"_s), cents(60000));
    EXPECT_TRUE(fx.journal().money(1, u"p16"_s).isZero());
}

// A bad date or amount used to be replaced by the old value after a status text of a moment, and
// the focus went on: a fast typist saved a line with a date they had not typed.
TEST_F(Editor, ABadEntryStaysInItsFieldWithItsReasonUntilCorrectedOrRestored)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 700}, {u"p16"_s, 700}});
    open();
    ed->startFreeCorrection();
    struct Case { const char16_t *field, *text, *reason; };
    // The limit differs by column: 10000000 has eight digits and is too long for v28, while p13
    // refuses only the nine of 100000000. Each case expects a part of the message, enough to tell
    // the reasons apart.
    for (const Case c : {Case{u"p16", u"12a", u"znak „a“ nie"}, Case{u"v28", u"10000000", u"najviac 7 číslic"},
                         Case{u"p13", u"100000000", u"najviac 8 číslic"}, Case{u"p13", u"12,345", u"dve desatinné miesta"},
                         Case{u"p13", u"-", u"Nesprávna suma: -."}, Case{u"datum", u"31.02.2026", u"Nesprávny dátum: 31.02.2026"},
                         Case{u"cid", u"12345", u"Nesprávne číslo: 12345"}, Case{u"por_c", u"-1", u"Nesprávne číslo: -1"}}) {
        const QString f = QString::fromUtf16(c.field), typed = QString::fromUtf16(c.text);
        const QString before = ed->value(f);
        focus.clear();
        fx.ui.clear();
        ed->fieldLeft(f, typed);
        EXPECT_EQ(ed->refusedField(), f);
        EXPECT_EQ(ed->value(f), typed) << "the typed text stays in the field";
        // The cursor is -1 here because the whole value is refused, with no single place to point
        // at. The next test gets a real position.
        EXPECT_EQ(kept, (QList<std::pair<QString, int>>{{f, -1}}));
        ASSERT_FALSE(fx.ui.shown().isEmpty());
        // The reason goes to the status bar and not to a box, so nothing has to be clicked away
        // before typing on.
        EXPECT_EQ(fx.ui.shown().last().kind, ui::ScriptedUi::Shown::StatusBar);
        EXPECT_TRUE(fx.ui.shown().last().text.contains(QString::fromUtf16(c.reason))) << fx.ui.shown().last().text.toStdString();

        // While it stands, nothing else moves: another field, the buttons, PgDn.
        kept.clear();
        ed->fieldEntered(u"popis"_s);
        ed->fieldLeft(u"popis"_s, u"iný text"_s);
        ed->navigationClicked(NavButton::Next);
        ed->pageKey(PageKey::PageDown);
        // The four calls bring three notices in all. More important is what follows: popis is
        // unchanged, the edit is still running and no question was asked.
        EXPECT_EQ(kept.size(), 3);
        EXPECT_EQ(ed->value(u"popis"_s), QString());
        EXPECT_EQ(ed->editKind(), EditKind::Free);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        // Back in the field, the reason is still shown.
        fx.ui.clear();
        ed->fieldEntered(f);
        EXPECT_TRUE(fx.ui.shown().last().text.contains(QString::fromUtf16(c.reason)));

        ed->restoreField(f);   // Esc
        // Restoring brings back the value from before the entry and lifts the block, so the next
        // case starts from an unchanged line.
        EXPECT_EQ(ed->value(f), before);
        EXPECT_TRUE(ed->refusedField().isEmpty());
        kept.clear();
    }
    // None of the refused texts reached the table, not even for a moment that would leave an edit
    // pending.
    EXPECT_FALSE(fx.journal().hasPendingEdits());

    // Corrected, the value is taken and the field may be left.
    ed->fieldLeft(u"datum"_s, u"31.02.2026"_s);
    ed->fieldLeft(u"datum"_s, u"28.02.2026"_s);
    EXPECT_TRUE(ed->refusedField().isEmpty());
    EXPECT_EQ(fx.journal().date(0, u"datum"_s), QDate(2026, 2, 28));
    // Seven digits before the comma, the most v28 takes. The spaces between the thousands are
    // accepted as typed.
    ed->fieldLeft(u"v28"_s, u"9 999 999,99"_s);
    EXPECT_EQ(fx.journal().money(0, u"v28"_s), cents(999'999'999));
}

// A character that the table's code page has no byte for emptied the whole text after its
// message.
TEST_F(Editor, ACharacterTheTableCannotStoreIsLeftOutAndTheRestKept)
{
    fx.line(u"P"_s, 1);
    open();
    ed->startAdd(false);
    ed->fieldLeft(u"popis"_s, u"Dar \u2713pre farnosť \U0001F600€"_s);
    EXPECT_EQ(ed->refusedField(), u"popis"_s);
    EXPECT_EQ(ed->value(u"popis"_s), u"Dar pre farnosť €"_s);
    EXPECT_EQ(kept, (QList<std::pair<QString, int>>{{u"popis"_s, 4}})) << "the cursor where the first one was";
    EXPECT_TRUE(fx.ui.shown().last().text.contains(u"„\u2713\U0001F600“"_s)) << fx.ui.shown().last().text.toStdString();
    ed->fieldLeft(u"popis"_s, ed->value(u"popis"_s));
    EXPECT_TRUE(ed->refusedField().isEmpty());
    EXPECT_EQ(fx.journal().text(1, u"popis"_s), u"Dar pre farnosť €"_s);
    // Control characters would reach every printout: left out as well, and named.
    ed->fieldLeft(u"popis"_s, u"Dar\tpre\u001bfaru\u0001"_s);
    EXPECT_EQ(ed->refusedField(), u"popis"_s);
    EXPECT_EQ(ed->value(u"popis"_s), u"Darprefaru"_s);
    EXPECT_TRUE(fx.ui.shown().last().text.contains(u"„TABESCU+0001“"_s)) << fx.ui.shown().last().text.toStdString();
}

// The status bar names a classification column in full; the screen may cut its caption.
TEST_F(Editor, AColumnsStatusTextIsItsWholeCaption)
{
    open();
    // A column shows its number and caption, while an amount field shows the hint for its F9 key.
    EXPECT_EQ(ed->statusText(u"p14"_s), u"14  Zbierky na odoslanie"_s);
    EXPECT_EQ(ed->statusText(u"pokl_p"_s), u"F9 - vloží hodnotu vypočítanú naposledy v kalkulačke"_s);
}

TEST_F(Editor, ExitAsksTheSaveQuestionThenEnds)
{
    fx.line(u"P"_s, 1);
    open();
    ed->startAdd(false);
    fx.ui.answer(Answer::Yes);
    ed->navigationClicked(NavButton::Exit);
    EXPECT_EQ(shown(), QStringList{kSaveNew});   // no offer at the exit button
    // The end is requested after the question is settled, so the new line is already saved when
    // the screen closes.
    EXPECT_TRUE(ended);
    EXPECT_FALSE(fx.session().state.q);
    EXPECT_EQ(fx.journal().recordCount(), 2);
}

TEST_F(Editor, PickListsFollowTheJournal)
{
    fx.line(u"P"_s, 1, {}, {}, u"Zbierka"_s, u"veriaci"_s);
    open();
    ed->startAdd(false);
    ed->fieldLeft(u"popis"_s, u"Dar na opravu"_s);
    ed->fieldLeft(u"nazov2"_s, u"Obec"_s);
    fx.ui.answer(Answer::Yes);
    // The offer is accepted so that the lists are read during the next add, the moment the user
    // would open them.
    fx.ui.answer(Answer::Yes);   // another line
    ed->pageKey(PageKey::PageDown);
    ASSERT_EQ(ed->editKind(), EditKind::Add);
    // The texts of the line just saved are offered at once, without reopening the year, and stand
    // before the older ones.
    EXPECT_EQ(fx.session().year->xpopis().items(), (QStringList{u"Dar na opravu"_s, u"Zbierka"_s}));
    EXPECT_EQ(fx.session().year->xnazov2().items(), (QStringList{u"Obec"_s, u"veriaci"_s}));
}

TEST_F(Editor, TitleQuickTextsAndCalculator)
{
    open();
    EXPECT_EQ(ed->windowTitle(), u"Rímskokatolícka cirkev  Farnosť  Horná Ves    ((-))"_s);
    fx.session().state.name1 = u"ADMIN"_s;
    EXPECT_EQ(ed->windowTitle(), u"Rímskokatolícka cirkev  Farnosť  Horná Ves    (ADMIN)"_s);
    EXPECT_EQ(ed->quickText(u"popis"_s, 11), u"zbierka"_s);
    EXPECT_EQ(ed->quickText(u"nazov2"_s, 12), u"veriaci"_s);
    // Only some text fields have quick texts. For the others the result is empty, and the key
    // inserts nothing.
    EXPECT_FALSE(ed->quickText(u"cid"_s, 11));
    // Thousands are separated by a no-break space, so the expected text is written with a plain
    // space and converted.
    EXPECT_EQ(ed->calculatorText(u"ucet_v"_s, false), u"1 234,56"_s.replace(u' ', QChar(0xA0)));
    EXPECT_FALSE(calculatorOpened);
    // The flag asks for the calculator itself and not just its last result. A cash payment gets no
    // text that way, a cash receipt does, and columns take none even without the flag.
    EXPECT_FALSE(ed->calculatorText(u"pokl_v"_s, true));
    EXPECT_FALSE(ed->calculatorText(u"p13"_s, false));
    EXPECT_TRUE(ed->calculatorText(u"pokl_p"_s, true));
    EXPECT_TRUE(calculatorOpened);
    EXPECT_EQ(ed->statusText(u"nazov2"_s), u"Alt+šípka dole - ponuka;  F11, F12 - vlastný rýchly údaj"_s);
}

TEST_F(Editor, AJournalThatCannotBeWrittenRefusesTheAddAndStaysAsItWas)
{
    fx.line(u"P"_s, 1, {{u"pokl_p"_s, 100}, {u"p13"_s, 100}});
    {
        // a header that counts more lines than the file holds: the table opens for reading only
        QFile f(fx.journalPath());
        // The block closes the file before the editor opens it, so the changed header is really on
        // disk.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // In a dBASE table bytes 4 to 7 hold the record count, lowest byte first. This claims five
        // lines where the file has one.
        f.seek(4);
        f.write(QByteArray("\x05\x00\x00\x00", 4));
    }
    open();
    ASSERT_TRUE(fx.journal().isReadOnly());
    EXPECT_FALSE(ed->startAdd(false));
    ASSERT_EQ(fx.ui.shown().size(), 1);
    EXPECT_EQ(fx.ui.shown()[0].message.icon, ui::Icon::Stop);
    // One line, not five: the count comes from what the file holds. The refused add leaves
    // position, edit kind and flags as they were, so the screen can go on showing the journal.
    EXPECT_EQ(fx.journal().recordCount(), 1);
    EXPECT_EQ(ed->current(), 0);
    EXPECT_EQ(ed->editKind(), EditKind::None);
    const ProgramState &st = fx.session().state;
    EXPECT_FALSE(st.q || st.newLine || st.lano);

    // a correction of such a journal tells why a typed value is not taken
    fx.ui.clear();
    // The correction may start, since nothing is written yet. The refusal comes with the first
    // value, as one message, and the field goes back to its stored text.
    ASSERT_TRUE(ed->startFreeCorrection());
    ed->fieldLeft(u"popis"_s, u"nový"_s);
    EXPECT_EQ(fx.ui.shown().size(), 1);
    EXPECT_EQ(t(u"popis"_s), QString());
}

TEST_F(Editor, NumbersPastFourDigitsAreToldAndTheLineStillStarts)
{
    fx.line(u"P"_s, 9999);
    open();
    // Set directly in the table because fx.line takes no line number. Both numbers now stand at
    // 9999, the last with four digits.
    fx.journal().setInteger(0, u"por_c"_s, 9999);
    fx.journal().commitAll();
    ASSERT_TRUE(ed->startAdd(false));
    // 9999 + 1 = 10000 fits neither field, so each number brings its own message. The add still
    // goes on and fills in register and date.
    EXPECT_EQ(fx.ui.texts().size(), 2);   // line number and document number do not fit
    EXPECT_EQ(t(u"ucet"_s), u"P"_s);
    EXPECT_EQ(t(u"datum"_s), u"14.03.2026"_s);
    EXPECT_EQ(ed->editKind(), EditKind::Add);
}
