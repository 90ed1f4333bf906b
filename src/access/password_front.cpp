#include "access/password_front.h"

#include "access/installation.h"
#include "access/passwords.h"
#include "access/session_log.h"
#include "platform/dbf/table.h"
#include "session/session.h"

#include <QFileInfo>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

using dbf::Table;

namespace {

const QString kSorry = u"Prepáčte, ale nemôžem ... "_s;
const QString kOnlyAdmin = u"Len správca ..."_s;
const QString kOwnCredentials = u"Zadajte svoje meno a heslo"_s;

std::optional<ui::Credentials> ask(Session &s, const QString &instruction, bool confirmation = false)
{
    ui::CredentialsRequest r;
    r.instruction = instruction;
    r.confirmation = confirmation;
    r.helpTopic = u"hesla"_s;
    auto c = s.ui->credentials(r);
    if (c)
        s.state.name1 = c->name.left(kNameLength);
    return c;
}

void waitingMessage(Session &s, const QString &text)
{
    s.ui->message({ui::Icon::Exclamation, u"Heslo"_s, text, ui::Buttons::Ok, 1});
}

const QString kTampered = u"Neoprávnený zásah do dát!"_s;

// The prompt switch udaje.pas of the open year's folder, or of the folder's identification
// table when no year is open (the batch command of the passwords).
bool promptSwitchOff(Session &s)
{
    auto off = [](const Table &u) { return u.recordCount() > 0 && u.hasField(u"pas"_s) && u.logical(0, u"pas"_s); };
    if (s.year)
        return off(s.year->udaje());
    const QString path = s.folder.path(u"DBF/udaje.dbf"_s);
    if (!QFileInfo::exists(path))
        return false;
    return off(*Table::open(path, Table::Mode::ReadOnly));
}

void setPromptSwitch(Session &s, bool off)
{
    auto set = [off](Table &u) {
        u.setLogical(0, u"pas"_s, off);
        u.commit(0);
    };
    if (s.year) {
        set(s.year->udaje());
        return;
    }
    auto u = Table::open(s.folder.path(u"DBF/udaje.dbf"_s));
    if (u->isReadOnly())
        throw dbf::Error(u->damageMessage());
    set(*u);
}

// The state of the access; a key that is missing or changed is told with the way back.
Access judge(Session &s, const Table &t) { return judgeAccess(s.folder, t, promptSwitchOff(s)); }

void tellKeyProblem(Session &s, const Access &a)
{
    s.ui->status(kTampered, 1);
    s.ui->error(u"Heslo"_s, a.state == AccessState::KeyMissing ? missingKeyMessage(s.folder) : changedKeyMessage(s.folder));
}

// The check of a name and password: sets stop and stop1 and returns the record logged in (-1
// when none). A record that its check value does not seal logs nobody in.
int check(Session &s, const Table &t, const Access &a, const QString &instruction)
{
    ProgramState &st = s.state;
    st.stop = st.stop1 = true;
    const auto c = ask(s, instruction);
    if (!c)
        return -1;
    const int rec = c->name.trimmed().isEmpty() ? -1 : findName(t, c->name);
    if (rec < 0) {
        s.ui->status(u"Zadali ste nesprávne meno"_s, 1);
        return -1;
    }
    if (a.state == AccessState::KeyMissing || a.state == AccessState::KeyChanged) {
        tellKeyProblem(s, a);
        return -1;
    }
    const QString name = t.text(rec, u"name"_s);
    const QString verifier = t.text(rec, u"passw"_s);
    // A fresh installation's administrator has no password to check (the actions ask for one
    // first), and nobody else has one yet.
    if (a.state != AccessState::Fresh && !recordSealed(a.key.key, t, rec)) {
        s.ui->status(kTampered, 1);
        return -1;
    }
    if ((a.state == AccessState::Fresh && rec != 0) || !verifierMatches(verifier, name, c->password)) {
        s.ui->status(u"Zadali ste nesprávne heslo"_s, 1);
        return -1;
    }
    if (rec == 0) {
        s.ui->status(u"Správca je prihlásený"_s, 1);
        st.stop = st.stop1 = false;
        return 0;
    }
    s.ui->status(u"Užívateľ %1 je prihlásený"_s.arg(dbf::trimRight(name)), 2);
    st.stop = false;
    return rec;
}

// The new name and password typed twice alike; no value when the entry was abandoned. A name
// held by another record than `own` (-1: by any record) is refused, and so is a blank name,
// which could never log in.
std::optional<ui::Credentials> doubleEntry(Session &s, const Table &t, const QString &instruction, int own)
{
    for (;;) {
        auto first = ask(s, instruction);
        for (;;) {
            if (!first)
                return std::nullopt;
            if (first->name.trimmed().isEmpty())
                waitingMessage(s, u"Meno nesmie byť prázdne, opakujte operáciu"_s);
            else if (const QString control = dbf::controlCharacterIn(first->name); !control.isEmpty())
                waitingMessage(s, u"Meno obsahuje znak, ktorý sa nedá uložiť (%1), opakujte operáciu"_s.arg(control));
            else if (findName(t, first->name, own) >= 0)
                waitingMessage(s, u"Zadané meno už existuje, opakujte operáciu"_s);
            else
                break;
            first = ask(s, instruction);
        }
        const auto second = ask(s, instruction, true);
        if (!second)
            return std::nullopt;
        if (normalisedName(first->name) == normalisedName(second->name)
            && dbf::trimRight(first->password).toUpper() == dbf::trimRight(second->password).toUpper())
            return first;
        waitingMessage(s, u"Pomýlili ste sa, vykonajte operáciu znova!"_s);
    }
}

// A fresh installation's administrator gets a name and password before any action of Heslá.
bool ensureAdministratorPassword(Session &s, Table &t, Access &a)
{
    if (a.state != AccessState::Fresh)
        return true;
    s.ui->message({ui::Icon::Information, u"Heslo správcu"_s,
                   u"Správca programu zatiaľ nemá heslo.\nZadajte najprv meno a heslo správcu, dvakrát rovnako.\n"
                   u"Heslo si zapamätajte: bez neho sa heslá nedajú spravovať."_s,
                   ui::Buttons::Ok, 1});
    const auto c = doubleEntry(s, t, u"Zadajte meno a heslo správcu  (2-krát)"_s, 0);
    if (!c)
        return false;
    // The prompt stays as the switch has it.
    storeCredentials(s.folder, t, 0, c->name, c->password, promptSwitchOff(s));
    a = judge(s, t);
    s.ui->status(u"Heslo správcu bolo nastavené"_s, 2);
    return true;
}

void changeOwn(Session &s, Table &t, const Access &a)
{
    const int rec = check(s, t, a, u"Zadajte pôvodné meno a heslo, ktoré chcete zmeniť"_s);
    if (s.state.stop) {
        s.ui->status(kSorry, 1);
        writeLog(s, LogWrite::Refused);
        return;
    }
    const auto c = doubleEntry(s, t, u"Zadajte nové meno a heslo  (2-krát)"_s, rec);
    if (!c)
        return;
    storeCredentials(s.folder, t, rec, c->name, c->password, a.promptOff);
    s.ui->status(u"Heslo bolo zmenené"_s, 2);
}

bool administratorChecked(Session &s, const Table &t, const Access &a)
{
    check(s, t, a, kOwnCredentials);
    if (!s.state.stop1)
        return true;
    s.ui->status(kOnlyAdmin, 1);
    writeLog(s, LogWrite::Refused);
    return false;
}

void addUser(Session &s, Table &t, const Access &a)
{
    if (!administratorChecked(s, t, a))
        return;
    const auto c = doubleEntry(s, t, u"Zadajte nové meno a heslo  (2x)"_s, -1);
    if (!c)
        return;
    storeCredentials(s.folder, t, t.appendBlank(), c->name, c->password, false);
    s.ui->status(u"Bolo pridané nové heslo"_s, 2);
}

void deleteUsers(Session &s, Table &t, const Access &a)
{
    if (!administratorChecked(s, t, a))
        return;
    s.ui->message({ui::Icon::Exclamation, u"Vymazanie hesla"_s,
                   u"Heslá, ktoré v nasledujúcej tabuľke\noznačíte na vymazanie,\nbudú po opustení tabuľky vymazané!\n"
                   u"(Heslo správcu sa vymazať nedá.)"_s,
                   ui::Buttons::Ok, 1});
    ui::MarkList list;
    list.title = u"Vymazanie hesiel           F8 - Označiť na vymazanie / Zrušiť označenie"_s;
    list.header = u"Meno"_s;
    QList<int> records;
    for (int r = 0; r < t.recordCount(); ++r)
        if (!t.isDeleted(r)) {
            records.append(r);
            list.rows.append(t.text(r, u"name"_s));
        }
    list.marks = QList<bool>(list.rows.size(), false);
    list.fixedRow = 0;
    list.hint = u"F8 - Označiť na vymazanie / Zrušiť označenie"_s;
    const QList<bool> marks = s.ui->markRows(list);
    for (int i = 1; i < records.size() && i < marks.size(); ++i)
        if (marks[i])
            t.markDeleted(records[i]);
    t.pack();
    restrictToOwner(t.path());
    s.ui->status(u"Označené heslá boli vymazané"_s, 2);
}

// The switch and the administrator's check value change together; a crash between the two
// leaves the prompt on (the switch on, or a switch off that its check value does not confirm).
void togglePrompt(Session &s, Table &t, const Access &a)
{
    if (!administratorChecked(s, t, a))
        return;
    const ui::Answer answer = s.ui->message({ui::Icon::Exclamation, u"Zapnutie/vypnutie hesla"_s,
                                             u"Používať heslo? (Odporúča sa)"_s, ui::Buttons::YesNoCancel, 3});
    if (answer == ui::Answer::Cancel)
        return;
    const bool off = answer == ui::Answer::No;
    if (off) {
        setPromptSwitch(s, true);
        sealPromptSwitch(s.folder, t, true);
    } else {
        sealPromptSwitch(s.folder, t, false);
        setPromptSwitch(s, false);
    }
}

} // namespace

