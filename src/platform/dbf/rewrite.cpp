// Whole-table rewrites and new tables: a complete new file under a temporary name, flushed, then
// put in place of the old one, so that a crash leaves the old table or the new one.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"
#include "platform/core/files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/file.h>
#include <unistd.h>

namespace omra::dbf {

namespace {

// The committed records `order` (old record numbers) as the whole new table.
void copyRecordsInOrder(TableImpl &d, const std::vector<int> &order)
{
    // Fields and version stay the same, so the old record bytes, memo pointers included, can be
    // copied unchanged.
    d.rewrite(d.fields, qint64(order.size()), [&d, &order](qint64 i, char *out) {
        std::memcpy(out, d.data.at(qint64(order[size_t(i)]) * d.recordLength), size_t(d.recordLength));
    }, d.version, false);
}

} // namespace

// Builds the new file, locks it, renames it over the table and reloads from the same descriptor.
// `record` may read the old records, which stay loaded until load(). `newFields` may be this
// table's own `fields`, which load() refills, so it must not be used after that call.
void TableImpl::rewrite(const QList<FieldDef> &newFields, qint64 count, const RecordMaker &record, uint8_t newVersion,
                        bool createMemo)
{
    requireWritable();
    if (createMemo) {
        const MemoKind kind = versionUsesDbt(newVersion) ? MemoKind::Dbt : MemoKind::Fpt;
        QString mp = memoPathForVersion(path, newVersion);
        // An existing memo file is kept, since records being carried over may point into it.
        if (mp.isEmpty()) {
            mp = newMemoName(path, kind == MemoKind::Dbt ? u"dbt"_s : u"fpt"_s);
            const QString err = writeFileAtomically(mp, emptyMemoFile(kind));
            if (!err.isEmpty())
                throw Error(err);
        }
    }
    // The memo file is only ever appended to, so the old and the new table both stay valid
    // against it whichever of them a crash leaves behind. The new file is locked before it
    // takes the old one's name, so no other program can slip in between.
    const QString tmp = tempNameFor(path, u"new"_s);
    int f = -1;
    {
        // Starts at 1 for the deletion mark: fields of 10 and 8 bytes make a 19-byte record.
        int length = 1;
        for (const FieldDef &nf : newFields)
            length += nf.length;
        NewFile out(tmp);
        out.append(buildTableHeader(newVersion, codePageMark, newFields, count));
        for (qint64 i = 0; i < count; ++i)
            record(i, out.grow(length));
        out.append("\x1A", 1);
        f = out.finish();
    }
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        ::close(f);
        ::unlink(QFile::encodeName(tmp).constData());
        fail(u"nový súbor sa nedá uzamknúť"_s);
    }
    // The journal's offsets belong to the old file, so it goes before the new file takes the name.
    forgetJournal();
    try {
        renameOrThrow(tmp, path);
    } catch (...) {
        ::close(f);
        ::unlink(QFile::encodeName(tmp).constData());
        // The old table is still in place under its name and still open here.
        throw;
    }
    syncDirectory(QFileInfo(path).path());
    // Passing `f` hands over the descriptor with its lock; load() closes the old one and does not
    // lock again. Pending edits are dropped there, so callers must have put them into the new file
    // already.
    load(true, f);
}

// Writes the table, and a memo file if there are memo fields, under temporary names and installs
// them together once both are complete.
void Table::create(const QString &path, const QList<FieldDef> &fields, const CreateOptions &opt)
{
    const QString target = resolveCase(path);
    finishInterruptedInstall(target);
    const QString name = QFileInfo(target).fileName();
    const bool hasMemo = std::any_of(fields.begin(), fields.end(), [](const FieldDef &f) { return f.type == FieldType::Memo; });
    const uint8_t version = hasMemo ? 0xF5 : opt.versionWithoutMemo;
    const QList<FieldDef> laid = layoutFields(fields, version, name);
    const QString tmp = tempNameFor(target, u"new"_s);
    QString tmpMemo, memo;
    if (hasMemo) {
        memo = memoPathForVersion(target, version);
        // A new table with memos gets an FPT file, so a .dbt found beside it is not taken as the
        // target.
        if (memo.isEmpty() || !memo.endsWith(u".fpt"_s, Qt::CaseInsensitive))
            memo = newMemoName(target, u"fpt"_s);
        tmpMemo = tempNameFor(memo, u"new"_s);
        ::close(writeNewFile(tmpMemo, emptyMemoFile(MemoKind::Fpt)));
    }
    ::close(writeNewFile(tmp, buildTableFile(version, uint8_t(opt.codePage), laid, {})));
    installTableFiles(tmp, tmpMemo, target, memo);
}

