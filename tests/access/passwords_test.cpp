// Names, passwords and the session log: the verifiers, the login at start, the actions of the
// menu Heslá, and what is found when the password table was edited outside the program.
#include "access/installation.h"
#include "access/passwords.h"
#include "access/password_front.h"
#include "access/session_log.h"
#include "shell/startup.h"
#include "support/program_fixture.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace omra;
using namespace omra::access;
using namespace omra::testing;

namespace {

// A started program (prompt off, as shipped) with the given users; the first is the administrator.
class Passwords : public ::testing::Test
{
protected:
    // Each test begins after one successful start. That start has already written an entry to the
    // session log, and the texts it showed are cleared so that statusTexts() holds only what the
    // test itself brings about.
    void SetUp() override
    {
        ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
        fx.ui.clear();
    }

    // Opens the table anew on each call. The tests let go of the handle, by the end of a block or
    // by reset(), before the program works on the same file.
    std::unique_ptr<Table> passw() { return Table::open(fx.path(u"PASSW.dbo"_s)); }

    void setUser(int rec, const QString &name, const QString &password)
    {
        auto t = passw();
        if (rec >= t->recordCount())
            rec = t->appendBlank();
        storeCredentials(fx.session.folder, *t, rec, name, password, fx.session.year->udaje().logical(0, u"pas"_s));
    }

    // The field pas is true when the prompt is off, so setPromptOff(false) makes the start ask for
    // a name and password.
    void setPromptOff(bool off)
    {
        fx.session.year->udaje().setLogical(0, u"pas"_s, off);
        fx.session.year->udaje().commit(0);
    }

    QStringList names()
    {
        QStringList out;
        auto t = passw();
        // A deleted record stays in the table under its mark, so it is counted by recordCount()
        // and has to be skipped here.
        for (int r = 0; r < t->recordCount(); ++r)
            if (!t->isDeleted(r))
                out.append(t->text(r, u"name"_s));
        return out;
    }

    // Status lines and message boxes in the order they were shown. Other kinds, such as the list
    // of marks, are left out, so the tests can compare the whole sequence of messages.
    QStringList statusTexts() const
    {
        QStringList out;
        for (const auto &s : fx.ui.shown())
            if (s.kind == ui::ScriptedUi::Shown::Status || s.kind == ui::ScriptedUi::Shown::Box)
                out.append(s.text);
        return out;
    }

    SessionFixture fx;
};

} // namespace

// Builds a verifier from one spelling of name and password and tries others against it. Case and
// trailing blanks drop out on both sides, so "peter  " with "TAJNE1   " matches what was made from
// "peter" and "Tajne1".
TEST(Verifier, CaseAndTrailingBlanksOfThePasswordDoNotCountAnythingElseDoes)
{
    const QString v = makeVerifier(u"peter"_s, u"Tajne1"_s);
    EXPECT_TRUE(isVerifier(v));
    EXPECT_LE(v.size(), kVerifierLength);
    struct Case { QString name, password; bool matches; } cases[] = {
        {u"PETER"_s, u"tajne1"_s, true},
        {u"peter  "_s, u"TAJNE1   "_s, true},
        {u"PETER"_s, u"tajne2"_s, false},
        {u"PAVOL"_s, u"tajne1"_s, false},   // the name is part of the verifier
        {u"PETER"_s, u" tajne1"_s, false},  // leading blanks count
    };
    for (const Case &c : cases)
        EXPECT_EQ(verifierMatches(v, c.name, c.password), c.matches) << c.name.toStdString() << "/" << c.password.toStdString();
    // Values of another kind are no verifier: nothing matches them, not even themselves.
    for (const QString &stored : {QString(), u"TAJNE1"_s, u"5f4dcc3b5aa765d61d8327deb882cf99"_s})
        EXPECT_FALSE(verifierMatches(stored, u"PETER"_s, stored)) << stored.toStdString();
    // Two verifiers of one password differ (the salt), and both match.
    const QString again = makeVerifier(u"PETER"_s, u"tajne1"_s);
    // Because of this a password cannot be checked by making a second verifier and comparing the
    // strings; verifierMatches() has to do it.
    EXPECT_NE(v, again);
    EXPECT_TRUE(verifierMatches(again, u"PETER"_s, u"TAJNE1"_s));
}

