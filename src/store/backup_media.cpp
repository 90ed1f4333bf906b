#include "store/backup_media.h"

#include "platform/core/file_errors.h"
#include "platform/core/files.h"
#include "platform/dbf/check.h"
#include "platform/dbf/table.h"
#include "store/change_history.h"
#include "store/staged_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSet>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

namespace {

const QString kSettingsFile = u"zaloha-externa.ini"_s;
const QString kManifest = u"obsah.txt"_s;
const QString kEncryptedSuffix = u".omrz"_s;
constexpr char kMagic[8] = {'O', 'M', 'R', 'A', 'Z', 'A', 'L', '1'};
constexpr qsizetype kChunk = 64 * 1024;

[[noreturn]] void fail(const QString &text) { throw dbf::Error(text); }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QByteArray readWhole(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(fileFailure(path, u"sa nedá prečítať"_s, errno));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        fail(fileFailure(path, u"sa nedá prečítať"_s, EIO));
    return data;
}

QByteArray hashOf(const QByteArray &data)
{
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), nullptr, 0);
    return QByteArray(reinterpret_cast<const char *>(h), sizeof h).toHex();
}

struct Key
{
    unsigned char bytes[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

void deriveKey(const QString &passphrase, const QByteArray &salt, Key &key)
{
    if (sodium_init() < 0)
        fail(u"Knižnica na šifrovanie sa nedá spustiť."_s);
    const QByteArray p = passphrase.toUtf8();
    if (crypto_pwhash(key.bytes, sizeof key.bytes, p.constData(), size_t(p.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()), crypto_pwhash_OPSLIMIT_MODERATE,
                      crypto_pwhash_MEMLIMIT_MODERATE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        fail(u"Na odvodenie kľúča zo šifrovacieho hesla nie je dosť pamäte."_s);
}

// A value that tells a wrong passphrase from damage: the key's keyed hash of a fixed text.
QByteArray keyCheck(const Key &key)
{
    static const QByteArray text = "omra-zaloha-kontrola";
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()),
                       key.bytes, sizeof key.bytes);
    return QByteArray(reinterpret_cast<const char *>(h), sizeof h).toHex();
}

QByteArray encrypt(const QByteArray &plain, const Key &key)
{
    crypto_secretstream_xchacha20poly1305_state st;
    unsigned char header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_init_push(&st, header, key.bytes);
    QByteArray out(kMagic, sizeof kMagic);
    out.append(reinterpret_cast<const char *>(header), sizeof header);
    qsizetype at = 0;
    do {
        const qsizetype n = std::min(kChunk, plain.size() - at);
        const bool last = at + n >= plain.size();
        QByteArray c(n + qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES), Qt::Uninitialized);
        unsigned long long clen = 0;
        crypto_secretstream_xchacha20poly1305_push(&st, reinterpret_cast<unsigned char *>(c.data()), &clen,
                                                   reinterpret_cast<const unsigned char *>(plain.constData() + at),
                                                   (unsigned long long)n, nullptr, 0,
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        const quint32 len = quint32(clen);
        const char lenBytes[4] = {char(len & 0xff), char((len >> 8) & 0xff), char((len >> 16) & 0xff), char(len >> 24)};
        out.append(lenBytes, 4);
        out.append(c.constData(), qsizetype(clen));
        at += n;
    } while (at < plain.size());
    return out;
}

// False when the bytes are not a whole stream made with this key (damaged, cut off, another key).
bool decrypt(const QByteArray &cipher, const Key &key, QByteArray &plain)
{
    const qsizetype headerBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
    if (cipher.size() < qsizetype(sizeof kMagic) + headerBytes || !cipher.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return false;
    crypto_secretstream_xchacha20poly1305_state st;
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &st, reinterpret_cast<const unsigned char *>(cipher.constData() + sizeof kMagic), key.bytes)
        != 0)
        return false;
    plain.clear();
    qsizetype at = qsizetype(sizeof kMagic) + headerBytes;
    for (;;) {
        if (at + 4 > cipher.size())
            return false;
        const auto *b = reinterpret_cast<const unsigned char *>(cipher.constData() + at);
        const qsizetype len = qsizetype(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
        at += 4;
        if (len < qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES) || at + len > cipher.size())
            return false;
        QByteArray m(len - qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES), Qt::Uninitialized);
        unsigned long long mlen = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&st, reinterpret_cast<unsigned char *>(m.data()), &mlen, &tag,
                                                       reinterpret_cast<const unsigned char *>(cipher.constData() + at),
                                                       (unsigned long long)len, nullptr, 0)
            != 0)
            return false;
        plain.append(m.constData(), qsizetype(mlen));
        at += len;
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL)
            return at == cipher.size();
    }
}

