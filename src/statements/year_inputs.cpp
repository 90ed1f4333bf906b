#include "statements/year_inputs.h"

#include "journal/line_rules.h"
#include "platform/dbf/table.h"

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace omra::statements {

namespace {

// The fields of a journal line, found once.
struct LineFields
{
    int stlp, popis, datum, pp, pv, up, uv, iv, ip;
    std::array<int, 12> inc{};
    std::array<int, 19> exp{};

    explicit LineFields(const dbf::Table &omra)
        : stlp(omra.requireField(u"stlp"_s)), popis(omra.requireField(u"popis"_s)), datum(omra.requireField(u"datum"_s)),
          pp(omra.requireField(u"pokl_p"_s)), pv(omra.requireField(u"pokl_v"_s)), up(omra.requireField(u"ucet_p"_s)),
          uv(omra.requireField(u"ucet_v"_s)), iv(omra.requireField(u"prieb_v"_s)), ip(omra.requireField(u"prieb_p"_s))
    {
        for (size_t i = 0; i < inc.size(); ++i)
            inc[i] = omra.requireField(journal::incomeFields()[qsizetype(i)]);
        for (size_t i = 0; i < exp.size(); ++i)
            exp[i] = omra.requireField(journal::expenseFields()[qsizetype(i)]);
    }

    // Record `r` into `l`; its description only `withText`.
    void read(const dbf::Table &omra, int r, JournalLine &l, bool withText) const
    {
        l.stlp = omra.text(r, stlp);
        l.popis = withText ? omra.text(r, popis) : QString();
        l.datum = omra.date(r, datum);
        l.pokl_p = omra.money(r, pp);
        l.pokl_v = omra.money(r, pv);
        l.ucet_p = omra.money(r, up);
        l.ucet_v = omra.money(r, uv);
        l.prieb_v = omra.money(r, iv);
        l.prieb_p = omra.money(r, ip);
        for (size_t i = 0; i < inc.size(); ++i)
            l.p[i] = omra.money(r, inc[i]);
        for (size_t i = 0; i < exp.size(); ++i)
            l.v[i] = omra.money(r, exp[i]);
    }
};

} // namespace

std::vector<JournalLine> readJournal(const dbf::Table &omra)
{
    const LineFields f(omra);
    std::vector<JournalLine> lines;
    lines.reserve(size_t(omra.recordCount()));
    for (int r = 0; r < omra.recordCount(); ++r)
        if (!omra.isDeleted(r))
            f.read(omra, r, lines.emplace_back(), true);
    return lines;
}

void JournalSummary::add(const JournalLine &l)
{
    for (size_t i = 0; i < p.size(); ++i)
        p[i] += l.p[i];
    for (size_t i = 0; i < v.size(); ++i)
        v[i] += l.v[i];
    pokl_p += l.pokl_p;
    pokl_v += l.pokl_v;
    ucet_p += l.ucet_p;
    ucet_v += l.ucet_v;
    CodeSums &s = byCode[l.stlp];
    if (!s.seen) {
        s.seen = true;
        s.firstDate = l.datum;
    }
    s.p14 += l.income(14);
    s.p16 += l.income(16);
    s.p19 += l.income(19);
    s.v37 += l.expense(37);
    s.v39 += l.expense(39);
    if (l.group() == u"16")
        subsidies.push_back({l.stlp, l.income(16), l.popis});
    else if (l.group() == u"38" && gifts.size() < 5)
        gifts.push_back({l.stlp, l.expense(38), l.popis});
}

JournalSummary summarize(std::span<const JournalLine> journal)
{
    JournalSummary s;
    for (const JournalLine &l : journal)
        s.add(l);
    return s;
}

JournalSummary readJournalSummary(const dbf::Table &omra)
{
    const LineFields f(omra);
    JournalSummary s;
    // The sums of each code gather under its number and go under its text at the end: the code's
    // text is decoded once, not at every line.
    dbf::FieldTexts codes(omra, f.stlp);
    struct Code
    {
        JournalSummary::CodeSums sums;
        bool subsidy = false, gift = false;
    };
    std::vector<Code> byId;
    // The registers likewise, in the same pass.
    const int ucet = omra.fieldIndex(u"ucet"_s), cid = omra.fieldIndex(u"cid"_s);
    std::optional<dbf::FieldTexts> registers;
    if (ucet >= 0 && cid >= 0)
        registers.emplace(omra, ucet);
    struct Register
    {
        Money receipts, payments;
        int lastRecord = -1;
    };
    std::vector<Register> byRegister;
    // The amounts of a line: the 31 columns, then the four of the registers. Most of them are
    // blank, told from the stored bytes (two overlapping words) before any is read.
    constexpr size_t kColumns = 12 + 19;
    std::array<int, kColumns + 4> amountField{};
    for (size_t i = 0; i < 12; ++i)
        amountField[i] = f.inc[i];
    for (size_t i = 0; i < 19; ++i)
        amountField[12 + i] = f.exp[i];
    amountField[kColumns] = f.pp;
    amountField[kColumns + 1] = f.pv;
    amountField[kColumns + 2] = f.up;
    amountField[kColumns + 3] = f.uv;
    std::array<std::pair<int, int>, kColumns + 4> wordsAt{};   // the offsets of the first and the last word, or -1
    for (size_t i = 0; i < amountField.size(); ++i) {
        const dbf::FieldDef &d = omra.field(amountField[i]);
        wordsAt[i] = d.length >= 8 && d.length <= 16 ? std::pair{d.offset, d.offset + d.length - 8} : std::pair{-1, -1};
    }
    constexpr uint64_t blanks = 0x2020202020202020ULL;
    std::array<Money, kColumns + 4> a;
    for (int r = 0; r < omra.recordCount(); ++r) {
        if (omra.isDeleted(r))
            continue;
        const char *rec = omra.recordData(r);
        for (size_t i = 0; i < a.size(); ++i) {
            if (wordsAt[i].first >= 0) {
                uint64_t head, tail;
                std::memcpy(&head, rec + wordsAt[i].first, 8);
                std::memcpy(&tail, rec + wordsAt[i].second, 8);
                if (head == blanks && tail == blanks) {
                    a[i] = Money();
                    continue;
                }
            }
            a[i] = omra.money(r, amountField[i]);
        }
        const Money pp = a[kColumns], pv = a[kColumns + 1], up = a[kColumns + 2], uv = a[kColumns + 3];
        if (registers) {
            const int reg = registers->idOf(r);
            if (size_t(reg) == byRegister.size())
                byRegister.emplace_back();
            Register &g = byRegister[size_t(reg)];
            g.receipts += pp + up;
            g.payments += pv + uv;
            g.lastRecord = r;
        }
        const int id = codes.idOf(r);
        if (size_t(id) == byId.size()) {
            const QStringView group = QStringView(codes.text(id)).left(2);
            byId.push_back({{}, group == u"16", group == u"38"});
        }
        Code &c = byId[size_t(id)];
        for (size_t i = 0; i < s.p.size(); ++i)
            if (!a[i].isZero())
                s.p[i] += a[i];
        for (size_t i = 0; i < s.v.size(); ++i)
            if (!a[12 + i].isZero())
                s.v[i] += a[12 + i];
        s.pokl_p += pp;
        s.pokl_v += pv;
        s.ucet_p += up;
        s.ucet_v += uv;
        if (!c.sums.seen) {
            c.sums.seen = true;
            c.sums.firstDate = omra.date(r, f.datum);
        }
        const Money p16 = a[16 - 13];
        c.sums.p14 += a[14 - 13];
        c.sums.p16 += p16;
        c.sums.p19 += a[19 - 13];
        c.sums.v37 += a[12 + 37 - 25];
        c.sums.v39 += a[12 + 39 - 25];
        // The description only of a line the statement names.
        if (c.subsidy)
            s.subsidies.push_back({codes.text(id), p16, omra.text(r, f.popis)});
        else if (c.gift && s.gifts.size() < 5)
            s.gifts.push_back({codes.text(id), a[12 + 38 - 25], omra.text(r, f.popis)});
    }
    for (size_t id = 0; id < byId.size(); ++id)
        s.byCode.insert(codes.text(int(id)), byId[id].sums);
    for (size_t reg = 0; reg < byRegister.size(); ++reg) {
        const QString &code = registers->text(int(reg));
        if (code.isEmpty())
            continue;
        journal::RegisterTotals &t = s.byRegister[code];
        t.receipts = byRegister[reg].receipts;
        t.payments = byRegister[reg].payments;
        t.lastDocument = omra.integer(byRegister[reg].lastRecord, cid);
        t.hasLines = true;
    }
    return s;
}

std::vector<CodeRow> readCodes(const dbf::Table &nast)
{
    const int kod = nast.requireField(u"kod"_s), stl = nast.requireField(u"stl"_s),
              typ = nast.requireField(u"typ"_s), nazov = nast.requireField(u"nazov"_s),
              min = nast.requireField(u"min"_s);
    // These two fields may be absent, which a negative position shows; zdan then reads as false
    // and ord stays empty.
    const int zdan = nast.fieldIndex(u"zdan"_s), ord = nast.fieldIndex(u"ord"_s);
    std::vector<CodeRow> rows;
    rows.reserve(size_t(nast.recordCount()));
    for (int r = 0; r < nast.recordCount(); ++r) {
        if (nast.isDeleted(r))
            continue;
        // The version record is kept among the rows, because codeTableVersion looks for it there.
        CodeRow &c = rows.emplace_back();
        c.kod = nast.text(r, kod);
        c.stl = nast.text(r, stl);
        c.typ = nast.text(r, typ);
        c.nazov = nast.text(r, nazov);
        c.min = int(nast.integer(r, min));
        c.zdan = zdan >= 0 && nast.logical(r, zdan);
        if (ord >= 0)
            c.ord = nast.text(r, ord);
    }
    return rows;
}

std::vector<RegisterRow> readRegisters(const dbf::Table &ucpok)
{
    const int naz = ucpok.requireField(u"naz"_s), poc = ucpok.requireField(u"poc_zost"_s);
    std::vector<RegisterRow> rows;
    // Names are trimmed because openingOf tests their first character, which a leading blank would
    // hide.
    for (int r = 0; r < ucpok.recordCount(); ++r)
        if (!ucpok.isDeleted(r))
            rows.push_back({ucpok.text(r, naz).trimmed(), ucpok.money(r, poc)});
    return rows;
}

std::optional<StatementRecord> readStatementRecord(const dbf::Table &vykaz, int year)
{
    // The year field is the only one this table must have; without it no record could be chosen.
    const int rok = vykaz.requireField(u"rok"_s);
    int rec = -1;
    // The condition on rec ends the search at the first match, so a second record of the same year
    // is ignored.
    for (int r = 0; r < vykaz.recordCount() && rec < 0; ++r)
        if (!vykaz.isDeleted(r) && vykaz.integer(r, rok) == year)
            rec = r;
    if (rec < 0)
        return std::nullopt;
    // The three helpers read from record rec and may only be used once it has been found. They
    // test for the field first, so a missing one gives zero, false or an empty text.
    auto money = [&](const QString &f) { return vykaz.hasField(f) ? vykaz.money(rec, f) : Money(); };
    auto logical = [&](const QString &f) { return vykaz.hasField(f) && vykaz.logical(rec, f); };
    auto text = [&](const QString &f) { return vykaz.hasField(f) ? vykaz.text(rec, f) : QString(); };
    StatementRecord s;
    s.rok = year;
    s.mena = text(u"mena"_s);
    s.dan = money(u"dan"_s);
    s.mz_ = logical(u"mz_"_s);
    for (int i = 0; i < 10; ++i) {
        // Field names count from 1 and the arrays from 0: i = 0 reads m1a into ma[0], and i = 9
        // reads m10a into ma[9].
        s.ma[size_t(i)] = money(u"m%1a"_s.arg(i + 1));
        s.mb[size_t(i)] = money(u"m%1b"_s.arg(i + 1));
    }
    for (int i = 0; i < 4; ++i) {
        s.za[size_t(i)] = money(u"z%1a"_s.arg(i + 1));
        s.zb[size_t(i)] = money(u"z%1b"_s.arg(i + 1));
        s.da[size_t(i)] = money(u"d%1a"_s.arg(i + 1));
        s.db[size_t(i)] = money(u"d%1b"_s.arg(i + 1));
        s.k[size_t(i)] = money(u"k%1"_s.arg(i + 1));
        // The kx fields hold text, unlike the amounts in k with the same number.
        s.kx[size_t(i)] = text(u"k%1x"_s.arg(i + 1));
    }
    s.c1a = money(u"c1a"_s); s.c1b = money(u"c1b"_s);
    s.c2a = money(u"c2a"_s); s.c2b = money(u"c2b"_s);
    s.c6a = money(u"c6a"_s); s.c6b = money(u"c6b"_s);
    s.d6a = money(u"d6a"_s); s.d6b = money(u"d6b"_s);
    s.g1a = money(u"g1a"_s); s.g2a = money(u"g2a"_s); s.g3a = money(u"g3a"_s);
    s.l1 = money(u"l1"_s);
    s.l1_ = logical(u"l1_"_s);
    return s;
}

int codeTableVersion(std::span<const CodeRow> codes)
{
    // The first row with a blank code decides, so the result depends on the stored order if there
    // are several.
    for (const CodeRow &c : codes)
        if (c.isVersionRecord())
            return c.min;
    return 0;
}

static Money openingOf(std::span<const RegisterRow> registers, QChar letter)
{
    Money m;
    // The comparison respects letter case, so a name starting with a small "p" or "b" enters
    // neither balance. Without a matching register the sum is zero.
    for (const RegisterRow &r : registers)
        if (r.naz.startsWith(letter))
            m += r.poc_zost;
    return m;
}

Money openingCash(std::span<const RegisterRow> registers) { return openingOf(registers, u'P'); }
Money openingBank(std::span<const RegisterRow> registers) { return openingOf(registers, u'B'); }

} // namespace omra::statements
