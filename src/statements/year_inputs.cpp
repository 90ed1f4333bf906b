#include "statements/year_inputs.h"

#include "journal/line_rules.h"
#include "platform/dbf/table.h"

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
    for (int r = 0; r < omra.recordCount(); ++r) {
        if (omra.isDeleted(r))
            continue;
        const int id = codes.idOf(r);
        if (size_t(id) == byId.size()) {
            const QStringView group = QStringView(codes.text(id)).left(2);
            byId.push_back({{}, group == u"16", group == u"38"});
        }
        Code &c = byId[size_t(id)];
        for (size_t i = 0; i < s.p.size(); ++i)
            s.p[i] += omra.money(r, f.inc[i]);
        for (size_t i = 0; i < s.v.size(); ++i)
            s.v[i] += omra.money(r, f.exp[i]);
        s.pokl_p += omra.money(r, f.pp);
        s.pokl_v += omra.money(r, f.pv);
        s.ucet_p += omra.money(r, f.up);
        s.ucet_v += omra.money(r, f.uv);
        if (!c.sums.seen) {
            c.sums.seen = true;
            c.sums.firstDate = omra.date(r, f.datum);
        }
        const Money p16 = omra.money(r, f.inc[16 - 13]);
        c.sums.p14 += omra.money(r, f.inc[14 - 13]);
        c.sums.p16 += p16;
        c.sums.p19 += omra.money(r, f.inc[19 - 13]);
        c.sums.v37 += omra.money(r, f.exp[37 - 25]);
        c.sums.v39 += omra.money(r, f.exp[39 - 25]);
        // The description only of a line the statement names.
        if (c.subsidy)
            s.subsidies.push_back({codes.text(id), p16, omra.text(r, f.popis)});
        else if (c.gift && s.gifts.size() < 5)
            s.gifts.push_back({codes.text(id), omra.money(r, f.exp[38 - 25]), omra.text(r, f.popis)});
    }
    for (size_t id = 0; id < byId.size(); ++id)
        s.byCode.insert(codes.text(int(id)), byId[id].sums);
    return s;
}

std::vector<CodeRow> readCodes(const dbf::Table &nast)
{
    const int kod = nast.requireField(u"kod"_s), stl = nast.requireField(u"stl"_s),
              typ = nast.requireField(u"typ"_s), nazov = nast.requireField(u"nazov"_s),
              min = nast.requireField(u"min"_s);
    const int zdan = nast.fieldIndex(u"zdan"_s), ord = nast.fieldIndex(u"ord"_s);
    std::vector<CodeRow> rows;
    rows.reserve(size_t(nast.recordCount()));
    for (int r = 0; r < nast.recordCount(); ++r) {
        if (nast.isDeleted(r))
            continue;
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
    for (int r = 0; r < ucpok.recordCount(); ++r)
        if (!ucpok.isDeleted(r))
            rows.push_back({ucpok.text(r, naz).trimmed(), ucpok.money(r, poc)});
    return rows;
}

std::optional<StatementRecord> readStatementRecord(const dbf::Table &vykaz, int year)
{
    const int rok = vykaz.requireField(u"rok"_s);
    int rec = -1;
    for (int r = 0; r < vykaz.recordCount() && rec < 0; ++r)
        if (!vykaz.isDeleted(r) && vykaz.integer(r, rok) == year)
            rec = r;
    if (rec < 0)
        return std::nullopt;
    auto money = [&](const QString &f) { return vykaz.hasField(f) ? vykaz.money(rec, f) : Money(); };
    auto logical = [&](const QString &f) { return vykaz.hasField(f) && vykaz.logical(rec, f); };
    auto text = [&](const QString &f) { return vykaz.hasField(f) ? vykaz.text(rec, f) : QString(); };
    StatementRecord s;
    s.rok = year;
    s.mena = text(u"mena"_s);
    s.dan = money(u"dan"_s);
    s.mz_ = logical(u"mz_"_s);
    for (int i = 0; i < 10; ++i) {
        s.ma[size_t(i)] = money(u"m%1a"_s.arg(i + 1));
        s.mb[size_t(i)] = money(u"m%1b"_s.arg(i + 1));
    }
    for (int i = 0; i < 4; ++i) {
        s.za[size_t(i)] = money(u"z%1a"_s.arg(i + 1));
        s.zb[size_t(i)] = money(u"z%1b"_s.arg(i + 1));
        s.da[size_t(i)] = money(u"d%1a"_s.arg(i + 1));
        s.db[size_t(i)] = money(u"d%1b"_s.arg(i + 1));
        s.k[size_t(i)] = money(u"k%1"_s.arg(i + 1));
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
    for (const CodeRow &c : codes)
        if (c.isVersionRecord())
            return c.min;
    return 0;
}

static Money openingOf(std::span<const RegisterRow> registers, QChar letter)
{
    Money m;
    for (const RegisterRow &r : registers)
        if (r.naz.startsWith(letter))
            m += r.poc_zost;
    return m;
}

Money openingCash(std::span<const RegisterRow> registers) { return openingOf(registers, u'P'); }
Money openingBank(std::span<const RegisterRow> registers) { return openingOf(registers, u'B'); }

} // namespace omra::statements
