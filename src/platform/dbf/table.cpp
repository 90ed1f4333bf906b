// The table as its users see it: fields, records and their pending edits, read-only state.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include <algorithm>

namespace omra::dbf {

void TableImpl::fail(const QString &what) const
{
    throw Error(u"Tabuľka %1: %2"_s.arg(displayName, what));
}

// The field's number in nullBit picks one bit of the _NullFlags bytes, lowest bit first: bit 10 is
// byte 1, shifted right by 2. A field without such a bit (-1) is never null.
bool TableImpl::isNull(const char *record, int field) const
{
    const int bit = nullBit[size_t(field)];
    if (bit < 0)
        return false;
    const FieldDef &nf = fields[nullFlagsField];
    // A bit past the end of _NullFlags counts as not set; reading it would take a byte of whatever
    // follows that field.
    if (bit / 8 >= nf.length)
        return false;
    return (uint8_t(record[nf.offset + bit / 8]) >> (bit % 8)) & 1;
}

void TableImpl::checkRecord(int rec) const
{
    if (rec < 0 || rec >= recordCount())
        fail(u"záznam č. %1 neexistuje (záznamov je %2)"_s.arg(rec + 1).arg(recordCount()));
}

int TableImpl::fieldOrThrow(const QString &name) const
{
    auto it = byName.constFind(name);
    if (it != byName.constEnd())
        return it.value();
    // The keys are lower-case, so a name already in that form is found above without making a
    // converted copy.
    it = byName.constFind(name.toLower());
    if (it != byName.constEnd())
        return it.value();
    fail(u"pole %1 neexistuje"_s.arg(name));
}

// A pending edit hides the stored bytes. The pointer leads into the table's own memory, so it must
// not be kept across a change.
const char *TableImpl::recordBytes(int rec) const
{
    checkRecord(rec);
    checkPages();
    if (!pending.empty()) {
        auto it = pending.find(rec);
        if (it != pending.end())
            return it->second.constData();
    }
    return data.at(qint64(rec) * recordLength);
}

void TableImpl::requireWritable()
{
    checkPages();
    if (journalOpen)
        fail(u"sa pri poslednom ukladaní nedala celá zapísať; uloženie sa dokončí, keď sa tabuľka znova otvorí "
             u"(zatvorte rok alebo program a otvorte ho znova)"_s);
    if (readOnly)
        fail(problems.isEmpty() ? u"je otvorená len na čítanie"_s
                                : u"je poškodená a dá sa len čítať (%1)"_s.arg(problems.join(u"; "_s)));
}

void TableImpl::noticeLostPages()
{
    // Set before the listener runs: a listener that reads this table comes back through
    // checkPages(), which would otherwise call here again.
    pagesLost = true;
    readOnly = true;
    problems << u"súbor skrátil iný program, kým bol otvorený; chýbajúce záznamy sa nedajú prečítať"_s;
    if (damageListener)
        damageListener(damageMessage());
}

QString TableImpl::damageMessage() const
{
    if (problems.isEmpty())
        return QString();
    return u"Tabuľka %1 je poškodená a dá sa len čítať: %2."_s.arg(displayName, problems.join(u"; "_s));
}

// The first edit copies the stored record into pending, later ones get the same copy, and the
// stored bytes stay as they were. unsync() comes before the reference is handed out because the
// inline readers look only at stored bytes and would miss the edit.
QByteArray &TableImpl::editable(int rec)
{
    requireWritable();
    checkRecord(rec);
    unsync();
    auto it = pending.find(rec);
    if (it == pending.end())
        it = pending.emplace(rec, QByteArray(data.at(qint64(rec) * recordLength), recordLength)).first;
    return it->second;
}

// ---------------------------------------------------------------------------------------------
// Table

Table::Table(std::unique_ptr<TableImpl> impl) : d(std::move(impl))
{
    // From here on the view is the Table's own member, which money() reads directly; sync() must
    // follow to fill it.
    d->view = &m_view;
    d->ownView = {};
    d->sync();
}

void TableImpl::sync()
{
    view->records = data.contiguous();
    view->recordLength = recordLength;
    // Only records in the leading contiguous piece are counted: with 1000 mapped and 5 committed
    // later, storedCount is 1005 but count is 1000, and the last 5 take the general path.
    view->count = pending.empty() ? int(std::min<qint64>(storedCount, data.contiguousSize() / recordLength)) : 0;
    if (view->fieldStore.size() != size_t(fields.size())) {
        view->fieldStore.clear();
        for (const FieldDef &f : fields) {
            // One _NullFlags field turns the fast number paths off for the whole table, as they
            // don't test null bits. Widths 11 to 16 let two overlapping 8-byte words cover the
            // field: at 12, bytes 0-7 and 4-11.
            const bool number = (f.type == FieldType::Numeric || f.type == FieldType::Float) && nullFlagsField < 0;
            view->fieldStore.push_back({f.offset, f.length, number, number && f.decimals == 2 && f.length >= 11 && f.length <= 16});
        }
        view->fields = view->fieldStore.data();
        view->fieldCount = int(view->fieldStore.size());
    }
}
Table::~Table() = default;

QString Table::path() const { return d->path; }
bool Table::isReadOnly() const
{
    d->checkPages();
    return d->readOnly;
}
QStringList Table::problems() const
{
    d->checkPages();
    return d->problems;
}
QString Table::damageMessage() const
{
    d->checkPages();
    return d->damageMessage();
}
void Table::setDamageListener(std::function<void(const QString &message)> listener)
{
    d->damageListener = std::move(listener);
}
QStringList Table::notes() const { return d->notes; }
qint64 Table::uncountedBytes() const { return d->uncounted; }

void Table::markDamaged(const QString &problem)
{
    d->problems << problem;
    d->readOnly = true;
}

bool Table::isNull(int rec, int fi) const
{
    // Called for its range check alone, since nullBit is indexed without one.
    field(fi);
    return d->isNull(d->recordBytes(rec), fi);
}
uint8_t Table::version() const { return d->version; }
CodePage Table::codePage() const { return CodePage(d->codePageMark); }
const QList<FieldDef> &Table::fields() const { return d->fields; }
int Table::fieldCount() const { return int(d->fields.size()); }

int Table::fieldIndex(const QString &name) const
{
    auto it = d->byName.constFind(name);
    if (it != d->byName.constEnd())
        return it.value();
    it = d->byName.constFind(name.toLower());
    return it == d->byName.constEnd() ? -1 : it.value();
}

int Table::requireField(const QString &name) const { return d->fieldOrThrow(name); }

const FieldDef &Table::field(int index) const
{
    if (index < 0 || index >= d->fields.size())
        d->fail(u"pole č. %1 neexistuje"_s.arg(index + 1));
    return d->fields[index];
}

int Table::recordCount() const { return d->recordCount(); }
bool Table::isDeletedSlow(int rec) const { return d->recordBytes(rec)[0] == '*'; }
const char *Table::recordDataSlow(int rec) const { return d->recordBytes(rec); }
int Table::recordLength() const { return d->recordLength; }

std::vector<int> Table::sortedRecords(const std::function<bool(int, int)> &less, bool includeDeleted) const
{
    std::vector<int> recs;
    recs.reserve(size_t(recordCount()));
    for (int r = 0; r < recordCount(); ++r)
        if (includeDeleted || !isDeleted(r))
            recs.push_back(r);
    // `less` gets record numbers and must be a strict ordering. Equal records keep their physical
    // order: keys B, A, A in records 0, 1, 2 give 1, 2, 0.
    std::stable_sort(recs.begin(), recs.end(), less);
    return recs;
}

} // namespace omra::dbf