void makeFolder(const QString &dir)
{
    if (!QDir().mkpath(dir))
        fail(u"Priečinok %1 sa nedá vytvoriť."_s.arg(shown(dir)));
}

// The files an external backup takes, as (source path, path inside the backup).
QList<QPair<QString, QString>> filesToBackUp(const ProgramFolder &folder)
{
    QList<QPair<QString, QString>> files;
    const QDir data(folder.dataDir());
    for (const QString &f : data.entryList(QDir::Files, QDir::Name))
        files.append({data.filePath(f), u"DBF/"_s + f});
    for (const QString &name : {u"pristup.kluc"_s, u"PASSW.dbo"_s}) {
        const QString p = resolveCase(folder.path(name));
        if (QFileInfo(p).isFile())
            files.append({p, QFileInfo(p).fileName()});
    }
    // The anchors of the histories of changes, beside the key they are keyed with.
    for (int year : ChangeHistory::anchoredYears(folder)) {
        const QString p = ChangeHistory::anchorPathFor(folder, year);
        files.append({p, QFileInfo(p).fileName()});
    }
    const QDir layouts(resolveCase(folder.path(u"tlac"_s)));
    if (layouts.exists())
        for (const QString &f : layouts.entryList(QDir::Files, QDir::Name))
            files.append({layouts.filePath(f), u"tlac/"_s + f});
    return files;
}

bool isTableName(const QString &name)
{
    const QString l = name.toLower();
    return l.endsWith(u".dbf"_s) || l.endsWith(u".dbo"_s);
}

// A memo or index file that goes with the table `table` ("omra2026.fpt" with "omra2026.dbf").
bool belongsTo(const QString &file, const QString &table)
{
    return QFileInfo(file).completeBaseName().compare(QFileInfo(table).completeBaseName(), Qt::CaseInsensitive) == 0;
}

struct Manifest
{
    bool valid = false;
    bool encrypted = false;
    QString version;
    QByteArray salt, check;
    struct File { qint64 size; QByteArray hash; QString path; };
    QList<File> files;
};

Manifest readManifest(const QString &dir)
{
    Manifest m;
    QFile f(dir + u'/' + kManifest);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines[0] != u"omra-zaloha 1"_s)
        return m;
    for (const QString &line : lines) {
        const QString word = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        if (word == u"verzia"_s)
            m.version = rest;
        else if (word == u"sifrovana"_s)
            m.encrypted = rest == u"1"_s;
        else if (word == u"sol"_s)
            m.salt = QByteArray::fromHex(rest.toLatin1());
        else if (word == u"kontrola"_s)
            m.check = rest.toLatin1();
        else if (word == u"subor"_s)
            m.files.append({line.section(u' ', 1, 1).toLongLong(), line.section(u' ', 2, 2).toLatin1(), line.section(u' ', 3)});
    }
    m.valid = true;
    return m;
}

QString dataVersionOf(const QString &identificationTable)
{
    if (!QFileInfo(identificationTable).isFile())
        return {};
    try {
        auto t = dbf::Table::open(identificationTable, dbf::Table::Mode::ReadOnly);
        if (t->recordCount() > 0 && t->hasField(u"verzia"_s))
            return t->text(0, u"verzia"_s).trimmed();
    } catch (const dbf::Error &) {
    }
    return {};
}

// The kind of a folder of ZALOHA by its name, and its day; an empty kind for another folder.
QPair<QString, QDate> kindOf(const QString &name)
{
    static const QRegularExpression counted(u"^(\\d{8})-([urRoO]?)(\\d+)$"_s);
    if (name.size() == 8 && name.toInt() > 0) {
        if (const QDate d = QDate::fromString(name, u"yyyyMMdd"_s); d.isValid())
            return {u"denná"_s, d};
        if (name[6] == u'0')
            if (const QDate d = QDate::fromString(name.left(6), u"yyMMdd"_s); d.isValid())
                return {u"pred úpravou"_s, d.addYears(d.year() < 1950 ? 100 : 0)};
    }
    if (const auto m = counted.match(name); m.hasMatch()) {
        const QDate d = QDate::fromString(m.captured(1), u"yyyyMMdd"_s);
        if (!d.isValid())
            return {};
        const QString k = m.captured(2).toLower();
        return {k.isEmpty() ? u"ručná"_s : k == u"u"_s ? u"pred zoradením"_s : k == u"r"_s ? u"odložená"_s : u"pred obnovením"_s, d};
    }
    return {};
}