TEST_F(Passwords, UsersLogInWhateverTheCaseAndTheAdministratorRenamesThemselves)
{
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    setUser(1, u"PETER"_s, u"ABC"_s);
    // Answers are queued, and each credentials dialog takes the next one. Their number and order
    // therefore have to follow the dialogs that the action opens.
    fx.ui.answerCredentials(u"peter"_s, u"abc"_s);
    // A result of false means that the user was let in, true that the action was refused.
    EXPECT_FALSE(passwordFront(fx.session, 1, PasswordAction::Check));
    EXPECT_TRUE(fx.session.state.stop1);
    EXPECT_EQ(statusTexts(), QStringList{u"Užívateľ PETER je prihlásený"_s});

    // The administrator takes a new name and password; the old name no longer logs in.
    fx.ui.clear();
    fx.ui.answerCredentials(u"spravca"_s, u"kluc"_s);
    // The first answer logged the administrator in; this one and the next are the new pair,
    // entered twice. They differ only in case, so they count as equal, and the name is stored as
    // FARAR.
    fx.ui.answerCredentials(u"Farar"_s, u"nove"_s);
    fx.ui.answerCredentials(u"FARAR"_s, u"NOVE"_s);
    passwordFront(fx.session, 1, PasswordAction::Change);
    EXPECT_EQ(statusTexts(), (QStringList{u"Správca je prihlásený"_s, u"Heslo bolo zmenené"_s}));
    EXPECT_EQ(names(), (QStringList{u"FARAR"_s, u"PETER"_s}));
    fx.ui.clear();
    fx.ui.answerCredentials(u"farar"_s, u"nove"_s);
    fx.ui.answerCredentials(u"spravca"_s, u"kluc"_s);
    // The two checks use up the two answers in turn: the new name gets in, and the former one is
    // unknown because row 0 no longer holds it.
    EXPECT_FALSE(passwordFront(fx.session, 2, PasswordAction::Check));
    EXPECT_TRUE(passwordFront(fx.session, 2, PasswordAction::Check));
    EXPECT_EQ(statusTexts(), (QStringList{u"Správca je prihlásený"_s, u"Zadali ste nesprávne meno"_s, u"Len správca ..."_s}));
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u"; "_s).toStdString();
}

TEST_F(Passwords, TheDoubleEntryRepeatsOnATakenNameAndOnTwoDifferentEntries)
{
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    setUser(1, u"PETER"_s, u"ABC"_s);
    fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
    fx.ui.answerCredentials(u"peter"_s, u"x"_s);      // taken
    fx.ui.answerCredentials(u"  "_s, u"x"_s);         // blank
    fx.ui.answerCredentials(u"JA\tNA"_s, u"x"_s);     // a control character
    fx.ui.answerCredentials(u"JANA"_s, u"x"_s);
    fx.ui.answerCredentials(u"JANA"_s, u"y"_s);       // differs
    fx.ui.answerCredentials(u"Jana"_s, u"heslo"_s);
    fx.ui.answerCredentials(u"JANA"_s, u"HESLO"_s);
    passwordFront(fx.session, 1, PasswordAction::Add);
    EXPECT_EQ(statusTexts(), (QStringList{u"Správca je prihlásený"_s, u"Zadané meno už existuje, opakujte operáciu"_s,
                                          u"Meno nesmie byť prázdne, opakujte operáciu"_s,
                                          u"Meno obsahuje znak, ktorý sa nedá uložiť (TAB), opakujte operáciu"_s,
                                          u"Pomýlili ste sa, vykonajte operáciu znova!"_s, u"Bolo pridané nové heslo"_s}));
    EXPECT_EQ(names(), (QStringList{u"SPRAVCA"_s, u"PETER"_s, u"JANA"_s}));
    fx.ui.clear();
    fx.ui.answerCredentials(u"jana"_s, u"heslo"_s);
    EXPECT_FALSE(passwordFront(fx.session, 1, PasswordAction::Check));
}