// Copies the structure and, if asked, the undeleted records through the normal append and commit
// path, so memo texts are written anew for the copy.
void Table::createFrom(const QString &source, const QString &dest, bool withRecords)
{
    auto src = open(source, Mode::ReadOnly);
    QList<FieldDef> defs;
    for (FieldDef f : src->fields()) {
        // System fields and flags belong to the source's layout; create() lays the remaining
        // fields out again.
        if (f.isSystem())
            continue;
        f.flags = 0;
        defs.append(f);
    }
    CreateOptions opt;
    opt.codePage = CodePage(src->codePage());
    if (src->version() == 0x30 || src->version() == 0x03)
        opt.versionWithoutMemo = src->version();
    if (!withRecords) {
        create(dest, defs, opt);
        return;
    }
    // Build the copy under a name of its own, then move the finished files into place.
    const QString target = resolveCase(dest);
    finishInterruptedInstall(target);
    const QFileInfo fi(target);
    // Same directory as the target, with the process number in the name so that two processes do
    // not build the same file.
    const QString tmp = fi.path() + u"/.new"_s + QString::number(::getpid()) + u'_' + fi.fileName();
    create(tmp, defs, opt);
    try {
        // `out` lives only in this block, so its files are closed before they are installed or,
        // after an error, unlinked.
        auto out = open(tmp);
        for (int r = 0; r < src->recordCount(); ++r) {
            if (src->isDeleted(r))
                continue;
            const int n = out->appendBlank();
            out->copyFields(n, *src, r);
        }
        out->commitAll();
    } catch (...) {
        const QString tm = memoPathForVersion(tmp, 0xF5);
        ::unlink(QFile::encodeName(tmp).constData());
        if (!tm.isEmpty())
            ::unlink(QFile::encodeName(tm).constData());
        throw;
    }
    const QString tmpMemo = memoPathForVersion(tmp, 0xF5);
    QString memo;
    if (!tmpMemo.isEmpty()) {
        memo = memoPathForVersion(target, 0xF5);
        if (memo.isEmpty() || !memo.endsWith(u".fpt"_s, Qt::CaseInsensitive))
            memo = newMemoName(target, u"fpt"_s);
    }
    installTableFiles(tmp, tmpMemo, target, memo);
}

// Copies the bytes as they are, deleted records included, without parsing the header beyond its
// first byte.
void Table::copyFile(const QString &source, const QString &dest)
{
    const QString src = resolveCase(source);
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(u"Súbor %1 sa nedá prečítať: %2"_s.arg(src, sysError()));
    const QByteArray bytes = in.readAll();
    const uint8_t version = bytes.isEmpty() ? 0 : uint8_t(bytes[0]);
    const QString srcMemo = memoPathForVersion(src, version);
    const QString target = resolveCase(dest);
    finishInterruptedInstall(target);
    QString tmpMemo, memo;
    if (!srcMemo.isEmpty()) {
        QFile m(srcMemo);
        if (!m.open(QIODevice::ReadOnly))
            throw Error(u"Súbor %1 sa nedá prečítať: %2"_s.arg(srcMemo, sysError()));
        // The memo keeps its kind of extension, because its bytes are not converted.
        const QString ext = QFileInfo(srcMemo).suffix();
        memo = resolveCase(newMemoName(target, ext));
        tmpMemo = tempNameFor(memo, u"new"_s);
        ::close(writeNewFile(tmpMemo, m.readAll()));
    }
    const QString tmp = tempNameFor(target, u"new"_s);
    ::close(writeNewFile(tmp, bytes));
    installTableFiles(tmp, tmpMemo, target, memo);
}

void Table::pack()
{
    // Pending edits must be in the committed records first: the loop reads just those, and the
    // reload discards the rest.
    commitAll();
    std::vector<int> kept;
    kept.reserve(size_t(d->storedCount));
    // With record 1 of 0, 1, 2 marked '*', `kept` is 0, 2 and the last record becomes number 1.
    // The memo file does not shrink.
    for (int r = 0; r < d->storedCount; ++r)
        if (*d->data.at(qint64(r) * d->recordLength) != '*')
            kept.push_back(r);
    copyRecordsInOrder(*d, kept);
}

void Table::zap()
{
    d->requireWritable();
    revertAll();
    // With a count of 0 the empty record maker is never called. Memo texts stay in their file.
    d->rewrite(d->fields, 0, {}, d->version, false);
}

// Every undeleted record must be listed exactly once; deleted ones may be left out and then
// disappear. With record 1 of 0, 1, 2 deleted, both {2, 0} and {2, 0, 1} are accepted, while {2}
// fails.
void Table::reorder(const std::vector<int> &order)
{
    commitAll();
    std::vector<char> seen(size_t(d->storedCount), 0);
    for (int r : order) {
        // Must come before the lookup, as the number is used as an index into `seen`.
        d->checkRecord(r);
        if (seen[size_t(r)]++)
            d->fail(u"nové poradie uvádza záznam č. %1 dvakrát"_s.arg(r + 1));
    }
    for (int r = 0; r < d->storedCount; ++r)
        if (!seen[size_t(r)] && *d->data.at(qint64(r) * d->recordLength) != '*')
            d->fail(u"nové poradie vynecháva záznam č. %1"_s.arg(r + 1));
    copyRecordsInOrder(*d, order);
}

void TableImpl::commitByRewrite()
{
    requireWritable();
    // Memos go first, so the pending records hold their final block numbers before they are
    // copied.
    writePendingMemos();
    const int count = recordCount();
    rewrite(fields, count, [this](qint64 i, char *out) {
        // A pending version wins over the committed one. A row past storedCount has no committed
        // bytes, so it has to be in `pending`.
        auto it = pending.find(int(i));
        std::memcpy(out, it != pending.end() ? it->second.constData() : data.at(i * recordLength), size_t(recordLength));
    }, version, false);
}

} // namespace omra::dbf
