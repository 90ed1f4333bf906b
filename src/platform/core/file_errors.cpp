/*
 * Composes the Slovak text for a failed file operation. fileFailure passes the path through
 * userFileName, which maps a temporary name back to the file it stands for, and the error number
 * through systemReason. fileDeviceReason serves QFile operations: it prefers the error number and
 * turns to Qt's own error kind only when that is zero. The error number comes in as an argument,
 * so callers must take errno before another call overwrites it.
 */
#include "platform/core/file_errors.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace omra {

QString systemReason(int errnum)
{
    switch (errnum) {
    case ENOSPC: return u"na disku nie je dosť voľného miesta"_s;
#ifdef EDQUOT
    case EDQUOT: return u"na disku je vyčerpané miesto pridelené používateľovi"_s;
#endif
    case EFBIG: return u"súbor by bol priveľký"_s;
    case EACCES:
    case EPERM: return u"prístup je zamietnutý"_s;
    case EROFS: return u"disk je iba na čítanie"_s;
    case ENOENT: return u"súbor alebo priečinok neexistuje"_s;
    case ENOTDIR: return u"časť cesty nie je priečinok"_s;
    case EISDIR: return u"je to priečinok, nie súbor"_s;
    case EEXIST: return u"taký súbor už existuje"_s;
    case ENOTEMPTY: return u"priečinok nie je prázdny"_s;
    case ENAMETOOLONG: return u"názov súboru je pridlhý"_s;
    case ELOOP: return u"cesta obsahuje priveľa odkazov"_s;
    case EXDEV: return u"súbor sa nedá presunúť na iný disk"_s;
    case EBUSY:
    case ETXTBSY: return u"súbor používa iný program"_s;
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so this label covers both; a separate
    // case for it would not compile there.
    case EAGAIN: return u"súbor je zamknutý iným programom"_s;
    case EMFILE:
    case ENFILE: return u"program má otvorených priveľa súborov"_s;
    case ENOMEM: return u"nie je dosť pamäte"_s;
    case EIO: return u"chyba pri čítaní alebo zápise na disk"_s;
    case ENXIO:
    case ENODEV:
#ifdef ESTALE
    case ESTALE:
#endif
        return u"disk nie je dostupný"_s;
    case EINTR: return u"operácia bola prerušená"_s;
    case EINVAL: return u"operácia sa s týmto súborom nedá urobiť"_s;
    case 0: return u"neznáma príčina"_s;
    // A number without a text of its own is shown as a number, which keeps the system's English
    // wording out of the message.
    default: return u"chyba systému č. %1"_s.arg(errnum);
    }
}

// Each call takes off one layer and keeps the folder part: "..new12_a.dbf.tmp12" gives
// ".new12_a.dbf", and that gives "a.dbf". Every step shortens the name, so the recursion ends, at
// the latest when neither pattern matches.
QString userFileName(const QString &path)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    // The temporary names the program gives: ".{file}.new{pid}", ".{file}.tmp{pid}", ".{file}.new"
    // ".{file}.install" and ".{file}.journal" beside the file; ".new{pid}_{file}" and ".rebuild_{file}" for a file
    // made anew.
    static const QRegularExpression beside(u"^\\.(.+)\\.(?:new|tmp)\\d*$|^\\.(.+)\\.(?:install|journal)$"_s);
    static const QRegularExpression before(u"^\\.(?:new\\d+|rebuild)_(.+)$"_s);
    // The two alternatives of `beside` fill different groups: ".a.dbf.new12" sets the first,
    // ".a.dbf.journal" the second, so the code below takes whichever is not empty.
    QString real;
    if (const auto m = before.match(name); m.hasMatch())
        real = m.captured(1);
    else if (const auto b = beside.match(name); b.hasMatch())
        real = b.captured(1).isEmpty() ? b.captured(2) : b.captured(1);
    if (real.isEmpty())
        return path;
    // A temporary file of a temporary file names the file that both become.
    return userFileName(path.left(path.size() - name.size()) + real);
}

QString fileFailure(const QString &path, const QString &what, int errnum)
{
    // All three texts go into one arg call, which replaces the markers in a single pass; with
    // chained calls, a "%2" inside a file name would be taken for a marker.
    return u"Súbor %1 %2: %3"_s.arg(QDir::toNativeSeparators(userFileName(path)), what, systemReason(errnum));
}

QString fileDeviceReason(const QFileDevice &file, int errnum)
{
    if (errnum != 0)
        return systemReason(errnum);
    switch (file.error()) {
    case QFileDevice::NoError: return systemReason(0);
    case QFileDevice::ReadError: return u"súbor sa nedá prečítať"_s;
    case QFileDevice::WriteError: return u"do súboru sa nedá zapisovať"_s;
    case QFileDevice::ResourceError: return u"na disku nie je dosť voľného miesta alebo chýba iný prostriedok systému"_s;
    // Borrows the text of EACCES, so a refusal reads the same whether the system or Qt reported
    // it.
    case QFileDevice::PermissionsError: return systemReason(EACCES);
    case QFileDevice::OpenError: return u"súbor sa nedá otvoriť"_s;
    default: return u"chyba pri práci so súborom"_s;
    }
}

} // namespace omra
