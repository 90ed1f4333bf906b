#include "store/paired_append.h"

#include "platform/core/files.h"
#include "platform/core/system.h"
#include "platform/dbf/table.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <QDir>

#include <cerrno>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

namespace {

// What the main table's new records hold, memo pointers aside (they are set as the memo
// blocks are written).
QByteArray fingerprint(const dbf::Table &t, int first, int count)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int r = first; r < first + count; ++r)
        for (int f = 0; f < t.fieldCount(); ++f)
            if (t.field(f).type != dbf::FieldType::Memo)
                hash.addData(t.raw(r, f));
    return hash.result().toHex();
}

struct Note
{
    int mainFirst = 0, mainCount = 0, sideFirst = 0, sideCount = 0;
    QByteArray hash;
};

std::optional<Note> readNote(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> w = f.readAll().simplified().split(' ');
    Note n;
    if (w.size() != 6 || w[0] != "paired-append")
        return Note{};   // not ours or garbled: nothing to finish
    n.mainFirst = w[1].toInt();
    n.mainCount = w[2].toInt();
    n.hash = w[3];
    n.sideFirst = w[4].toInt();
    n.sideCount = w[5].toInt();
    return n;
}

void removeNote(const QString &path)
{
    const int error = removeFile(path);
    if (error != 0 && error != ENOENT)
        throw dbf::Error(u"Súbor %1 sa nedá odstrániť: %2"_s.arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))));
    syncDirectory(QFileInfo(path).path());
}

} // namespace

QString pairedAppendNote(const QString &sidePath)
{
    const QFileInfo fi(sidePath);
    return fi.path() + u"/."_s + fi.fileName() + u".append"_s;
}

PairedAppend PairedAppend::begin(const QString &notePath, dbf::Table &main, int mainFirst, dbf::Table &side, int sideFirst)
{
    const int mainCount = main.recordCount() - mainFirst, sideCount = side.recordCount() - sideFirst;
    const QByteArray text = "paired-append " + QByteArray::number(mainFirst) + ' ' + QByteArray::number(mainCount) + ' '
                            + fingerprint(main, mainFirst, mainCount) + ' ' + QByteArray::number(sideFirst) + ' '
                            + QByteArray::number(sideCount) + '\n';
    const QString failure = writeFileAtomically(notePath, text);
    if (!failure.isEmpty())
        throw dbf::Error(failure);
    return PairedAppend(notePath, main, side);
}

void PairedAppend::commitSide() { m_side.commitAll(); }
void PairedAppend::commitMain() { m_main.commitAll(); }
void PairedAppend::done() { removeNote(m_note); }

void PairedAppend::commit()
{
    try {
        commitSide();
        commitMain();
    } catch (const dbf::Error &) {
        m_main.revertAll();
        m_side.revertAll();
        // What reached the disk decides, as after a stop; when even that fails, the next
        // opening does it.
        try {
            finishPairedAppend(m_note, m_main.path(), m_side);
        } catch (const dbf::Error &) {
        }
        throw;
    }
    try {
        done();
    } catch (const dbf::Error &) {
        // Both tables are whole; the note left behind is finished at the next opening.
    }
}

void finishPairedAppend(const QString &notePath, const QString &mainPath, dbf::Table &side)
{
    const std::optional<Note> note = readNote(notePath);
    if (!note)
        return;
    if (note->mainCount > 0 || note->sideCount > 0) {
        bool held = false;
        {
            auto main = dbf::Table::open(mainPath, dbf::Table::Mode::ReadOnly);
            held = main->recordCount() >= note->mainFirst + note->mainCount
                   && fingerprint(*main, note->mainFirst, note->mainCount) == note->hash;
        }
        const int end = std::min(side.recordCount(), note->sideFirst + note->sideCount);
        for (int r = note->sideFirst; r < end; ++r)
            if (side.isDeleted(r) == held)
                side.markDeleted(r, !held);
    }
    removeNote(notePath);
}

void finishPairedAppend(const QString &notePath, const QString &mainPath, const QString &sidePath)
{
    if (!QFileInfo::exists(notePath))
        return;
    if (!QFileInfo::exists(sidePath)) {
        removeNote(notePath);
        return;
    }
    auto side = dbf::Table::open(sidePath);
    finishPairedAppend(notePath, mainPath, *side);
}

} // namespace omra::store
