#include "store/open_year.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace omra::store {

void PickListCursor::rebuild(const dbf::Table &journal, const QString &field)
{
    m_items.clear();
    const int fi = journal.fieldIndex(field);
    if (fi < 0)
        return;
    QSet<QString> seen;
    for (int r = 0; r < journal.recordCount(); ++r) {
        if (journal.isDeleted(r))
            continue;
        const QString t = dbf::trimRight(journal.text(r, fi).left(40));
        if (t.isEmpty() || seen.contains(t))
            continue;
        seen.insert(t);
        m_items.append(t);
    }
    std::sort(m_items.begin(), m_items.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

OpenYear::~OpenYear() = default;

std::unique_ptr<OpenYear> OpenYear::open(const ProgramFolder &folder, int year)
{
    std::unique_ptr<OpenYear> y(new OpenYear(folder, year));
    using dbf::Table;
    y->m_omra = Table::open(folder.journalPath(year));
    y->m_udaje = Table::open(folder.path(u"DBF/udaje.dbf"_s));
    y->m_ucpok = Table::open(folder.registersPath(year));
    y->m_stlpec = Table::open(folder.path(u"DBF/nast_zakl.dbf"_s));
    y->m_obr = Table::open(folder.path(u"DBF/nast_obr.dbf"_s));
    y->m_tlac = Table::open(folder.path(u"DBF/nast_tlac.dbf"_s));
    y->m_nast = Table::open(folder.codesPath(year));
    y->m_vykaz = Table::open(folder.path(u"DBF/vykaz.dbf"_s));
    const QString news = folder.path(u"verzia.DBF"_s);
    if (QFileInfo::exists(news)) {
        y->m_verzia = Table::open(news, Table::Mode::ReadOnly);
        if (y->m_verzia->hasField(u"verzia"_s))
            y->m_newsIndex = dbf::Index::onField(*y->m_verzia, u"verzia"_s);
    }
    y->rebuildRelations();
    y->goLast();
    return y;
}

void OpenYear::replaceYearTables(int year)
{
    using dbf::Table;
    m_omra.reset();
    m_ucpok.reset();
    m_nast.reset();
    m_year = year;
    m_omra = Table::open(m_folder.journalPath(year));
    m_ucpok = Table::open(m_folder.registersPath(year));
    m_nast = Table::open(m_folder.codesPath(year));
    m_xpopis.clear();
    m_xnazov2.clear();
    rebuildRelations();
    goLast();
}

void OpenYear::reopenUcpok()
{
    m_ucpok.reset();
    m_ucpok = dbf::Table::open(m_folder.registersPath(m_year));
    rebuildRegisterIndex();
}

void OpenYear::reopenNast()
{
    m_nast.reset();
    m_nast = dbf::Table::open(m_folder.codesPath(m_year));
    rebuildCodeIndex();
    rebuildColumnLookup();
}

void OpenYear::reopenOmra(const std::function<void()> &whileClosed)
{
    const QString path = m_omra->path();
    const int current = m_current;
    m_omra.reset();
    try {
        if (whileClosed)
            whileClosed();
    } catch (...) {
        m_omra = dbf::Table::open(path);
        setCurrent(current);
        throw;
    }
    m_omra = dbf::Table::open(path);
    setCurrent(current);
}

void OpenYear::reopenUdaje()
{
    m_udaje.reset();
    m_udaje = dbf::Table::open(m_folder.path(u"DBF/udaje.dbf"_s));
}

void OpenYear::rebuildCodeIndex() { m_codeIndex = dbf::Index::onField(*m_nast, u"kod"_s); }
void OpenYear::rebuildRegisterIndex() { m_registerIndex = dbf::Index::onField(*m_ucpok, u"naz"_s); }

void OpenYear::rebuildColumnLookup()
{
    m_stlIndex = dbf::Index();
    m_stl.reset();
    const QString path = m_folder.path(u"stl.dbf"_s);
    // A byte copy: the code table is held open for exclusive use, so it cannot be opened again.
    dbf::Table::copyFile(m_nast->path(), path);
    m_stl = dbf::Table::open(path);
    m_stlIndex = dbf::Index::onField(*m_stl, u"stl"_s);
}

int OpenYear::codeRow(const QString &kod) const { return m_codeIndex.find(kod); }
int OpenYear::registerRow(const QString &naz) const { return m_registerIndex.find(naz); }

int OpenYear::codeRowOf(int journalRec) const
{
    if (journalRec < 0 || journalRec >= m_omra->recordCount())
        return -1;
    return m_codeIndex.find(m_omra->text(journalRec, u"stlp"_s));
}

int OpenYear::registerRowOf(int journalRec) const
{
    if (journalRec < 0 || journalRec >= m_omra->recordCount())
        return -1;
    return m_registerIndex.find(m_omra->text(journalRec, u"ucet"_s));
}

int OpenYear::columnRowOf(int codeRec) const
{
    if (codeRec < 0 || codeRec >= m_nast->recordCount())
        return -1;
    return m_stlIndex.find(m_nast->text(codeRec, u"stl"_s));
}

void OpenYear::setCurrent(int rec)
{
    const int n = m_omra->recordCount();
    m_current = n == 0 ? -1 : std::clamp(rec, 0, n - 1);
}

void OpenYear::goLast() { setCurrent(m_omra->recordCount() - 1); }

} // namespace omra::store