QString firstFreeFolder(const QString &root, const std::function<QString(int)> &nameOf)
{
    for (int n = 1;; ++n) {
        const QString dir = resolveCase(root + u'/' + nameOf(n));
        if (!QFileInfo::exists(dir))
            return dir;
    }
}

void copyChecked(const QString &from, const QString &to)
{
    const QString err = copyFileAtomically(from, to);
    if (!err.isEmpty())
        fail(err);
}

} // namespace

ExternalBackupSettings readExternalBackupSettings(const ProgramFolder &folder)
{
    QSettings s(folder.path(kSettingsFile), QSettings::IniFormat);
    ExternalBackupSettings e;
    e.folder = s.value(u"externa/priecinok"_s).toString();
    e.remindAfterDays = std::max(1, s.value(u"externa/pripomenut_po_dnoch"_s, 30).toInt());
    e.last = QDate::fromString(s.value(u"externa/posledna"_s).toString(), Qt::ISODate);
    e.reminded = QDate::fromString(s.value(u"externa/pripomenute"_s).toString(), Qt::ISODate);
    return e;
}

void writeExternalBackupSettings(const ProgramFolder &folder, const ExternalBackupSettings &e)
{
    QSettings s(folder.path(kSettingsFile), QSettings::IniFormat);
    s.setValue(u"externa/priecinok"_s, e.folder);
    s.setValue(u"externa/pripomenut_po_dnoch"_s, e.remindAfterDays);
    s.setValue(u"externa/posledna"_s, e.last.toString(Qt::ISODate));
    s.setValue(u"externa/pripomenute"_s, e.reminded.toString(Qt::ISODate));
    s.sync();
}

QString externalBackupReminder(const ProgramFolder &folder, const QDate &today)
{
    ExternalBackupSettings e = readExternalBackupSettings(folder);
    if (e.reminded == today || e.folder.isEmpty())
        return {};
    QString text;
    if (!e.last.isValid())
        text = u"Údaje ešte neboli zálohované na externé médium. Zálohu urobíte v ponuke "
               u"System – Záloha na externé médium."_s;
    else if (e.last.daysTo(today) > e.remindAfterDays)
        text = u"Posledná záloha na externé médium je z %1 (pred %2 dňami). Zálohu urobíte v ponuke "
               u"System – Záloha na externé médium."_s.arg(e.last.toString(u"dd.MM.yyyy"_s))
                   .arg(e.last.daysTo(today));
    if (text.isEmpty())
        return {};
    e.reminded = today;
    writeExternalBackupSettings(folder, e);
    return text;
}

