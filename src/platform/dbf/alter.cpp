// Changing the fields of a table: add, drop, rename and retype, values converted where they
// convert, the whole table rewritten.
#include "platform/dbf/stored.h"
#include "platform/dbf/table_impl.h"

#include <QDate>

namespace omra::dbf {

namespace {

// The bytes of field `nf` of the new layout for record `r`, from field `s` of the old one (-1
// for a new field): kept as they are when the field is unchanged, else converted by type.
QByteArray convertedValue(const Table &t, const TableImpl &d, int r, int s, const FieldDef &nf)
{
    QByteArray value;
    if (s < 0) {
        // Binary zeros stand for the number 0 in an Integer and for "no block" in a 4-byte Memo;
        // the other types start as spaces.
        value = QByteArray(nf.length, (nf.type == FieldType::Integer || (nf.type == FieldType::Memo && nf.length == 4)) ? '\0' : ' ');
    } else {
        const FieldDef &of = d.fields[s];
        const char *old = d.data.at(qint64(r) * d.recordLength);
        const QByteArray oldBytes(old + of.offset, of.length);
        // Both padding bytes count as blank, since text-like fields are filled with spaces and
        // binary ones with zeros.
        bool blank = true;
        for (char ch : oldBytes)
            blank = blank && (ch == ' ' || ch == '\0');
        if (of.type == nf.type && of.length == nf.length && of.decimals == nf.decimals) {
            value = oldBytes;
        } else if (of.type == FieldType::Memo) {
            // Only the pointer is rewritten for the new field width. It keeps its block number, so
            // the memo text itself is not touched here.
            const uint32_t blk = d.memoBlockOf(oldBytes.constData(), of);
            value = d.memoPointerBytes(blk, nf.length);
        } else if (blank && !(of.type == FieldType::Integer)) {
            value = QByteArray(nf.length, nf.type == FieldType::Integer ? '\0' : ' ');
        } else if (nf.type == FieldType::Char) {
            // The old padding is trimmed first, so "AB" in a field of 5 fits a field of 2; only
            // real text can be too long.
            QString t2 = of.type == FieldType::Char ? trimRight(d.codec.decode(oldBytes.constData(), of.length)) : t.text(r, s);
            if (of.type == FieldType::Date) {
                const QDate dt = t.date(r, s);
                // This is the stored form of a date, and the first form the Date branch below
                // tries, so a date turned into text can be turned back.
                t2 = dt.isValid() ? dt.toString(u"yyyyMMdd"_s) : QString();
            }
            QByteArray enc;
            d.codec.encode(t2, enc);
            // The length is compared after encoding, because the field's width is in bytes of the
            // table's code page.
            if (enc.size() > nf.length)
                d.fail(u"záznam č. %1: hodnota „%2“ sa nezmestí do poľa %3 %4"_s.arg(r + 1).arg(t2, nf.name, typeText(nf)));
            value = enc + QByteArray(nf.length - enc.size(), ' ');
        } else if (nf.type == FieldType::Numeric || nf.type == FieldType::Float) {
            Decimal v;
            bool ok = true;
            // Text may turn out not to be a number. Logical and Date values have no numeric
            // reading, so they end as a blank field, as unreadable text does.
            if (of.type == FieldType::Char)
                ok = parseNumber(oldBytes.constData(), of.length, v);
            else if (of.type == FieldType::Logical || of.type == FieldType::Date)
                ok = false;
            else
                v = t.decimal(r, s);
            if (!ok) {
                value = QByteArray(nf.length, ' ');
            } else {
                bool exact = true;
                // Dropping decimals is accepted only when nothing is lost: 12.50 fits a field with
                // one decimal, 12.55 stops the change with the record's number.
                const Decimal rv = rescale(v, nf.decimals, &exact);
                if (!exact)
                    d.fail(u"záznam č. %1: hodnota %2 má viac desatinných miest, ako pole %3 %4 dovoľuje"_s.arg(r + 1).arg(v.toString(), nf.name, typeText(nf)));
                const QByteArray sv = rv.toString().toLatin1();
                if (sv.size() > nf.length)
                    d.fail(u"záznam č. %1: hodnota %2 sa nezmestí do poľa %3 %4"_s.arg(r + 1).arg(rv.toString(), nf.name, typeText(nf)));
                // Numbers are stored right-aligned: 12.5 in a field of length 8 with 2 decimals
                // becomes three spaces and "12.50".
                value = QByteArray(nf.length - sv.size(), ' ') + sv;
            }
        } else if (nf.type == FieldType::Date) {
            // Text is tried as yyyyMMdd and then as dd.MM.yyyy, so "31.12.2023" is stored as
            // 20231231. Text in neither form gives a blank date without an error.
            QDate dt = of.type == FieldType::Char ? QDate::fromString(trimRight(d.codec.decode(oldBytes.constData(), of.length)).trimmed(), u"yyyyMMdd"_s) : t.date(r, s);
            if (!dt.isValid() && of.type == FieldType::Char)
                dt = QDate::fromString(trimRight(d.codec.decode(oldBytes.constData(), of.length)).trimmed(), u"dd.MM.yyyy"_s);
            value = dt.isValid() ? QString::asprintf("%04d%02d%02d", dt.year(), dt.month(), dt.day()).toLatin1() : QByteArray(8, ' ');
        } else if (nf.type == FieldType::Logical) {
            // Only the first character that is not white space decides, in either case: "yes"
            // gives T, "no" gives F, and anything else, such as "?", a blank.
            const QByteArray tb = oldBytes.trimmed().toUpper();
            const char ch = tb.isEmpty() ? ' ' : tb[0];
            value = QByteArray(1, (ch == 'T' || ch == 'Y') ? 'T' : (ch == 'F' || ch == 'N') ? 'F' : ' ');
        } else if (nf.type == FieldType::Integer) {
            Decimal v = of.type == FieldType::Char ? Decimal{} : t.decimal(r, s);
            // Text that is not a number becomes 0 here, unlike in the Numeric branch, since four
            // binary bytes have no blank form.
            if (of.type == FieldType::Char && !parseNumber(oldBytes.constData(), of.length, v))
                v = Decimal{};
            bool exact = true;
            const Decimal rv = rescale(v, 0, &exact);
            // A fraction or a number outside 32 bits is refused: 2147483647 passes, 2147483648
            // does not.
            if (!exact || rv.units < INT32_MIN || rv.units > INT32_MAX)
                d.fail(u"záznam č. %1: hodnota %2 sa nezmestí do poľa %3"_s.arg(r + 1).arg(v.toString(), nf.name));
            char b[4];
            putLe32(b, uint32_t(int32_t(rv.units)));
            value = QByteArray(b, 4);
        } else {
            value = QByteArray(nf.length, ' ');
        }
    }
    return value;
}

} // namespace

// Works in two stages: the changes are applied in list order to a copy of the field list, then the
// table is rewritten once to the result. A later change sees the names left by earlier ones, so
// renaming A to B and then dropping B works. A change refused in the first stage leaves the stored
// layout as it was.
void Table::alter(const QList<FieldChange> &changes)
{
    // The rewrite below reads stored records only, so edits and new records still pending would
    // otherwise be missing from it.
    commitAll();
    QList<FieldDef> target;
    QList<int> sourceOf;   // for each target field the index of the old field, or -1
    for (int i = 0; i < d->fields.size(); ++i) {
        // _NullFlags describes the old field list; the new table has no null values.
        if (d->fields[i].isSystem())
            continue;
        FieldDef f = d->fields[i];
        f.flags = 0;
        target.append(f);
        sourceOf.append(i);
    }
    // Searches the list as changed so far, ignoring letter case, which is how names are kept
    // unique.
    auto find = [&](const QString &name) {
        for (int i = 0; i < target.size(); ++i)
            if (target[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    for (const FieldChange &c : changes) {
        // An Add names no existing field, so its index is not looked up; each other kind needs
        // one.
        const int i = c.kind == FieldChange::Add ? -1 : find(c.name);
        if (c.kind != FieldChange::Add && i < 0)
            d->fail(u"pole %1 neexistuje"_s.arg(c.name));
        switch (c.kind) {
        case FieldChange::Add:
            if (find(c.def.name) >= 0)
                d->fail(u"pole %1 už existuje"_s.arg(c.def.name));
            target.append(c.def);
            sourceOf.append(-1);
            break;
        case FieldChange::Drop:
            target.removeAt(i);
            // target and sourceOf run in parallel, so an entry has to leave both or later fields
            // would take their values from the wrong old field.
            sourceOf.removeAt(i);
            break;
        case FieldChange::Rename:
            if (find(c.def.name) >= 0)
                d->fail(u"pole %1 už existuje"_s.arg(c.def.name));
            target[i].name = c.def.name;
            break;
        case FieldChange::Retype: {
            FieldDef nd = c.def;
            // Retype keeps the current name and ignores the one in the definition; sourceOf still
            // points to the old field, which supplies the values.
            nd.name = target[i].name;
            // With this rule convertedValue meets a Memo source only for a Memo target, where
            // moving the pointer is enough.
            if ((nd.type == FieldType::Memo) != (target[i].type == FieldType::Memo))
                d->fail(u"typ poľa %1 sa nedá zmeniť na poznámku ani z poznámky"_s.arg(nd.name));
            target[i] = nd;
            break;
        }
        }
    }
    const bool memoAfter = hasMemoFields(target);
    uint8_t version = d->version;
    // The version byte follows the memo fields. It changes when the first one arrives in a version
    // not already accepted by the two tests, and goes back below when the last one is gone.
    if (memoAfter && !hasMemoFields(d->fields) && !versionHasBacklink(version) && !versionUsesDbt(version))
        version = 0xF5;
    if (!memoAfter && (version == 0xF5 || versionUsesDbt(version)))
        version = 0x03;
    // The version has to be settled before this call, which takes it as an input to the layout.
    const QList<FieldDef> laid = layoutFields(target, version, d->displayName);

    // Every record converted as the new file is written, field by field; an unchanged field is
    // copied as it is.
    std::vector<int> sameAs(size_t(laid.size()), -1);
    for (int t = 0; t < laid.size(); ++t) {
        // For an unchanged field this holds its old offset; -1 sends the field through
        // convertedValue, as for new and retyped ones.
        const int s = sourceOf[t];
        if (s >= 0 && d->fields[s].type == laid[t].type && d->fields[s].length == laid[t].length
            && d->fields[s].decimals == laid[t].decimals)
            sameAs[size_t(t)] = d->fields[s].offset;
    }
    d->rewrite(laid, d->storedCount, [&](qint64 r, char *out) {
        const char *old = d->data.at(r * d->recordLength);
        // The deletion mark is carried over, so deleted records stay deleted and no record changes
        // its number.
        out[0] = old[0];
        for (int t = 0; t < laid.size(); ++t) {
            const FieldDef &nf = laid[t];
            if (sameAs[size_t(t)] >= 0) {
                std::memcpy(out + nf.offset, old + sameAs[size_t(t)], size_t(nf.length));
            } else {
                const QByteArray v = convertedValue(*this, *d, int(r), sourceOf[t], nf);
                // The copy takes nf.length bytes, so each branch of convertedValue has to return a
                // value padded to exactly that length.
                std::memcpy(out + nf.offset, v.constData(), size_t(nf.length));
            }
        }
    }, version, memoAfter && d->memoKind == MemoKind::None);
}

} // namespace omra::dbf