TEST_F(Passwords, TheDeletionListNeverRemovesTheAdministratorAndKeepsAUserMarkedTwice)
{
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    setUser(1, u"PETER"_s, u"A"_s);
    setUser(2, u"JANA"_s, u"B"_s);
    setUser(3, u"PAVOL"_s, u"C"_s);
    fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
    // Each number switches the mark of that row. Row 2 is switched twice and ends unmarked, and
    // row 0 survives although it is marked, so rows 1 and 3 go and SPRAVCA and JANA are left.
    fx.ui.answerMarks({0, 1, 2, 2, 3});   // the administrator; PETER; JANA marked and unmarked; PAVOL
    passwordFront(fx.session, 1, PasswordAction::Delete);
    EXPECT_EQ(names(), (QStringList{u"SPRAVCA"_s, u"JANA"_s}));
    EXPECT_TRUE(statusTexts().contains(u"Označené heslá boli vymazané"_s));
    // The list shows names only.
    bool listed = false;
    for (const auto &s : fx.ui.shown())
        listed = listed || (s.kind == ui::ScriptedUi::Shown::Marks
                            && s.text == u"Vymazanie hesiel           F8 - Označiť na vymazanie / Zrušiť označenie"_s);
    EXPECT_TRUE(listed);
}

TEST_F(Passwords, RefusedActionsAreLoggedWithoutADate)
{
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    setUser(1, u"PETER"_s, u"A"_s);
    // The flag success tells whether the login worked, not whether the action was carried out. In
    // the first case PETER gives the right password and is logged as successful, though adding a
    // user is refused to him.
    struct Case { PasswordAction action; QString name, password; QStringList texts; bool success; } cases[] = {
        {PasswordAction::Add, u"Peter"_s, u"a"_s, {u"Užívateľ PETER je prihlásený"_s, u"Len správca ..."_s}, true},
        {PasswordAction::Delete, u"PETER"_s, u"zle"_s,
         {u"Zadali ste nesprávne heslo"_s, u"Len správca ..."_s, u"Prepáčte, ale nemôžem ... "_s}, false},
        {PasswordAction::TogglePrompt, u"NIKTO"_s, u"a"_s,
         {u"Zadali ste nesprávne meno"_s, u"Len správca ..."_s, u"Prepáčte, ale nemôžem ... "_s}, false},
        {PasswordAction::Change, u"PETER"_s, u"b"_s,
         {u"Zadali ste nesprávne heslo"_s, u"Prepáčte, ale nemôžem ... "_s, u"Prepáčte, ale nemôžem ... "_s}, false},
    };
    for (const Case &c : cases) {
        fx.ui.clear();
        // The log grows from case to case, so the size is taken anew each time and exactly one
        // more entry is expected.
        const qsizetype before = readLog(fx.session.folder).size();
        fx.ui.answerCredentials(c.name, c.password);
        passwordFront(fx.session, 1, c.action);
        EXPECT_EQ(statusTexts(), c.texts) << c.name.toStdString();
        const auto log = readLog(fx.session.folder);
        ASSERT_EQ(log.size(), before + 1);
        // The log keeps the name as it was typed: "Peter" stays "Peter", while the status text
        // shows PETER.
        EXPECT_EQ(log.last().name, c.name);
        EXPECT_EQ(log.last().success, c.success);
        // Menu actions leave the date invalid and fill in the time; the entry written by a start
        // carries both a date and, once the run ends, an end time.
        EXPECT_FALSE(log.last().date.isValid());
        EXPECT_EQ(log.last().time.size(), 8);
    }
    EXPECT_EQ(names(), (QStringList{u"SPRAVCA"_s, u"PETER"_s}));
}

