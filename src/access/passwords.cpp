/*
 * Checks names and passwords against a table whose record 0 is the administrator, manages its
 * records, and logs the attempts. Both the login at start and the menu actions go through check,
 * which leaves its outcome in the session state: stop is false once somebody is logged in, stop1
 * only for the administrator. The callers, the answers of passwordFront and the log entries all
 * read these flags, so a check must come before them. New credentials pass through doubleEntry and
 * then storeCredentials, which keeps the name, verifier and check value in agreement.
 */
#include "access/passwords.h"

#include "access/installation.h"
#include "platform/dbf/table.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <optional>
#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

using dbf::Table;

namespace {

void ensureSodium()
{
    // libsodium must be initialised before its other functions are used. Repeated calls are
    // harmless: sodium_init returns 1 when it has already run, and only a negative result is a
    // failure.
    if (sodium_init() < 0)
        throw dbf::Error(u"Knižnica na overovanie hesiel sa nedá spustiť."_s);
}

// What the verifier is made of: the name and the password in upper case, the password padded
// with blanks to 15 characters.
QByteArray verifierInput(const QString &name, const QString &password)
{
    // leftJustified pads but does not cut, so a password longer than 15 characters counts whole.
    // "abc" and "ABC  " give the same input. Any change to this form makes every stored verifier
    // fail.
    const QString pw = dbf::trimRight(password).toUpper().leftJustified(kNameLength, u' ');
    // The separator keeps the two parts apart: name "AB" with password "C" differs from name "A"
    // with password "BC".
    return (normalisedName(name) + u'\x1f' + pw).toUtf8();
}

} // namespace

QString normalisedName(const QString &name) { return dbf::trimRight(name).toUpper(); }

