// Checking a table record by record on its stored bytes, with no copy of any value: a scan of
// a large journal costs little more than reading its file.
#include "platform/dbf/check.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace omra::dbf {

namespace {

// The reason a stored value was refused; None means that it reads.
enum class Bad { None, Overflow, NotANumber, Date, Logical };

QString why(Bad b)
{
    switch (b) {
    case Bad::Overflow: return u"pretečenie (hviezdičky)"_s;
    case Bad::NotANumber: return u"nie je číslo"_s;
    case Bad::Date: return u"neplatný dátum"_s;
    case Bad::Logical: return u"neznáma logická hodnota"_s;
    case Bad::None: break;
    }
    return QString();
}

bool blank(const char *p, int n)
{
    // Most values of a journal line are blank: two overlapping words tell.
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    if (n >= 8) {
        // Copying into locals avoids an unaligned read, as a field can start at any byte of a
        // record.
        uint64_t head, tail;
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 8, 8);
        if (head == blanks && tail == blanks)
            return true;
    }
    // A zero byte fails the word comparison but still counts as blank, so zero-filled fields are
    // recognized here.
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != '\0')
            return false;
    return true;
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Digits with at most one decimal point or comma, an optional sign first, blanks between.
bool numberReads(const char *p, int n)
{
    // More lenient than plainNumber: "1 234,50" passes with six digits and one separator,
    // "1.234,50" fails with two.
    int i = 0, end = n;
    while (i < end && space(p[i]))
        ++i;
    while (end > i && space(p[end - 1]))
        --end;
    if (i < end && (p[i] == '-' || p[i] == '+'))
        ++i;
    int digits = 0, dots = 0;
    for (; i < end; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' || c == ',')
            ++dots;
        else if (c != ' ')
            return false;
    }
    // A lone sign or point has no digit and does not read as a number.
    return digits > 0 && dots <= 1;
}

// The shape numbers are stored in: blanks, an optional minus, digits with at most one point.
inline bool plainNumber(const char *p, int n)
{
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    if (i < n && p[i] == '-')
        ++i;
    int digits = 0;
    bool dot = false;
    for (; i < n; ++i) {
        // The unsigned subtraction tests both bounds at once, because characters below '0' wrap to
        // large values.
        if (unsigned(p[i] - '0') < 10u)
            ++digits;
        else if (p[i] == '.' && !dot)
            dot = true;
        else
            return false;
    }
    return digits > 0;
}

// Needs eight readable bytes. Digits alone are not enough: 20230229 splits into 2023, 2 and 29 and
// is refused as no calendar day.
bool dateReads(const char *p)
{
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v[i] = p[i] - '0';
    }
    return QDate::isValid(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

// The kinds of value that are checked; fields of other types are passed over.
enum class Kind : uint8_t { Number, Date, Logical };

// One checked field and what was found in it.
struct Checked
{
    int field = 0;
    int offset = 0;
    int length = 0;
    Kind kind = Kind::Number;
    int count = 0;
    // Zero-based record index, meaningful only when count is above zero; messages add one to it.
    int first = -1;
    Bad firstWhy = Bad::None;
};

Bad badValue(const Checked &c, const char *p)
{
    switch (c.kind) {
    case Kind::Number:
        // The cheapest test for the usual form comes first and the lenient one last, so most good
        // values cost one short loop.
        if (plainNumber(p, c.length) || blank(p, c.length) || numberReads(p, c.length))
            return Bad::None;
        // Asterisks only choose the reason for a value already refused: "*****" is an overflow,
        // "12a" is not a number.
        return std::memchr(p, '*', size_t(c.length)) ? Bad::Overflow : Bad::NotANumber;
    case Kind::Date:
        // A field shorter than eight bytes can pass only as blank, which also keeps dateReads
        // within the field.
        return blank(p, c.length) || (c.length >= 8 && dateReads(p)) ? Bad::None : Bad::Date;
    case Kind::Logical:
        switch (*p) {
        case 'T': case 't': case 'Y': case 'y': case 'F': case 'f': case 'N': case 'n': case '?': case ' ': case '\0':
            return Bad::None;
        default:
            return Bad::Logical;
        }
    }
    return Bad::None;
}

} // namespace