TEST_F(Passwords, AnAdministratorRecordEditedOutsideTheProgramIsRefused)
{
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    // Taken before the edits and compared after the loop, to show that a refused record does not
    // lead to a new key.
    const QString key = QString::fromLatin1(checkValueKey(fx.session.folder).toHex());
    enum Edit { ForeignVerifier, CheckValue, Name, ClearedVerifier };
    for (Edit e : {ForeignVerifier, CheckValue, Name, ClearedVerifier}) {
        // Puts a valid administrator record back, so that each round tests one edit alone and not
        // the sum of the earlier ones.
        setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
        QString typedName = u"SPRAVCA"_s, typed = u"KLUC"_s;
        {
            // The block closes this handle after the commit, before passwordFront() reads the
            // table.
            auto t = passw();
            switch (e) {
            case ForeignVerifier:   // a verifier of a password the intruder knows
                // The new verifier fits the typed password, so the login by itself would succeed.
                // The record is refused because spr was computed over the previous verifier.
                t->setText(0, u"passw"_s, makeVerifier(u"SPRAVCA"_s, u"MOJE"_s));
                typed = u"MOJE"_s;
                break;
            // The value has the proper length, so it is the content that fails the comparison.
            case CheckValue: t->setText(0, u"spr"_s, QString(kCheckValueLength, u'0')); break;
            case Name:
                // The name is part of what spr covers. The typed name follows the edit, so that
                // the record is found and the refusal comes from the check value, not from an
                // unknown name.
                t->setText(0, u"name"_s, u"INY"_s);
                typedName = u"INY"_s;
                break;
            case ClearedVerifier: t->setBlank(0, u"passw"_s); break;
            }
            t->commit(0);
        }
        fx.ui.clear();
        fx.ui.answerCredentials(typedName, typed);
        EXPECT_TRUE(passwordFront(fx.session, 2, PasswordAction::Check)) << int(e);
        // value(0) gives an empty string when nothing was shown, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(statusTexts().value(0), u"Neoprávnený zásah do dát!"_s) << int(e);
        // A cleared verifier under a check value is not a fresh installation: no new password is asked.
        fx.ui.clear();
        fx.ui.answerCredentials(typedName, typed);
        // This action is tried as well because on a fresh installation it begins by asking for a
        // new administrator password.
        passwordFront(fx.session, 1, PasswordAction::TogglePrompt);
        EXPECT_EQ(statusTexts().value(0), u"Neoprávnený zásah do dát!"_s) << int(e);
        EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u"; "_s).toStdString();
    }
    // The key of the installation stayed what it was.
    EXPECT_EQ(QString::fromLatin1(checkValueKey(fx.session.folder).toHex()), key);
}

// What someone who can write the tables, but not the installation key, tries. With the prompt
// on, the administrator SPRAVCA/KLUC and the user PETER/ABC, each edit must let nobody in with
// the intruder's password, give nobody the administrator's rights and keep the prompt on.
TEST_F(Passwords, AnEditOfTheTablesAloneLetsNobodyInRaisesNoRightsAndKeepsThePromptOn)
{
    enum Edit { BlankAdministrator, TemplateOverTable, AddedUser, ChangedUserVerifier, UserInAdministratorsPlace,
                UserWithAdministratorsCheckValue, PromptSwitchedOff };
    struct Case { Edit edit; QString name, password; } cases[] = {
        {BlankAdministrator, u"SPRAVCA"_s, u"x"_s},
        {TemplateOverTable, u"ADMIN"_s, u"x"_s},   // the template's administrator
        {AddedUser, u"CUDZI"_s, u"MOJE"_s},
        {ChangedUserVerifier, u"PETER"_s, u"MOJE"_s},
        {UserInAdministratorsPlace, u"PETER"_s, u"ABC"_s},
        {UserWithAdministratorsCheckValue, u"PETER"_s, u"ABC"_s},
        {PromptSwitchedOff, u"PETER"_s, u"zle"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.edit));
        setPromptOff(false);
        QFile::remove(fx.path(u"PASSW.dbo"_s));
        ASSERT_TRUE(QFile::copy(fx.path(u"PASSW.db0"_s), fx.path(u"PASSW.dbo"_s)));
        setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
        setUser(1, u"PETER"_s, u"ABC"_s);
        {
            auto t = passw();
            const QString adminCheck = t->text(0, u"spr"_s);
            switch (c.edit) {
            case BlankAdministrator:
                t->setBlank(0, u"passw"_s);
                t->setBlank(0, u"spr"_s);
                break;
            case TemplateOverTable:
                t.reset();
                QFile::remove(fx.path(u"PASSW.dbo"_s));
                ASSERT_TRUE(QFile::copy(fx.path(u"PASSW.db0"_s), fx.path(u"PASSW.dbo"_s)));
                t = passw();
                break;
            case AddedUser: {
                const int r = t->appendBlank();
                t->setText(r, u"name"_s, u"CUDZI"_s);
                t->setText(r, u"passw"_s, makeVerifier(u"CUDZI"_s, u"MOJE"_s));
                t->setText(r, u"spr"_s, t->text(1, u"spr"_s));
                break;
            }
            case ChangedUserVerifier: t->setText(1, u"passw"_s, makeVerifier(u"PETER"_s, u"MOJE"_s)); break;
            case UserInAdministratorsPlace:
                for (const QString &f : {u"name"_s, u"passw"_s, u"spr"_s}) {
                    const QString first = t->text(0, f);
                    t->setText(0, f, t->text(1, f));
                    t->setText(1, f, first);
                }
                break;
            case UserWithAdministratorsCheckValue: t->setText(1, u"spr"_s, adminCheck); break;
            case PromptSwitchedOff: break;
            }
            for (int r = 0; r < t->recordCount(); ++r)
                if (t->hasPending(r))
                    t->commit(r);
        }
        if (c.edit == PromptSwitchedOff)
            setPromptOff(true);

        // The start asks (the prompt stays on) and lets nobody in.
        fx.ui.clear();
        fx.ui.answerCredentials(c.name, c.password);
        fx.ui.answerCredentials(c.name, c.password);
        EXPECT_FALSE(loginAtStart(fx.session));
        EXPECT_EQ(statusTexts().value(0), u"Neoprávnený zásah do dát!"_s) << statusTexts().join(u" | "_s).toStdString();
        // No action of Heslá takes the intruder for the administrator or starts a fresh installation.
        fx.ui.clear();
        fx.ui.answerCredentials(c.name, c.password);
        EXPECT_TRUE(passwordFront(fx.session, 2, PasswordAction::TogglePrompt));
        EXPECT_FALSE(statusTexts().contains(u"Heslo správcu bolo nastavené"_s));
        EXPECT_FALSE(statusTexts().contains(u"Používať heslo? (Odporúča sa)"_s));
        EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u"; "_s).toStdString();
    }
}

