#include "access/passwords.h"

#include "access/installation.h"
#include "platform/dbf/table.h"
#include "store/program_folder.h"

#include <QDir>
#include <QFileInfo>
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

QString checkValue(const QByteArray &key, bool administrator, const QString &name, const QString &verifier, bool promptOff)
{
    ensureSodium();
    QString message = (administrator ? u"omra-spravca"_s : u"omra-uzivatel"_s) + u'\x1f' + normalisedName(name) + u'\x1f'
                    + dbf::trimRight(verifier);
    if (administrator)
        message += promptOff ? u"\x1fbez-hesla"_s : u"\x1fs-heslom"_s;
    const QByteArray bytes = message.toUtf8();
    unsigned char out[kCheckValueLength / 2];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

bool checkValueMatches(const QByteArray &key, const QString &stored, bool administrator, const QString &name,
                       const QString &verifier, bool promptOff)
{
    const QByteArray expected = checkValue(key, administrator, name, verifier, promptOff).toLatin1();
    const QByteArray given = dbf::trimRight(stored).toLatin1();
    if (given.size() != expected.size())
        return false;
    return sodium_memcmp(given.constData(), expected.constData(), size_t(expected.size())) == 0;
}

// --- the password table ----------------------------------------------------------------------

QString passwordPath(const store::ProgramFolder &folder) { return folder.path(u"PASSW.dbo"_s); }

// Opens the password table, widening its fields when they were made for shorter verifiers.
std::unique_ptr<Table> openPasswords(const store::ProgramFolder &folder)
{
    const QString path = passwordPath(folder);
    if (!QFileInfo::exists(path))
        throw dbf::Error(u"Tabuľka hesiel %1 chýba. Ak ste ju omylom vymazali, obnovte ju zo zálohy: skopírujte "
                         u"súbor PASSW.dbo z priečinka zálohy (ZALOHA) do priečinka programu."_s
                             .arg(QDir::toNativeSeparators(path)));
    restrictToOwner(path);
    auto t = Table::open(path);
    if (t->isReadOnly())
        throw dbf::Error(t->damageMessage());
    t->requireField(u"name"_s);
    QList<dbf::FieldChange> widen;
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

int findName(const Table &t, const QString &name, int except)
{
    const QString wanted = normalisedName(name);
    for (int r = 0; r < t.recordCount(); ++r)
        if (r != except && !t.isDeleted(r) && dbf::textEquals(t.text(r, u"name"_s).toUpper(), wanted))
            return r;
    return -1;
}

bool recordSealed(const QByteArray &key, const Table &t, int rec, bool *promptOff)
{
    const QString name = t.text(rec, u"name"_s);
    const QString verifier = t.text(rec, u"passw"_s);
    const QString stored = t.text(rec, u"spr"_s);
    if (!isVerifier(verifier))
        return false;
    if (rec != 0)
        return checkValueMatches(key, stored, false, name, verifier);
    for (const bool off : {false, true})
        if (checkValueMatches(key, stored, true, name, verifier, off)) {
            if (promptOff)
                *promptOff = off;
            return true;
        }
    return false;
}

Access judgeAccess(const store::ProgramFolder &folder, const Table &t, bool promptSwitchOff)
{
    Access a;
    const std::optional<InstallationKey> key = readInstallationKey(folder);
    const bool blank = administratorHasNoPassword(t);
    if (!key) {
        a.state = blank ? AccessState::Fresh : AccessState::KeyMissing;
        return a;
    }
    a.key = *key;
    bool sealedOff = false;
    const bool sealed = recordSealed(a.key.key, t, 0, &sealedOff);
    if (!a.key.passwordSet) {
        if (blank) {
            a.state = AccessState::Fresh;
            return a;
        }
        if (!sealed) {
            a.state = AccessState::KeyChanged;
            return a;
        }
        // The administrator's password was stored, the key's record of it was not yet.
        recordPasswordSet(folder, a.key);
        a.key.passwordSet = true;
    }
    a.state = AccessState::Sealed;
    a.promptOff = promptSwitchOff && sealed && sealedOff;
    a.promptTampered = promptSwitchOff && !a.promptOff;
    return a;
}

void storeCredentials(const store::ProgramFolder &folder, Table &t, int rec, const QString &typedName,
                      const QString &password, bool promptOff)
{
    const InstallationKey key = installationKey(folder);
    const QString name = normalisedName(typedName);
    const QString verifier = makeVerifier(name, password);
    t.setText(rec, u"name"_s, name);
    t.setText(rec, u"passw"_s, verifier);
    t.setText(rec, u"spr"_s, checkValue(key.key, rec == 0, name, verifier, promptOff));
    t.commit(rec);
    // After the record: a crash in between leaves a sealed record that the next judgement
    // records, never a record of a password without the password.
    if (rec == 0)
        recordPasswordSet(folder, key);
}

void sealPromptSwitch(const store::ProgramFolder &folder, Table &t, bool promptOff)
{
    const QByteArray key = installationKey(folder).key;
    t.setText(0, u"spr"_s, checkValue(key, true, t.text(0, u"name"_s), t.text(0, u"passw"_s), promptOff));
    t.commit(0);
}

} // namespace omra::access