// Makes one pass over the records, keeping for each field a count and its first bad value, and
// builds the messages afterwards. A damaged column thus gives one line, however many records it
// affects.
QStringList checkValues(const Table &t)
{
    std::vector<Checked> checked;
    bool nullable = false;
    for (int fi = 0; fi < t.fieldCount(); ++fi) {
        const FieldDef &f = t.field(fi);
        // A system field means that values can be null, so look then has to ask isNull before it
        // counts a bad value.
        if (f.isSystem())
            nullable = true;
        else if (f.type == FieldType::Numeric || f.type == FieldType::Float)
            checked.push_back({fi, f.offset, f.length, Kind::Number});
        else if (f.type == FieldType::Date)
            checked.push_back({fi, f.offset, f.length, Kind::Date});
        else if (f.type == FieldType::Logical)
            checked.push_back({fi, f.offset, f.length, Kind::Logical});
    }
    // The number fields of 8 bytes or more first, in a tight loop: most of them are blank.
    std::vector<int> wide, rest;
    // Both lists hold indexes into checked, which itself stays in table order for the report.
    for (int i = 0; i < int(checked.size()); ++i)
        (checked[size_t(i)].kind == Kind::Number && checked[size_t(i)].length >= 8 ? wide : rest).push_back(i);
    std::vector<std::pair<int, int>> wideAt;   // offset of the first and of the last word
    for (int i : wide)
        wideAt.emplace_back(checked[size_t(i)].offset, checked[size_t(i)].offset + checked[size_t(i)].length - 8);
    auto look = [&](int i, int r, const char *rec) {
        Checked &c = checked[size_t(i)];
        const Bad b = badValue(c, rec + c.offset);
        // The null test runs only for a value that failed, so readable values do not pay for it.
        if (Q_LIKELY(b == Bad::None) || (nullable && t.isNull(r, c.field)))
            return;
        // The count before the increment is zero just once, so the first bad record and its reason
        // are not overwritten.
        if (c.count++ == 0) {
            c.first = r;
            c.firstWhy = b;
        }
    };
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    int unknownMarks = 0, firstMark = -1;
    const int n = t.recordCount();
    for (int r = 0; r < n; ++r) {
        const char *rec = t.recordData(r);
        // The increment is reached only for an unknown mark, and firstMark is set only while the
        // count was still zero.
        if (*rec != ' ' && *rec != '*' && unknownMarks++ == 0)
            firstMark = r;
        for (size_t k = 0; k < wideAt.size(); ++k) {
            uint64_t head, tail;
            std::memcpy(&head, rec + wideAt[k].first, 8);
            std::memcpy(&tail, rec + wideAt[k].second, 8);
            // The XOR is zero only for a word of eight spaces, so one branch tests both words and
            // look is called just for the rest.
            if (Q_UNLIKELY((head ^ blanks) | (tail ^ blanks)))
                look(wide[k], r, rec);
        }
        for (int i : rest)
            look(i, r, rec);
    }
    QStringList out;
    if (unknownMarks)
        out << u"%1 záznamov má neznámy znak zmazania (prvý záznam č. %2: bajt 0x%3, očakáva sa medzera alebo *)"_s
                   .arg(unknownMarks).arg(firstMark + 1).arg(uint8_t(*t.recordData(firstMark)), 2, 16, QChar(u'0'));
    for (const Checked &c : checked)
        if (c.count)
            out << u"pole %1: %2 hodnôt sa nedá prečítať (prvá v zázname č. %3: %4 „%5“)"_s.arg(t.field(c.field).name)
                       .arg(c.count).arg(c.first + 1).arg(why(c.firstWhy), QString::fromLatin1(t.raw(c.first, c.field)));
    return out;
}

CheckResult checkTableFile(const QString &path)
{
    CheckResult res;
    try {
        auto t = Table::open(path, Table::Mode::ReadOnly);
        res.problems = t->problems();
        res.notes = t->notes();
        res.problems += checkValues(*t);
        res.records = t->recordCount();
        res.uncounted = t->uncountedBytes();
    } catch (const Error &e) {
        if (e.kind() == Error::Kind::InUse)
            res.inUse = true;
        else
            res.problems << e.message();
    }
    return res;
}

} // namespace omra::dbf