TEST_F(Passwords, TheAdministratorSwitchesThePromptAndOnlyThatSwitchStaysOff)
{
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    setPromptOff(false);
    struct Step { ui::Answer answer; bool promptAsked; } steps[] = {{ui::Answer::No, false}, {ui::Answer::Yes, true},
                                                                   {ui::Answer::No, false}};
    for (const Step &step : steps) {
        fx.ui.clear();
        fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
        fx.ui.answer(step.answer);
        passwordFront(fx.session, 1, PasswordAction::TogglePrompt);
        fx.ui.clear();
        if (step.promptAsked)
            fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
        EXPECT_TRUE(loginAtStart(fx.session));
        EXPECT_EQ(fx.session.state.name1, step.promptAsked ? u"SPRAVCA"_s : u"(-)"_s);
        EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u"; "_s).toStdString();
    }
    // The administrator's new password keeps the prompt off.
    fx.ui.clear();
    fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
    fx.ui.answerCredentials(u"SPRAVCA"_s, u"NOVE"_s);
    fx.ui.answerCredentials(u"SPRAVCA"_s, u"NOVE"_s);
    passwordFront(fx.session, 1, PasswordAction::Change);
    fx.ui.clear();
    EXPECT_TRUE(loginAtStart(fx.session));
    EXPECT_EQ(fx.session.state.name1, u"(-)"_s);
}

TEST_F(Passwords, AMissingOrChangedKeyIsToldWithTheWayBackAndTheKeyIsTheOwnersOnly)
{
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    setPromptOff(false);
    const QString keyPath = fx.path(u"pristup.kluc"_s);
    for (const QString &path : {keyPath, fx.path(u"PASSW.dbo"_s)})
        EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0)
            << path.toStdString();
    QFile key(keyPath);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray original = key.readAll();
    key.close();
    const struct { const char *what; QByteArray content; QString message; } cases[] = {
        {"missing", {}, u"Chýba kľúč inštalácie, súbor %1"_s.arg(keyPath)},
        {"another", QByteArray(64, 'a') + '\n', u"Kľúč inštalácie, súbor %1, sa zmenil"_s.arg(keyPath)},
        {"damaged", "zlý obsah\n", u"je poškodený (nie je v ňom kľúč inštalácie)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(keyPath);
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(key.open(QIODevice::WriteOnly));
            key.write(c.content);
            key.close();
        }
        fx.ui.clear();
        fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
        fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
        EXPECT_FALSE(loginAtStart(fx.session));
        const QString all = statusTexts().join(u" | "_s);
        EXPECT_TRUE(all.contains(c.message)) << all.toStdString();
        EXPECT_TRUE(all.contains(u"zo zálohy"_s)) << all.toStdString();
        // Nothing asks for a new administrator: the intruder's way of hole one stays shut.
        fx.ui.clear();
        fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
        passwordFront(fx.session, 1, PasswordAction::Add);
        EXPECT_FALSE(statusTexts().join(u" | "_s).contains(u"zatiaľ nemá heslo"_s));
        EXPECT_FALSE(QFile::exists(keyPath) && c.content.isEmpty()) << "a new key was made";
    }
    // The key put back from a backup lets the administrator in again.
    QFile::remove(keyPath);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(original);
    key.close();
    fx.ui.clear();
    fx.ui.answerCredentials(u"SPRAVCA"_s, u"KLUC"_s);
    EXPECT_TRUE(loginAtStart(fx.session));
}