bool passwordsSet(Session &s) { return judge(s, *openPasswords(s.folder)).state != AccessState::Fresh; }

bool setFirstAdministrator(Session &s)
{
    try {
        auto t = openPasswords(s.folder);
        Access a = judge(s, *t);
        return a.state == AccessState::Fresh && ensureAdministratorPassword(s, *t, a);
    } catch (const dbf::Error &e) {
        s.ui->error(u"Heslo"_s, e.message());
        return false;
    }
}

bool passwordFront(Session &s, int result, PasswordAction action)
{
    ProgramState &st = s.state;
    if (!st.passwordFrontUsed) {
        st.passwordFrontUsed = true;
        st.stop = st.stop1 = true;
    }
    if (action != PasswordAction::None) {
        try {
            auto t = openPasswords(s.folder);
            Access a = judge(s, *t);
            if (action == PasswordAction::Check)
                check(s, *t, a, kOwnCredentials);
            else if (ensureAdministratorPassword(s, *t, a)) {
                switch (action) {
                case PasswordAction::Change: changeOwn(s, *t, a); break;
                case PasswordAction::Add: addUser(s, *t, a); break;
                case PasswordAction::Delete: deleteUsers(s, *t, a); break;
                case PasswordAction::TogglePrompt: togglePrompt(s, *t, a); break;
                default: break;
                }
            }
        } catch (const dbf::Error &e) {
            st.stop = st.stop1 = true;
            s.ui->error(u"Heslo"_s, e.message());
        }
    }
    switch (result) {
    case 0: return true;
    case 1:
        if (!st.stop)
            return false;
        s.ui->status(kSorry, 1);
        return true;
    case 2:
        if (!st.stop1)
            return false;
        s.ui->status(kOnlyAdmin, 1);
        return true;
    default:
        s.ui->status(kSorry, 1);
        return true;
    }
}

