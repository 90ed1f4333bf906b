/*
 * Keeps the key for the administrator's check value in one file: the key is read back when the
 * file exists, made from random bytes and stored when it does not, and a failure is thrown as
 * dbf::Error.
 */
#include "access/installation.h"
#include "platform/core/file_errors.h"

#include <cerrno>

#include "platform/dbf/table.h"
#include "store/program_folder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

QByteArray checkValueKey(const store::ProgramFolder &folder)
{
    const QString path = folder.path(QString::fromUtf16(kCheckKeyFile));
    constexpr int kBytes = crypto_generichash_KEYBYTES;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw dbf::Error(u"Súbor %1 sa nedá prečítať: %2"_s.arg(QDir::toNativeSeparators(path), fileDeviceReason(in, errno)));
        // fromHex skips characters that are not hexadecimal digits, so the length test is what
        // finds a damaged file. Making a new key here instead would invalidate the stored check
        // value.
        const QByteArray key = QByteArray::fromHex(in.readAll().trimmed());
        if (key.size() == kBytes)
            return key;
        throw dbf::Error(u"Súbor %1 je poškodený (nie je v ňom kľúč programu). Správca ho môže vymazať; "
                         u"potom je potrebné heslo správcu nastaviť znova."_s.arg(QDir::toNativeSeparators(path)));
    }
    if (sodium_init() < 0)
        throw dbf::Error(u"Knižnica na šifrovanie hesiel sa nedá spustiť."_s);
    QByteArray key(kBytes, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    // QSaveFile puts the file in place only at commit, so an interrupted write leaves no partial
    // key.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(key.toHex() + '\n') < 0 || !out.commit())
        throw dbf::Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(QDir::toNativeSeparators(path), fileDeviceReason(out, errno)));
    return key;
}

} // namespace omra::access