TEST_F(Passwords, AFreshInstallationAsksTheAdministratorsPasswordFirstThenThePromptIsOn)
{
    auto t = passw();
    EXPECT_FALSE(isVerifier(t->text(0, u"passw"_s)));
    // The field has to hold a whole verifier; one cut short on storing could not be matched again.
    EXPECT_GE(t->field(t->fieldIndex(u"passw"_s)).length, kVerifierLength);
    t.reset();
    // Until the administrator has a password, the start asks nothing even with the prompt on.
    setPromptOff(false);
    // No answer is queued here, so the start has to return true without opening a credentials
    // dialog.
    EXPECT_TRUE(loginAtStart(fx.session));
    EXPECT_TRUE(fx.ui.unexpected().isEmpty());

    // Two matching entries set the name and password, the third logs in with them, and Yes answers
    // the question whether to use passwords. The action needs all four answers in this order.
    fx.ui.answerCredentials(u"farar"_s, u"Heslo"_s);
    fx.ui.answerCredentials(u"FARAR"_s, u"heslo"_s);
    fx.ui.answerCredentials(u"Farar"_s, u"HESLO"_s);   // the check the action starts with
    fx.ui.answer(ui::Answer::Yes);
    passwordFront(fx.session, 1, PasswordAction::TogglePrompt);
    EXPECT_EQ(statusTexts(), (QStringList{
                                 u"Správca programu zatiaľ nemá heslo.\nZadajte najprv meno a heslo správcu, dvakrát rovnako.\n"
                                 u"Heslo si zapamätajte: bez neho sa heslá nedajú spravovať."_s,
                                 u"Heslo správcu bolo nastavené"_s, u"Správca je prihlásený"_s,
                                 u"Používať heslo? (Odporúča sa)"_s}));
    // Yes means that the prompt is on, which pas stores as false.
    EXPECT_FALSE(fx.session.year->udaje().logical(0, u"pas"_s));
    EXPECT_EQ(names(), QStringList{u"FARAR"_s});

    // Now the start asks, and the administrator gets in.
    fx.ui.clear();
    fx.ui.answerCredentials(u"farar"_s, u"heslo"_s);
    EXPECT_TRUE(loginAtStart(fx.session));
    // The session and the log keep the typed spelling farar, while the table holds FARAR.
    EXPECT_EQ(fx.session.state.name1, u"farar"_s);
    EXPECT_EQ(readLog(fx.session.folder).last().name, u"farar"_s);
    EXPECT_TRUE(fx.ui.unexpected().isEmpty()) << fx.ui.unexpected().join(u"; "_s).toStdString();
}

