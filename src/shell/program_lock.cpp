#include "shell/program_lock.h"

#include "platform/core/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

ProgramLock::ProgramLock(const QString &programFolder) : m_folder(QDir(programFolder).absolutePath()) {}

QString ProgramLock::path() const { return m_folder + u'/' + fileName(); }

bool ProgramLock::acquire()
{
    if (m_handle >= 0)
        return true;
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + "\nomra\n"
                            + QSysInfo::machineHostName().toUtf8() + '\n';
    const int result = takeLockFile(path(), text);
    if (result >= 0) {
        m_handle = result;
        m_error = 0;
        return true;
    }
    m_error = -result;
    m_holder = 0;
    if (m_error == EWOULDBLOCK) {
        // Only for the message: the running holder wrote its process number in the first line.
        QFile file(path());
        if (file.open(QIODevice::ReadOnly))
            m_holder = file.readLine(32).trimmed().toLongLong();
    }
    return false;
}

void ProgramLock::release()
{
    releaseLockFile(path(), m_handle);
    m_handle = -1;
}

QString ProgramLock::failureMessage() const
{
    const QString folder = QDir::toNativeSeparators(m_folder);
    switch (m_error) {
    case EWOULDBLOCK: {
        const QString process = m_holder > 0 ? u"\n(proces č. %1)."_s.arg(m_holder) : u"."_s;
        return u"Program OMRA už pracuje s údajmi v priečinku\n%1%2\n\n"
               u"S tými istými údajmi môže naraz pracovať iba jeden program. "
               u"Toto spustenie sa končí a nič nezmenilo."_s.arg(folder, process);
    }
    case EISDIR:
        return u"V priečinku programu\n%1\nje namiesto súboru zámku %2 priečinok s tým istým menom. "
               u"Program ho nepoužije ani neodstráni; odstráňte ho alebo premenujte a spustite program znova."_s
            .arg(folder, fileName());
    case ENOSPC:
    case EDQUOT:
        return u"Disk s priečinkom programu\n%1\nje plný, program sa nedá spustiť. "
               u"Uvoľnite miesto na disku a spustite program znova."_s.arg(folder);
    default:
        return u"Do priečinka programu\n%1\nsa nedá zapisovať, program sa nedá spustiť."_s.arg(folder);
    }
}

} // namespace omra::shell