ExternalBackupResult externalBackup(const ProgramFolder &folder, const QString &target, const QString &passphrase,
                                    const QString &dataVersion, const QDateTime &now, ui::UiPort *ui)
{
    if (target.trimmed().isEmpty())
        fail(u"Nie je vybraný priečinok pre zálohu na externé médium."_s);
    // The chosen folder itself is never made: a stick that is not plugged in must not turn
    // into a folder on the computer's own disk.
    if (!QFileInfo(target).isDir())
        fail(u"Priečinok %1 neexistuje alebo nie je dostupný (je pripojené externé médium?)."_s.arg(shown(target)));
    const QString dir = firstFreeFolder(target, [&](int n) -> QString {
        return u"omra-"_s + now.date().toString(u"yyyyMMdd"_s) + u'-' + QString::number(n);
    });
    makeFolder(dir);
    ExternalBackupResult r;
    r.folder = dir;
    r.encrypted = !passphrase.isEmpty();
    Key key;
    QByteArray salt;
    if (r.encrypted) {
        salt = QByteArray(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
        if (sodium_init() < 0)
            fail(u"Knižnica na šifrovanie sa nedá spustiť."_s);
        randombytes_buf(salt.data(), size_t(salt.size()));
        deriveKey(passphrase, salt, key);
    }
    QStringList manifest{u"omra-zaloha 1"_s, u"vytvorena "_s + now.toString(Qt::ISODate), u"verzia "_s + dataVersion,
                         u"sifrovana "_s + (r.encrypted ? u"1"_s : u"0"_s)};
    if (r.encrypted) {
        manifest << u"sol "_s + QString::fromLatin1(salt.toHex()) << u"kontrola "_s + QString::fromLatin1(keyCheck(key));
    }
    const auto files = filesToBackUp(folder);
    ui::UiPort *shown_ = ui;
    std::optional<ui::Progress> progress;
    if (shown_)
        progress.emplace(*shown_, u"Zálohujú sa údaje na externé médium do priečinka %1"_s.arg(shown(dir)), int(files.size()), true);
    for (const auto &[from, rel] : files) {
        if (progress && !progress->step(r.files))
            fail(u"Záloha na externé médium bola zrušená. Priečinok %1 nie je platná záloha (chýba v ňom zoznam súborov)."_s
                     .arg(shown(dir)));
        const QByteArray plain = readWhole(from);
        const QString to = dir + u'/' + rel + (r.encrypted ? kEncryptedSuffix : QString());
        makeFolder(QFileInfo(to).absolutePath());
        const QString err = writeFileAtomically(to, r.encrypted ? encrypt(plain, key) : plain);
        if (!err.isEmpty())
            fail(err);
        // Read back from the medium and compared before it counts.
        const QByteArray back = readWhole(to);
        QByteArray again;
        if (r.encrypted ? !decrypt(back, key, again) || again != plain : back != plain)
            fail(u"Kópia súboru %1 na externom médiu (%2) sa pri kontrole nezhoduje s pôvodným súborom; záloha nie je "
                 u"platná. Skúste iné médium."_s.arg(rel, shown(to)));
        manifest << u"subor %1 %2 %3"_s.arg(plain.size()).arg(QString::fromLatin1(hashOf(plain)), rel);
        ++r.files;
        r.bytes += plain.size();
    }
    syncDirectory(dir + u"/DBF"_s);
    const QString err = writeFileAtomically(dir + u'/' + kManifest, (manifest.join(u'\n') + u'\n').toUtf8());
    if (!err.isEmpty())
        fail(err);
    ExternalBackupSettings e = readExternalBackupSettings(folder);
    e.last = now.date();
    writeExternalBackupSettings(folder, e);
    return r;
}

bool isEncryptedBackup(const QString &path) { return readManifest(path).encrypted; }

BackupEntry readBackup(const ProgramFolder &folder, const QString &path)
{
    BackupEntry b;
    b.path = QDir(path).absolutePath();
    const QString name = QFileInfo(b.path).fileName();
    const Manifest m = readManifest(b.path);
    if (QFileInfo::exists(b.path + u'/' + kManifest)) {
        if (!m.valid)
            fail(u"Zoznam súborov zálohy %1 sa nedá prečítať."_s.arg(shown(b.path)));
        b.kind = u"externá"_s;
        b.encrypted = m.encrypted;
        b.date = QDate::fromString(name.section(u'-', 1, 1), u"yyyyMMdd"_s);
        for (const Manifest::File &f : m.files) {
            if (f.path.startsWith(u"DBF/"_s) && isTableName(f.path))
                b.tables.append(f.path.mid(4));
            b.bytes += f.size;
        }
    } else {
        if (QDir(b.path + u"/DBF"_s).exists() && !QFileInfo::exists(b.path + u'/' + kManifest))
            fail(u"V priečinku %1 chýba zoznam súborov zálohy (obsah.txt): záloha bola prerušená a nedá sa obnoviť."_s
                     .arg(shown(b.path)));
        const auto [kind, day] = kindOf(name);
        b.kind = kind.isEmpty() ? u"iná"_s : kind;
        b.date = day;
        const QDir d(b.path);
        for (const QString &f : d.entryList(QDir::Files, QDir::Name)) {
            if (isTableName(f) && f.compare(u"PASSW.dbo"_s, Qt::CaseInsensitive) != 0)
                b.tables.append(f);
            b.bytes += QFileInfo(d.filePath(f)).size();
        }
    }
    Q_UNUSED(folder);
    b.tables.sort(Qt::CaseInsensitive);
    if (b.tables.isEmpty())
        fail(u"Priečinok %1 nie je záloha programu (nie sú v ňom tabuľky)."_s.arg(shown(b.path)));
    return b;
}

QList<BackupEntry> listBackups(const ProgramFolder &folder)
{
    QList<BackupEntry> all;
    const QDir root(folder.backupRoot());
    if (root.exists())
        for (const QString &d : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!kindOf(d).first.isEmpty())
                try {
                    all.append(readBackup(folder, root.filePath(d)));
                } catch (const dbf::Error &) {
                }
    const ExternalBackupSettings e = readExternalBackupSettings(folder);
    if (!e.folder.isEmpty() && QFileInfo(e.folder).isDir()) {
        static const QRegularExpression ours(u"^omra-\\d{8}-\\d+$"_s);
        const QDir ext(e.folder);
        for (const QString &d : ext.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (ours.match(d).hasMatch() && QFileInfo::exists(ext.filePath(d) + u'/' + kManifest))
                try {
                    all.append(readBackup(folder, ext.filePath(d)));
                } catch (const dbf::Error &) {
                }
    }
    std::stable_sort(all.begin(), all.end(), [](const BackupEntry &a, const BackupEntry &b) {
        return a.date != b.date ? a.date > b.date : QFileInfo(a.path).fileName() > QFileInfo(b.path).fileName();
    });
    return all;
}

qint64 backupSpace(const ProgramFolder &folder)
{
    qint64 total = 0;
    QDirIterator it(folder.backupRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1024 * 1024)
        return QString::number((bytes + 1023) / 1024) + u" kB"_s;
    QString s = QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
    s.replace(u'.', u',');
    return s + u" MB"_s;
}

RestoreResult restoreBackup(const ProgramFolder &folder, const QString &path, const QString &table,
                            const QString &passphrase, const QString &dataVersion, const QDate &today,
                            const QByteArray &historyKey, ui::UiPort *ui)
{
    std::optional<ui::Progress> progress;
    if (ui)
        progress.emplace(*ui, u"Obnovujú sa údaje zo zálohy %1"_s.arg(shown(path)), 0);
    const BackupEntry entry = readBackup(folder, path);
    const QString wanted = table.isEmpty() || table.contains(u'.') ? table : table + u".dbf"_s;
    QString source = entry.path;   // where the plain files of DBF are
    QString staging;
    auto dropStaging = [&] {
        if (!staging.isEmpty())
            QDir(staging).removeRecursively();
    };
    struct Cleanup { std::function<void()> f; ~Cleanup() { f(); } } cleanup{dropStaging};

    if (entry.kind == u"externá"_s) {
        const Manifest m = readManifest(entry.path);
        staging = folder.backupRoot() + u"/.obnova-"_s + QString::number(QCoreApplication::applicationPid());
        QDir(staging).removeRecursively();
        makeFolder(staging);
        Key key;
        if (m.encrypted) {
            if (passphrase.isEmpty())
                fail(u"Záloha %1 je zašifrovaná: zadajte jej šifrovacie heslo."_s.arg(shown(entry.path)));
            deriveKey(passphrase, m.salt, key);
            if (keyCheck(key) != m.check)
                fail(u"Šifrovacie heslo zálohy %1 nie je správne."_s.arg(shown(entry.path)));
        }
        for (const Manifest::File &f : m.files) {
            if (!f.path.startsWith(u"DBF/"_s))
                continue;
            // The list is read from outside: a name that would reach out of the folder is damage.
            const QString name = f.path.mid(4);
            if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
                fail(u"Zoznam súborov zálohy %1 je poškodený (názov „%2“); záloha sa neobnovila."_s.arg(shown(entry.path), f.path));
            const QString file = entry.path + u'/' + f.path + (m.encrypted ? kEncryptedSuffix : QString());
            QByteArray plain = readWhole(file);
            if (m.encrypted) {
                QByteArray cipher = plain;
                if (!decrypt(cipher, key, plain))
                    fail(u"Súbor %1 zálohy je poškodený (nedá sa rozšifrovať); záloha sa neobnovila."_s.arg(shown(file)));
            }
            if (plain.size() != f.size || hashOf(plain) != f.hash)
                fail(u"Súbor %1 zálohy sa nezhoduje so zoznamom súborov zálohy (je poškodený); záloha sa neobnovila."_s
                         .arg(shown(file)));
            const QString err = writeFileAtomically(staging + u'/' + f.path.mid(4), plain);
            if (!err.isEmpty())
                fail(err);
        }
        source = staging;
    }

    // What is put back: every file of the backup's DBF, or the one table with its memo file.
    const QDir src(source);
    QStringList files;
    for (const QString &f : src.entryList(QDir::Files, QDir::Name)) {
        if (f.compare(u"PASSW.dbo"_s, Qt::CaseInsensitive) == 0 || f.compare(u"pristup.kluc"_s, Qt::CaseInsensitive) == 0)
            continue;   // the access files are put back by hand, as the help explains
        if (wanted.isEmpty() || belongsTo(f, wanted))
            files.append(f);
    }
    if (!wanted.isEmpty() && !std::any_of(files.begin(), files.end(), [&](const QString &f) {
            return f.compare(wanted, Qt::CaseInsensitive) == 0;
        }))
        fail(u"Záloha %1 neobsahuje tabuľku %2."_s.arg(shown(entry.path), wanted));

    // Every table must read whole before anything is touched.
    for (const QString &f : files) {
        if (!isTableName(f))
            continue;
        const dbf::CheckResult c = dbf::checkTableFile(src.filePath(f));
        if (!c.problems.isEmpty())
            fail(u"Tabuľka %1 v zálohe %2 je poškodená (%3); záloha sa neobnovila."_s.arg(f, shown(entry.path),
                                                                                          c.problems.join(u"; "_s)));
    }
    QString backupVersion;
    for (const QString &f : src.entryList(QDir::Files))
        if (f.compare(u"udaje.dbf"_s, Qt::CaseInsensitive) == 0)
            backupVersion = dataVersionOf(src.filePath(f));
    if (!backupVersion.isEmpty() && !dataVersion.isEmpty() && backupVersion > dataVersion)
        fail(u"Záloha %1 je z novšej verzie údajov (%2) než pozná tento program (%3); obnoviť ju môže len jeho novšia verzia."_s
                 .arg(shown(entry.path), backupVersion, dataVersion));

    // Today's state first, into a backup folder of its own kind.
    RestoreResult r;
    const QDir data(folder.dataDir());
    r.keptIn = firstFreeFolder(folder.backupRoot(), [&](int n) -> QString {
        return today.toString(u"yyyyMMdd"_s) + u"-o"_s + QString::number(n);
    });
    makeFolder(r.keptIn);
    for (const QString &f : data.entryList(QDir::Files, QDir::Name))
        copyChecked(data.filePath(f), r.keptIn + u'/' + f);
    syncDirectory(r.keptIn);

    const QSet<QString> putBack = [&] {
        QSet<QString> s;
        for (const QString &f : files)
            s.insert(f.toLower());
        return s;
    }();
    // Every file is staged beside its table first, and then all go in place as one change.
    RestoreChange change;
    for (const QString &f : files) {
        const QString name = QFileInfo(resolveCase(data.filePath(f))).fileName();
        const QString err = copyFileAtomically(src.filePath(f), restoreStagedPath(folder, name));
        if (!err.isEmpty()) {
            finishRestore(folder);   // drops what was staged
            fail(err + u"\nNič sa neobnovilo; dnešné údaje sú aj v priečinku %1."_s.arg(shown(r.keptIn)));
        }
        change.put.append(name);
    }
    // The whole backup: the tables it does not have go (they are in the folder of today's state).
    if (wanted.isEmpty())
        for (const QString &f : data.entryList(QDir::Files, QDir::Name)) {
            const QString l = f.toLower();
            const bool tableFile = isTableName(f) || l.endsWith(u".fpt"_s) || l.endsWith(u".dbt"_s) || l.endsWith(u".cdx"_s);
            if (tableFile && !putBack.contains(l))
                change.remove.append(f);
        }
    // A history put back is older than its anchor: the anchor follows it, in the same change.
    if (!historyKey.isEmpty()) {
        static const QRegularExpression history(u"^hist(\\d{4})\\.dbf$"_s, QRegularExpression::CaseInsensitiveOption);
        QSet<int> anchored;
        for (const QString &f : change.put)
            if (const auto m = history.match(f); m.hasMatch()) {
                const int year = m.captured(1).toInt();
                anchored.insert(year);
                const QString anchor = QFileInfo(ChangeHistory::anchorPathFor(folder, year)).fileName();
                change.write.append({anchor, ChangeHistory::anchorOf(restoreStagedPath(folder, f), year, historyKey)});
                r.anchors.append(u"Kotva histórie zmien roku %1 (súbor %2) bola nastavená podľa obnovenej histórie."_s.arg(year).arg(anchor));
            }
        if (wanted.isEmpty())
            for (int year : ChangeHistory::anchoredYears(folder))
                if (!anchored.contains(year)) {
                    const QString anchor = QFileInfo(ChangeHistory::anchorPathFor(folder, year)).fileName();
                    change.drop.append(anchor);
                    r.anchors.append(u"Kotva histórie zmien roku %1 (súbor %2) bola odstránená: záloha nemá históriu toho roku."_s
                                         .arg(year).arg(anchor));
                }
    }
    commitRestore(folder, change);
    r.restored = files;
    r.removed = change.remove;
    return r;
}

} // namespace omra::store