// A session log with a date that cannot be read is named and not appended to.
TEST_F(Passwords, ADamagedSessionLogIsNamedAndNotAppendedTo)
{
    const QString path = fx.path(u"kontr.dbo"_s);
    {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        ASSERT_GT(t->recordCount(), 0);
    }
    int at = 0;
    {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        QFile head(path);
        ASSERT_TRUE(head.open(QIODevice::ReadOnly));
        const QByteArray h = head.read(12);
        at = (uint8_t(h[8]) | uint8_t(h[9]) << 8) + t->field(t->fieldIndex(u"d"_s)).offset;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write("2026XX22", 8);
    f.seek(0);
    const QByteArray before = f.readAll();
    f.close();
    writeLog(fx.session, LogWrite::Attempt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(statusTexts().join(u'\n').contains(u"kontr.dbo je poškodená"_s)) << statusTexts().join(u'\n').toStdString();
}

TEST_F(Passwords, TheStartLogsEveryAttemptAndTheEndOfTheRun)
{
    // Prompt off: no dialog, an entry "(-)" that succeeded (written by the start in SetUp).
    auto log = readLog(fx.session.folder);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].name, u"(-)"_s);
    EXPECT_TRUE(log[0].success);
    EXPECT_EQ(log[0].date, QDate(2026, 3, 22));
    EXPECT_TRUE(log[0].end.isEmpty());
    shell::endRun(fx.session, shell::EndPath::Koniec);
    EXPECT_EQ(readLog(fx.session.folder)[0].end.size(), 8);

    // Prompt on, two failed attempts: two entries that failed, the end time on the second.
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::YearOpen);
    setUser(0, u"SPRAVCA"_s, u"KLUC"_s);
    setPromptOff(false);
    fx.ui.clear();
    fx.ui.answerCredentials(u"SPRAVCA"_s, u"zle"_s);
    fx.ui.answerCredentials(u"nikto"_s, u"KLUC"_s);
    ASSERT_EQ(shell::runStartup(fx.session), shell::StartResult::LoginFailed);
    EXPECT_EQ(statusTexts().mid(statusTexts().size() - 5),
              (QStringList{u"Zadali ste nesprávne heslo"_s, u"Prepáčte, ale nemôžem ... "_s, u"Zadali ste nesprávne meno"_s,
                           u"Prepáčte, ale nemôžem ... "_s, u"Bohužiaľ..."_s}));
    shell::endRun(fx.session, shell::EndPath::FailedLogin);
    log = readLog(fx.session.folder);
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[2].name, u"SPRAVCA"_s);
    EXPECT_FALSE(log[2].success);
    EXPECT_TRUE(log[2].end.isEmpty());
    EXPECT_EQ(log[3].name, u"nikto"_s);
    EXPECT_FALSE(log[3].success);
    EXPECT_EQ(log[3].end.size(), 8);

    // The batch command prints the last entries, after its own login (the prompt is on).
    QProcess p;
    p.setWorkingDirectory(fx.root());
    p.start(QStringLiteral(OMRA_BINARY), {u"log"_s, u"--last"_s, u"2"_s, u"--login-stdin"_s});
    p.write("SPRAVCA\nKLUC\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(out.count(u'\n'), 3) << out.toStdString();
    EXPECT_TRUE(out.contains(u"nikto"_s));
    EXPECT_TRUE(out.contains(u"SPRAVCA"_s));
    EXPECT_FALSE(out.contains(u"(-)"_s));
}

TEST_F(Passwords, ATableWithNarrowFieldsIsWidenedAndKeepsItsUsers)
{
    // Replaces the table that the start in SetUp worked with by an empty one with narrow fields.
    Table::create(fx.path(u"PASSW.dbo"_s), {FieldDef::text(u"name"_s, 15), FieldDef::text(u"passw"_s, 30), FieldDef::text(u"spr"_s, 15)});
    {
        auto t = passw();
        for (const QString &n : {u"ADMIN"_s, u"PETER"_s}) {
            const int r = t->appendBlank();
            t->setText(r, u"name"_s, n);
            // At 26 characters the value fits the old field of 30, so it is stored whole and is
            // refused for its kind, not for being cut off.
            t->setText(r, u"passw"_s, u"0123456789abcdef0123456789"_s);   // an older kind of value
            t->commit(r);
        }
    }
    // PETER's old value is no verifier: he cannot log in with it or anything else.
    fx.ui.answerCredentials(u"PETER"_s, u"0123456789abcdef0123456789"_s);
    // By the time this call returns the table has been widened, even though the login failed. The
    // handle opened afterwards therefore sees the new field lengths.
    EXPECT_TRUE(passwordFront(fx.session, 1, PasswordAction::Check));
    EXPECT_EQ(statusTexts().value(0), u"Zadali ste nesprávne heslo"_s);
    auto t = passw();
    EXPECT_EQ(t->field(t->fieldIndex(u"passw"_s)).length, kVerifierLength);
    EXPECT_EQ(t->field(t->fieldIndex(u"spr"_s)).length, kCheckValueLength);
    t.reset();
    EXPECT_EQ(names(), (QStringList{u"ADMIN"_s, u"PETER"_s}));
}