QString makeVerifier(const QString &name, const QString &password)
{
    ensureSodium();
    const QByteArray input = verifierInput(name, password);
    char out[crypto_pwhash_STRBYTES];
    // A random salt goes into each string, so the same name and password give a different verifier
    // every time; test one with verifierMatches, not by comparing strings.
    if (crypto_pwhash_str(out, input.constData(), quint64(input.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw dbf::Error(u"Heslo sa nedá zašifrovať: počítač nemá dosť voľnej pamäte."_s);
    return QString::fromLatin1(out);
}

bool isVerifier(const QString &stored)
{
    // crypto_pwhash_STRBYTES counts the closing zero byte, hence a valid string must be shorter
    // than it.
    return stored.startsWith(u"$argon2id$"_s) && stored.size() < int(crypto_pwhash_STRBYTES);
}

bool verifierMatches(const QString &stored, const QString &name, const QString &password)
{
    if (!isVerifier(stored))
        return false;
    ensureSodium();
    const QByteArray input = verifierInput(name, password);
    const QByteArray hash = stored.toLatin1();
    // The salt and cost limits are taken from the stored string, so verifiers made under other
    // limits can still be checked.
    return crypto_pwhash_str_verify(hash.constData(), input.constData(), quint64(input.size())) == 0;
}

QString checkValue(const QByteArray &key, const QString &name, const QString &verifier)
{
    ensureSodium();
    // Trailing blanks of the verifier are dropped, so a freshly made string and the same string
    // read back from its wider field give one check value. Changing the label or the layout
    // invalidates the value already stored.
    const QByteArray message = (u"omra-spravca\x1f"_s + normalisedName(name) + u'\x1f' + dbf::trimRight(verifier)).toUtf8();
    unsigned char out[kCheckValueLength / 2];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(message.constData()),
                       quint64(message.size()), reinterpret_cast<const unsigned char *>(key.constData()),
                       size_t(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

bool checkValueMatches(const QByteArray &key, const QString &stored, const QString &name, const QString &verifier)
{
    const QByteArray expected = checkValue(key, name, verifier).toLatin1();
    const QByteArray given = dbf::trimRight(stored).toLatin1();
    // sodium_memcmp compares a given number of bytes and needs both buffers that long. A blank
    // stored value has length 0 and fails here.
    if (given.size() != expected.size())
        return false;
    return sodium_memcmp(given.constData(), expected.constData(), size_t(expected.size())) == 0;
}

// --- the password table ----------------------------------------------------------------------

namespace {

const QString kSorry = u"Prepáčte, ale nemôžem ... "_s;
const QString kOnlyAdmin = u"Len správca ..."_s;
const QString kOwnCredentials = u"Zadajte svoje meno a heslo"_s;

QString passwordPath(const store::ProgramFolder &folder) { return folder.path(u"PASSW.dbo"_s); }

// Opens the password table, widening its fields when they were made for shorter verifiers.
std::unique_ptr<Table> openPasswords(const store::ProgramFolder &folder)
{
    const QString path = passwordPath(folder);
    if (!QFileInfo::exists(path))
        throw dbf::Error(u"Tabuľka hesiel %1 chýba. Ak ste ju omylom vymazali, obnovte ju zo zálohy "
                         u"alebo skopírujte súbor PASSW.db0 z priečinka programu ako PASSW.dbo."_s
                             .arg(QDir::toNativeSeparators(path)));
    auto t = Table::open(path);
    // Stops before alter and the later writes, which need a writable table.
    if (t->isReadOnly())
        throw dbf::Error(t->damageMessage());
    t->requireField(u"name"_s);
    QList<dbf::FieldChange> widen;
    // A missing field is added, and one of another type or too short is retyped. A field already
    // wide enough is left alone, so later openings change nothing.
    auto widenTo = [&](const QString &field, int length) {
        const int i = t->fieldIndex(field);
        if (i < 0)
            widen.append(dbf::FieldChange::add(dbf::FieldDef::text(field, length)));
        else if (t->field(i).type != dbf::FieldType::Char || t->field(i).length < length)
            widen.append(dbf::FieldChange::retype(field, dbf::FieldDef::text(field, length)));
    };
    widenTo(u"passw"_s, kVerifierLength);
    widenTo(u"spr"_s, kCheckValueLength);
    if (!widen.isEmpty())
        t->alter(widen);
    // The administrator is known only by record number 0, so the rest of the code depends on that
    // record being present and live.
    if (t->recordCount() == 0 || t->isDeleted(0))
        throw dbf::Error(u"V tabuľke hesiel %1 chýba záznam správcu."_s.arg(QDir::toNativeSeparators(path)));
    return t;
}

// The administrator of a fresh installation: neither verifier nor check value.
bool administratorHasNoPassword(const Table &t)
{
    // Both must be missing. A check value without a valid verifier still counts as a password
    // being set, so clearing passw alone does not bring back the first-time entry.
    return !isVerifier(t.text(0, u"passw"_s)) && t.text(0, u"spr"_s).trimmed().isEmpty();
}

int findName(const Table &t, const QString &name, int except = -1)
{
    const QString wanted = normalisedName(name);
    // Gives the first live match. `except` lets users keep their own name when they change only
    // the password.
    for (int r = 0; r < t.recordCount(); ++r)
        if (r != except && !t.isDeleted(r) && dbf::textEquals(t.text(r, u"name"_s).toUpper(), wanted))
            return r;
    return -1;
}

void storeCredentials(Session &s, Table &t, int rec, const ui::Credentials &c)
{
    // The verifier and the check value are both computed over this name, so the three fields must
    // be written together. Changing the name alone would make the next login fail.
    const QString name = normalisedName(c.name);
    const QString verifier = makeVerifier(name, c.password);
    t.setText(rec, u"name"_s, name);
    t.setText(rec, u"passw"_s, verifier);
    // check compares this value before it looks at the administrator's password, so record 0 must
    // get a new one with each new verifier. The key file is made here if it does not exist yet.
    if (rec == 0)
        t.setText(rec, u"spr"_s, checkValue(checkValueKey(s.folder), name, verifier));
    t.commit(rec);
}

std::optional<ui::Credentials> ask(Session &s, const QString &instruction)
{
    ui::CredentialsRequest r;
    r.instruction = instruction;
    r.helpTopic = u"hesla"_s;
    auto c = s.ui->credentials(r);
    // Kept before the name is verified, so that writeLog can record a failed attempt under the
    // name typed. When the entry is abandoned, the former name1 stays.
    if (c)
        s.state.name1 = c->name.left(kNameLength);
    return c;
}

void waitingMessage(Session &s, const QString &text)
{
    s.ui->message({ui::Icon::Exclamation, u"Heslo"_s, text, ui::Buttons::Ok, 1});
}

// The check of a name and password: sets stop and stop1 and returns the record logged in (-1
// when none).
int check(Session &s, const Table &t, const QString &instruction)
{
    ProgramState &st = s.state;
    // Both flags start as refused, so each early return below leaves them that way.
    st.stop = st.stop1 = true;
    const auto c = ask(s, instruction);
    if (!c)
        return -1;
    // A blank name counts as unknown without a search, which is why doubleEntry does not accept
    // one.
    const int rec = c->name.trimmed().isEmpty() ? -1 : findName(t, c->name);
    if (rec < 0) {
        s.ui->status(u"Zadali ste nesprávne meno"_s, 1);
        return -1;
    }
    const QString name = t.text(rec, u"name"_s);
    const QString verifier = t.text(rec, u"passw"_s);
    if (rec == 0) {
        // Comes before the password test: if the name or verifier was changed without a new check
        // value, even the right password is not accepted.
        if (!checkValueMatches(checkValueKey(s.folder), t.text(0, u"spr"_s), name, verifier)) {
            s.ui->status(u"Neoprávnený zásah do dát!"_s, 1);
            return -1;
        }
        if (!verifierMatches(verifier, name, c->password)) {
            s.ui->status(u"Zadali ste nesprávne heslo"_s, 1);
            return -1;
        }
        s.ui->status(u"Správca je prihlásený"_s, 1);
        st.stop = st.stop1 = false;
        return 0;
    }
    if (!verifierMatches(verifier, name, c->password)) {
        s.ui->status(u"Zadali ste nesprávne heslo"_s, 1);
        return -1;
    }
    s.ui->status(u"Užívateľ %1 je prihlásený"_s.arg(dbf::trimRight(name)), 2);
    // stop1 stays true for an ordinary user, and administratorChecked refuses on that flag.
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
        // Repeats until the first entry has an acceptable name; only then is the second entry
        // asked for. A mismatch between the two starts the outer loop again from the first.
        for (;;) {
            if (!first)
                return std::nullopt;
            if (first->name.trimmed().isEmpty())
                waitingMessage(s, u"Meno nesmie byť prázdne, opakujte operáciu"_s);
            else if (findName(t, first->name, own) >= 0)
                waitingMessage(s, u"Zadané meno už existuje, opakujte operáciu"_s);
            else
                break;
            first = ask(s, instruction);
        }
        const auto second = ask(s, instruction);
        if (!second)
            return std::nullopt;
        // Compares in the form the verifier uses, so "Abc" and "ABC " count as alike and either
        // entry would give a matching verifier.
        if (normalisedName(first->name) == normalisedName(second->name)
            && dbf::trimRight(first->password).toUpper() == dbf::trimRight(second->password).toUpper())
            return first;
        waitingMessage(s, u"Pomýlili ste sa, vykonajte operáciu znova!"_s);
    }
}

// A fresh installation's administrator gets a name and password before any action of Heslá.
bool ensureAdministratorPassword(Session &s, Table &t)
{
    if (!administratorHasNoPassword(t))
        return true;
    s.ui->message({ui::Icon::Information, u"Heslo správcu"_s,
                   u"Správca programu zatiaľ nemá heslo.\nZadajte najprv meno a heslo správcu, dvakrát rovnako.\n"
                   u"Heslo si zapamätajte: bez neho sa heslá nedajú spravovať."_s,
                   ui::Buttons::Ok, 1});
    // Passing 0 as the own record lets the administrator keep the name already stored there. After
    // success the chosen action still runs its own check, so the new password is asked for once
    // more.
    const auto c = doubleEntry(s, t, u"Zadajte meno a heslo správcu  (2-krát)"_s, 0);
    if (!c)
        return false;
    storeCredentials(s, t, 0, *c);
    s.ui->status(u"Heslo správcu bolo nastavené"_s, 2);
    return true;
}

void changeOwn(Session &s, Table &t)
{
    const int rec = check(s, t, u"Zadajte pôvodné meno a heslo, ktoré chcete zmeniť"_s);
    // Once stop is false, rec is a real record number; it must not be used before this test.
    if (s.state.stop) {
        s.ui->status(kSorry, 1);
        writeLog(s, LogWrite::Refused);
        return;
    }
    const auto c = doubleEntry(s, t, u"Zadajte nové meno a heslo  (2-krát)"_s, rec);
    if (!c)
        return;
    storeCredentials(s, t, rec, *c);
    s.ui->status(u"Heslo bolo zmenené"_s, 2);
}

bool administratorChecked(Session &s, const Table &t)
{
    check(s, t, kOwnCredentials);
    // Tests stop1, not stop, because an ordinary user with the right password has stop false as
    // well.
    if (!s.state.stop1)
        return true;
    s.ui->status(kOnlyAdmin, 1);
    writeLog(s, LogWrite::Refused);
    return false;
}

void addUser(Session &s, Table &t)
{
    if (!administratorChecked(s, t))
        return;
    const auto c = doubleEntry(s, t, u"Zadajte nové meno a heslo  (2x)"_s, -1);
    if (!c)
        return;
    // The record is appended only after both entries agree, so an abandoned entry leaves no blank
    // record. It cannot become record 0, since openPasswords requires that one to exist.
    storeCredentials(s, t, t.appendBlank(), *c);
    s.ui->status(u"Bolo pridané nové heslo"_s, 2);
}

void deleteUsers(Session &s, Table &t)
{
    if (!administratorChecked(s, t))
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
            // Links list rows to record numbers, which differ once a deleted record is skipped:
            // with record 1 deleted, row 1 stands for record 2.
            records.append(r);
            list.rows.append(t.text(r, u"name"_s));
        }
    list.marks = QList<bool>(list.rows.size(), false);
    list.fixedRow = 0;
    list.hint = u"F8 - Označiť na vymazanie / Zrušiť označenie"_s;
    const QList<bool> marks = s.ui->markRows(list);
    // Row 0 is the administrator and is passed over whatever marks come back. The second bound
    // covers an answer with fewer marks than rows.
    for (int i = 1; i < records.size() && i < marks.size(); ++i)
        if (marks[i])
            t.markDeleted(records[i]);
    // Packing renumbers the records, so the numbers in `records` are no longer valid afterwards.
    // The administrator stays record 0.
    t.pack();
    s.ui->status(u"Označené heslá boli vymazané"_s, 2);
}

void togglePrompt(Session &s, Table &t)
{
    if (!administratorChecked(s, t))
        return;
    const ui::Answer a = s.ui->message({ui::Icon::Exclamation, u"Zapnutie/vypnutie hesla"_s,
                                        u"Používať heslo? (Odporúča sa)"_s, ui::Buttons::YesNoCancel, 3});
    if (a == ui::Answer::Cancel || !s.year)
        return;
    Table &udaje = s.year->udaje();
    // The field has the reverse sense of the question: answering No stores true, which promptOff
    // reads as no prompt at start. The setting belongs to the open year's table.
    udaje.setLogical(0, u"pas"_s, a == ui::Answer::No);
    udaje.commit(0);
}

bool promptOff(Session &s)
{
    if (!s.year)
        return false;
    const Table &udaje = s.year->udaje();
    // Without an open year, a record or the field, the answer is false and the prompt stays on.
    return udaje.recordCount() > 0 && udaje.hasField(u"pas"_s) && udaje.logical(0, u"pas"_s);
}

} // namespace

bool passwordFront(Session &s, int result, PasswordAction action)
{
    ProgramState &st = s.state;
    // The first call sets both flags to refused; later calls with no action answer from what the
    // last check left.
    if (!st.passwordFrontUsed) {
        st.passwordFrontUsed = true;
        st.stop = st.stop1 = true;
    }
    if (action != PasswordAction::None) {
        try {
            auto t = openPasswords(s.folder);
            // A plain check skips the first-time entry of the administrator's password, which
            // belongs to the other actions.
            if (action == PasswordAction::Check)
                check(s, *t, kOwnCredentials);
            else if (ensureAdministratorPassword(s, *t)) {
                switch (action) {
                case PasswordAction::Change: changeOwn(s, *t); break;
                case PasswordAction::Add: addUser(s, *t); break;
                case PasswordAction::Delete: deleteUsers(s, *t); break;
                case PasswordAction::TogglePrompt: togglePrompt(s, *t); break;
                default: break;
                }
            }
        } catch (const dbf::Error &e) {
            // The check may have succeeded before a later step threw, so the flags are set back to
            // refused.
            st.stop = st.stop1 = true;
            s.ui->error(u"Heslo"_s, e.message());
        }
    }
    // True means refused for 1 and 2. After an ordinary user logs in (stop false, stop1 true), 1
    // returns false and 2 returns true.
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

bool loginAtStart(Session &s)
{
    ProgramState &st = s.state;
    bool ask = !promptOff(s);
    if (ask) {
        try {
            // Opening the table here also widens its fields if needed, before the first attempt.
            ask = !administratorHasNoPassword(*openPasswords(s.folder));
        } catch (const dbf::Error &e) {
            // The prompt is on and the table that could let the user in cannot be read.
            s.ui->error(u"Heslo"_s, e.message());
            st.stop = st.stop1 = true;
            writeLog(s, LogWrite::Attempt);
            return false;
        }
    }
    if (!ask) {
        st.name1 = u"(-)"_s;
        // Only stop is cleared; stop1 is left as it was, since no administrator has logged in.
        st.stop = false;
        writeLog(s, LogWrite::Attempt);
        return true;
    }
    passwordFront(s, 0, PasswordAction::Check);
    // The entry takes its name and success from name1 and stop, so it must be written after each
    // attempt and before the next one overwrites them.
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

// --- the session log -------------------------------------------------------------------------

namespace {

QString logPath(const store::ProgramFolder &folder) { return folder.path(u"kontr.dbo"_s); }

std::unique_ptr<Table> openLog(const store::ProgramFolder &folder, bool create)
{
    const QString path = logPath(folder);
    if (!QFileInfo::exists(path)) {
        // A null result tells writeLog that there is nothing to write to.
        if (!create)
            return nullptr;
        const QString templ = folder.path(u"kontr.db0"_s);
        if (QFileInfo::exists(templ))
            Table::copyFile(templ, path);
        else
            Table::create(path, {dbf::FieldDef::text(u"m"_s, 15), dbf::FieldDef::logical(u"h"_s), dbf::FieldDef::date(u"d"_s),
                                 dbf::FieldDef::text(u"z"_s, 8), dbf::FieldDef::text(u"k"_s, 8)});
    }
    return Table::open(path);
}

QString now() { return QTime::currentTime().toString(u"HH:mm:ss"_s); }

} // namespace

void writeLog(Session &s, LogWrite kind)
{
    try {
        // Only an attempt may create the log; a refusal or an end time is dropped when the file
        // does not exist.
        auto log = openLog(s.folder, kind == LogWrite::Attempt);
        if (!log)
            return;
        if (kind == LogWrite::End) {
            // The end time goes to the last record by position, so it belongs to this run only
            // while no other entry has been appended after it.
            const int last = log->recordCount() - 1;
            if (last < 0)
                return;
            log->setText(last, u"k"_s, now());
            log->commit(last);
            return;
        }
        const int r = log->appendBlank();
        log->setText(r, u"m"_s, s.state.name1.left(kNameLength));
        // Tells whether anybody was logged in. An ordinary user refused an administrator's action
        // therefore still has true here, and the missing date marks the refusal.
        log->setLogical(r, u"h"_s, !s.state.stop);
        if (kind == LogWrite::Attempt)
            log->setDate(r, u"d"_s, s.today());
        log->setText(r, u"z"_s, now());
        log->commit(r);
    } catch (const dbf::Error &e) {
        // The run goes on; the user learns that this session is not in the log.
        s.ui->status(u"Do záznamu o prihláseniach sa nedá zapísať: "_s + e.message(), 4);
    }
}

QList<LogEntry> readLog(const store::ProgramFolder &folder)
{
    QList<LogEntry> out;
    const QString path = logPath(folder);
    if (!QFileInfo::exists(path))
        return out;
    // Unlike writeLog, this function does not catch dbf::Error, so the caller has to handle it.
    auto log = Table::open(path, Table::Mode::ReadOnly);
    for (int r = 0; r < log->recordCount(); ++r) {
        if (log->isDeleted(r))
            continue;
        out.append({log->text(r, u"m"_s), log->logical(r, u"h"_s), log->date(r, u"d"_s), log->text(r, u"z"_s),
                    log->text(r, u"k"_s)});
    }
    return out;
}

} // namespace omra::access