bool loginAsked(Session &s)
{
    // Without the table only a fresh installation starts; once a password was set, the table
    // that is missing is told as such.
    if (!QFileInfo::exists(s.folder.path(u"PASSW.dbo"_s))) {
        const auto key = readInstallationKey(s.folder);
        if (!key || !key->passwordSet)
            return false;
    }
    const Access a = judge(s, *openPasswords(s.folder));
    if (a.promptTampered)
        s.ui->status(kTampered, 1);
    return a.state != AccessState::Fresh && !a.promptOff;
}

bool loginAtStart(Session &s)
{
    ProgramState &st = s.state;
    bool ask = true;
    try {
        ask = loginAsked(s);
    } catch (const dbf::Error &e) {
        // The table or the key that could let the user in cannot be read.
        s.ui->error(u"Heslo"_s, e.message());
        st.stop = st.stop1 = true;
        writeLog(s, LogWrite::Attempt);
        return false;
    }
    if (!ask) {
        st.name1 = u"(-)"_s;
        st.stop = false;
        writeLog(s, LogWrite::Attempt);
        return true;
    }
    passwordFront(s, 0, PasswordAction::Check);
    writeLog(s, LogWrite::Attempt);
    if (!st.stop)
        return true;
    s.ui->status(kSorry, 1);
    passwordFront(s, 0, PasswordAction::Check);
    if (st.stop) {
        s.ui->status(kSorry, 1);
        writeLog(s, LogWrite::Attempt);
        s.ui->status(u"Bohužiaľ..."_s, 2);
        return false;
    }
    writeLog(s, LogWrite::Attempt);
    return true;
}

} // namespace omra::access
