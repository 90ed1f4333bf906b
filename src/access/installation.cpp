#include "access/installation.h"

#include "platform/core/file_errors.h"
#include "platform/dbf/table.h"
#include "store/program_folder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

namespace {

constexpr int kKeyBytes = crypto_generichash_KEYBYTES;

void ensureSodium()
{
    if (sodium_init() < 0)
        throw dbf::Error(u"Knižnica na šifrovanie hesiel sa nedá spustiť."_s);
}

// The keyed line that says a password was set.
QByteArray passwordSetLine(const QByteArray &key)
{
    ensureSodium();
    static const QByteArray message = "omra-heslo-nastavene";
    unsigned char out[16];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(message.constData()),
                       quint64(message.size()), reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return "heslo " + QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex();
}

void writeKeyFile(const QString &path, const InstallationKey &k)
{
    QByteArray content = k.key.toHex() + '\n';
    if (k.passwordSet)
        content += passwordSetLine(k.key) + '\n';
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        // Owner-only before the first byte of the key is written.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (out.write(content) == content.size() && out.commit()) {
            restrictToOwner(path);
            return;
        }
    }
    throw dbf::Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(QDir::toNativeSeparators(path), fileDeviceReason(out, errno)));
}

} // namespace

QString installationKeyPath(const store::ProgramFolder &folder) { return folder.path(QString::fromUtf16(kCheckKeyFile)); }

std::optional<InstallationKey> readInstallationKey(const store::ProgramFolder &folder)
{
    const QString path = installationKeyPath(folder);
    QFile in(path);
    if (!in.exists())
        return std::nullopt;
    if (!in.open(QIODevice::ReadOnly))
        throw dbf::Error(u"Súbor %1 sa nedá prečítať: %2"_s.arg(QDir::toNativeSeparators(path), fileDeviceReason(in, errno)));
    // A key written by an earlier version was readable by everyone.
    restrictToOwner(path);
    const QList<QByteArray> lines = in.read(4096).split('\n');
    InstallationKey k;
    k.key = QByteArray::fromHex(lines.value(0).trimmed());
    if (k.key.size() != kKeyBytes || lines.value(0).trimmed().size() != 2 * kKeyBytes)
        throw dbf::Error(u"Súbor %1 je poškodený (nie je v ňom kľúč inštalácie). Obnovte ho zo zálohy: skopírujte "
                         u"súbor %2 z niektorého priečinka zálohy (ZALOHA) do priečinka programu."_s
                             .arg(QDir::toNativeSeparators(path), QString::fromUtf16(kCheckKeyFile)));
    const QByteArray marker = lines.value(1).trimmed();
    const QByteArray expected = passwordSetLine(k.key);
    k.passwordSet = marker.size() == expected.size() && sodium_memcmp(marker.constData(), expected.constData(), size_t(marker.size())) == 0;
    return k;
}

InstallationKey installationKey(const store::ProgramFolder &folder)
{
    if (auto k = readInstallationKey(folder))
        return *k;
    ensureSodium();
    InstallationKey k;
    k.key = QByteArray(kKeyBytes, '\0');
    randombytes_buf(k.key.data(), size_t(k.key.size()));
    writeKeyFile(installationKeyPath(folder), k);
    return k;
}

void recordPasswordSet(const store::ProgramFolder &folder, const InstallationKey &key)
{
    if (key.passwordSet)
        return;
    InstallationKey k = key;
    k.passwordSet = true;
    writeKeyFile(installationKeyPath(folder), k);
}

QByteArray checkValueKey(const store::ProgramFolder &folder) { return installationKey(folder).key; }

void restrictToOwner(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString missingKeyMessage(const store::ProgramFolder &folder)
{
    return u"Chýba kľúč inštalácie, súbor %1, a bez neho sa heslá nedajú overiť: nikto sa "
           u"neprihlási a heslá sa nedajú meniť. Obnovte kľúč zo zálohy: skopírujte súbor %2 z niektorého priečinka "
           u"zálohy (ZALOHA) do priečinka programu."_s
        .arg(QDir::toNativeSeparators(installationKeyPath(folder)), QString::fromUtf16(kCheckKeyFile));
}

QString changedKeyMessage(const store::ProgramFolder &folder)
{
    return u"Kľúč inštalácie, súbor %1, sa zmenil: tabuľka hesiel bola zapečatená iným "
           u"kľúčom, a preto sa nikto neprihlási. Obnovte pôvodný kľúč zo zálohy: skopírujte súbor %2 z niektorého "
           u"priečinka zálohy (ZALOHA) do priečinka programu."_s
        .arg(QDir::toNativeSeparators(installationKeyPath(folder)), QString::fromUtf16(kCheckKeyFile));
}

} // namespace omra::access
