// Pending edits reaching the file: appended records, updates in place, deletion marks, each
// written and flushed before it counts.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"
#include "platform/core/files.h"

#include <cerrno>
#include <unistd.h>

namespace omra::dbf {

void TableImpl::writeAt(int f, qint64 offset, const char *bytes, qint64 length, const QString &what)
{
    qint64 done = 0;
    while (done < length) {
        ssize_t n = ::pwrite(f, bytes + done, size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error(u"Súbor %1 sa nedá zapísať: %2"_s.arg(userFileName(what), sysError()));
        done += n;
    }
}

void TableImpl::commitOne(int rec)
{
    // Memo blocks first, so that a record never points at a block that is not on disk.
    bool memoWritten = false;
    for (auto it = pendingMemo.lower_bound({rec, 0}); it != pendingMemo.end() && it->first.first == rec;) {
        QByteArray &bytes = editable(rec);
        const FieldDef &f = fields[it->first.second];
        const uint32_t blk = it->second.isEmpty() ? 0 : writeMemo(it->second);
        const QByteArray ptr = memoPointerBytes(blk, f.length);
        bytes.replace(f.offset, f.length, ptr);
        memoWritten = true;
        it = pendingMemo.erase(it);
    }
    if (memoWritten)
        syncOrThrow(memoFd, memoPath);
    auto it = pending.find(rec);
    if (it == pending.end())
        return;
    const QByteArray bytes = it->second;
    const bool isNew = rec >= storedCount;
    if (isNew && rec != storedCount)
        fail(u"nový záznam sa musí uložiť po predchádzajúcich nových záznamoch"_s);
    const qint64 at = headerLength + qint64(rec) * recordLength;
    if (isNew) {
        QByteArray withEnd = bytes;
        withEnd.append('\x1A');
        writeAt(fd, at, withEnd.constData(), withEnd.size(), path);
        syncOrThrow(fd, path);
        // The record counts only once the header says so.
        char head[7];
        const QDate today = QDate::currentDate();
        head[0] = char(today.year() - 1900);
        head[1] = char(today.month());
        head[2] = char(today.day());
        putLe32(head + 3, uint32_t(storedCount + 1));
        writeAt(fd, 1, head, 7, path);
        syncOrThrow(fd, path);
        header.replace(1, 7, QByteArray(head, 7));
        data.append(bytes);
        ++storedCount;
        --appended;
    } else {
        writeInPlace({{at, bytes}});
        syncOrThrow(fd, path);
        journalDone();
        data.write(qint64(rec) * recordLength, bytes.constData(), recordLength);
    }
    pending.erase(it);
    sync();
}

int Table::appendBlank()
{
    d->requireWritable();
    const int rec = d->recordCount();
    QByteArray bytes(d->recordLength, ' ');
    for (const FieldDef &f : d->fields)
        if (f.type == FieldType::Integer || f.type == FieldType::Double || f.type == FieldType::Currency
            || f.type == FieldType::DateTime || (f.type == FieldType::Memo && f.length == 4) || f.isSystem())
            bytes.replace(f.offset, f.length, QByteArray(f.length, '\0'));
    d->unsync();
    d->pending.emplace(rec, bytes);
    ++d->appended;
    return rec;
}

bool Table::hasPending(int rec) const { return d->pending.count(rec) > 0; }
bool Table::hasPendingEdits() const { return !d->pending.empty(); }

void TableImpl::writePendingMemos()
{
    bool memoWritten = false;
    for (auto it = pendingMemo.begin(); it != pendingMemo.end(); it = pendingMemo.erase(it)) {
        const FieldDef &f = fields[it->first.second];
        const uint32_t blk = it->second.isEmpty() ? 0 : writeMemo(it->second);
        editable(it->first.first).replace(f.offset, f.length, memoPointerBytes(blk, f.length));
        memoWritten = true;
    }
    if (memoWritten)
        syncOrThrow(memoFd, memoPath);
}

void Table::commit(int rec)
{
    d->requireWritable();
    // New records reach the file in order.
    if (rec > d->storedCount && rec < d->recordCount())
        for (int r = d->storedCount; r < rec; ++r)
            d->commitOne(d->storedCount);
    d->commitOne(rec >= d->storedCount ? d->storedCount : rec);
}

void Table::commitAll()
{
    if (d->pending.empty())
        return;
    d->requireWritable();
    // Bytes past the count are taken, at the next opening, for at most one interrupted append:
    // more new records than one reach the file in a new table that replaces the old one. So do
    // changes of a large part of the table (a renumbering): one sequential write instead of a
    // journal of the changes and a write per record; and changes too many for the journal that
    // an opening replays (it reads at most kJournalLimit bytes).
    const size_t changed = d->pending.size() - size_t(d->appended);
    if (d->appended > 1 || (changed >= 64 && changed * 4 >= size_t(d->storedCount))
        || qint64(changed) * d->recordLength > kJournalLimit / 2) {
        d->commitByRewrite();
        return;
    }
    d->writePendingMemos();
    // The new records first, after the stored ones but not yet counted (what an interruption
    // leaves there is not a record); then the changed records and the count together through the
    // journal, so that the update is whole or not there at all, whatever stops it.
    QByteArray tail;
    std::vector<std::pair<qint64, QByteArray>> inPlace;
    for (auto &[rec, bytes] : d->pending) {
        if (rec < d->storedCount)
            inPlace.emplace_back(d->headerLength + qint64(rec) * d->recordLength, bytes);
        else
            tail.append(bytes);
    }
    const int added = d->appended;
    // Only new records: the count alone makes them records, one small write, no journal.
    const bool onlyNew = inPlace.empty();
    QByteArray head;
    if (!tail.isEmpty()) {
        tail.append('\x1A');
        d->writeAt(d->fd, d->headerLength + qint64(d->storedCount) * d->recordLength, tail.constData(), tail.size(), d->path);
        syncOrThrow(d->fd, d->path);
        tail.chop(1);
        // The journal leaves out an entry's first byte (the version byte, here).
        head = d->header.left(8);
        const QDate today = QDate::currentDate();
        head[1] = char(today.year() - 1900);
        head[2] = char(today.month());
        head[3] = char(today.day());
        putLe32(head.data() + 4, uint32_t(d->storedCount + added));
        if (onlyNew)
            d->writeAt(d->fd, 1, head.constData() + 1, 7, d->path);
        else
            inPlace.emplace_back(0, head);
    }
    if (!onlyNew)
        d->writeInPlace(inPlace);
    syncOrThrow(d->fd, d->path);
    if (!onlyNew)
        d->journalDone();
    for (auto &[rec, bytes] : d->pending)
        if (rec < d->storedCount)
            d->data.write(qint64(rec) * d->recordLength, bytes.constData(), d->recordLength);
    if (added > 0) {
        d->header.replace(1, 7, head.mid(1, 7));
        d->data.append(tail);
        d->storedCount += added;
        d->appended = 0;
    }
    d->pending.clear();
    d->sync();
}

void Table::revert(int rec)
{
    if (!d->pending.count(rec))
        return;
    d->unsync();
    d->pending.erase(rec);
    for (auto it = d->pendingMemo.lower_bound({rec, 0}); it != d->pendingMemo.end() && it->first.first == rec;)
        it = d->pendingMemo.erase(it);
    if (rec >= d->storedCount) {
        // Later new records move up by one.
        std::map<int, QByteArray> moved;
        for (auto &[r, bytes] : d->pending)
            moved.emplace(r > rec ? r - 1 : r, std::move(bytes));
        d->pending = std::move(moved);
        std::map<std::pair<int, int>, QString> movedMemo;
        for (auto &[key, text] : d->pendingMemo)
            movedMemo.emplace(std::pair<int, int>{key.first > rec ? key.first - 1 : key.first, key.second}, text);
        d->pendingMemo = std::move(movedMemo);
        --d->appended;
    }
    d->sync();
}

void Table::revertAll()
{
    d->pending.clear();
    d->pendingMemo.clear();
    d->appended = 0;
    d->sync();
}

void Table::markDeleted(int rec, bool deleted)
{
    d->requireWritable();
    d->checkRecord(rec);
    const char mark = deleted ? '*' : ' ';
    d->unsync();
    if (rec >= d->storedCount) {
        d->pending[rec][0] = mark;
        return;
    }
    auto it = d->pending.find(rec);
    if (it != d->pending.end())
        it->second[0] = mark;
    d->writeAt(d->fd, d->headerLength + qint64(rec) * d->recordLength, &mark, 1, d->path);
    syncOrThrow(d->fd, d->path);
    d->data.write(qint64(rec) * d->recordLength, &mark, 1);
    d->sync();
}

} // namespace omra::dbf
