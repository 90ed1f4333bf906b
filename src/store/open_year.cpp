#include "store/open_year.h"

#include "platform/core/slovak_order.h"

#include "platform/dbf/check.h"

#include <QFile>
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
    sortSlovak(m_items);
}

OpenYear::~OpenYear() = default;

std::unique_ptr<OpenYear> OpenYear::open(const ProgramFolder &folder, int year)
{
    std::unique_ptr<OpenYear> y(new OpenYear(folder, year));
    using dbf::Table;
    y->m_omra = y->openTable(folder.journalPath(year));
    y->m_udaje = y->openTable(folder.path(u"DBF/udaje.dbf"_s));
    y->m_ucpok = y->openTable(folder.registersPath(year));
    y->m_stlpec = y->openTable(folder.path(u"DBF/nast_zakl.dbf"_s));
    y->m_obr = y->openTable(folder.path(u"DBF/nast_obr.dbf"_s));
    y->m_tlac = y->openTable(folder.path(u"DBF/nast_tlac.dbf"_s));
    y->m_nast = y->openTable(folder.codesPath(year));
    y->m_vykaz = y->openTable(folder.path(u"DBF/vykaz.dbf"_s));
    // This table may be absent: without the file m_verzia stays null, and tables() passes over it.
    const QString news = folder.path(u"verzia.DBF"_s);
    if (QFileInfo::exists(news)) {
        y->m_verzia = y->openTable(news, Table::Mode::ReadOnly);
        if (y->m_verzia->hasField(u"verzia"_s))
            y->m_newsIndex = dbf::Index::onField(*y->m_verzia, u"verzia"_s);
    }
    y->rebuildRelations();
    y->goLast();
    return y;
}

std::unique_ptr<dbf::Table> OpenYear::openTable(const QString &path, dbf::Table::Mode mode)
{
    auto t = dbf::Table::open(path, mode);
    if (m_damageListener)
        t->setDamageListener(m_damageListener);
    return t;
}

void OpenYear::setDamageListener(const std::function<void(const QString &)> &listener)
{
    // Kept as well as handed out, so that tables opened later through openTable get it too.
    m_damageListener = listener;
    for (dbf::Table *t : tables())
        t->setDamageListener(listener);
}

QList<dbf::Table *> OpenYear::tables() const
{
    QList<dbf::Table *> out;
    for (const std::unique_ptr<dbf::Table> *t : {&m_omra, &m_ucpok, &m_nast, &m_udaje, &m_stlpec, &m_obr, &m_tlac, &m_vykaz, &m_verzia, &m_stl})
        if (*t)
            out << t->get();
    return out;
}

QStringList OpenYear::damageMessages(Checks checks) const
{
    QStringList out;
    for (const dbf::Table *t : tables()) {
        if (t == m_stl.get())
            continue;   // a copy of the code table, which speaks for itself
        QString m = t->damageMessage();
        if (m.isEmpty() && checks == Checks::ReadValues) {
            const QStringList bad = dbf::checkValues(*t);
            if (!bad.isEmpty())
                m = u"Tabuľka %1 je poškodená: %2."_s.arg(QFileInfo(t->path()).fileName(), bad.join(u"; "_s));
        }
        if (!m.isEmpty())
            out << m;
    }
    return out;
}

void OpenYear::replaceYearTables(int year)
{
    using dbf::Table;
    m_omra.reset();
    m_ucpok.reset();
    m_nast.reset();
    m_year = year;
    m_omra = openTable(m_folder.journalPath(year));
    m_ucpok = openTable(m_folder.registersPath(year));
    m_nast = openTable(m_folder.codesPath(year));
    m_xpopis.clear();
    m_xnazov2.clear();
    rebuildRelations();
    goLast();
}

void OpenYear::reopenUcpok()
{
    m_ucpok.reset();
    m_ucpok = openTable(m_folder.registersPath(m_year));
    rebuildRegisterIndex();
}

void OpenYear::reopenNast()
{
    m_nast.reset();
    m_nast = openTable(m_folder.codesPath(m_year));
    rebuildCodeIndex();
    rebuildColumnLookup();
}

void OpenYear::reopenNast(const std::function<void()> &whileClosed)
{
    // The path is read before the reset, which destroys the table object. When whileClosed throws,
    // the table is reopened and its lookups are rebuilt before the exception is passed on, so
    // callers that catch it can go on using the code table.
    const QString path = m_nast->path();
    m_nast.reset();
    try {
        whileClosed();
    } catch (...) {
        m_nast = openTable(path);
        rebuildCodeIndex();
        rebuildColumnLookup();
        throw;
    }
    m_nast = openTable(path);
    rebuildCodeIndex();
    rebuildColumnLookup();
}

void OpenYear::reopenOmra(const std::function<void()> &whileClosed)
{
    const QString path = m_omra->path();
    // Only the record number is carried over the reopening. If the work leaves fewer records,
    // setCurrent moves it to the last one, or to -1 for an empty journal.
    const int current = m_current;
    m_omra.reset();
    try {
        if (whileClosed)
            whileClosed();
    } catch (...) {
        m_omra = openTable(path);
        setCurrent(current);
        throw;
    }
    m_omra = openTable(path);
    setCurrent(current);
}

void OpenYear::reopenUdaje()
{
    m_udaje.reset();
    m_udaje = openTable(m_folder.path(u"DBF/udaje.dbf"_s));
}

void OpenYear::rebuildCodeIndex() { m_codeIndex = dbf::Index::onField(*m_nast, u"kod"_s); }
void OpenYear::rebuildRegisterIndex() { m_registerIndex = dbf::Index::onField(*m_ucpok, u"naz"_s); }

void OpenYear::rebuildColumnLookup()
{
    const QString path = m_folder.path(u"stl.dbf"_s);
    // A byte copy: the code table is held open for exclusive use, so it cannot be opened again.
    // A copy that holds the table's bytes already stays (a year's opening sets up the lookup
    // more than once, and the copy is flushed to disk).
    const auto bytesOf = [](const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray codes = bytesOf(m_nast->path());
    const bool same = !codes.isEmpty() && codes == bytesOf(path);
    // The lookup open on a copy of these very bytes stays as it is.
    if (same && m_stl && m_stl->problems().isEmpty())
        return;
    m_stlIndex = dbf::Index();
    m_stl.reset();
    if (!same)
        dbf::Table::copyFile(m_nast->path(), path);
    m_stl = openTable(path);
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
    // The result of codeRowOf can be passed in directly, as its -1 for a journal record out of
    // range comes back as -1 here.
    if (codeRec < 0 || codeRec >= m_nast->recordCount())
        return -1;
    return m_stlIndex.find(m_nast->text(codeRec, u"stl"_s));
}

void OpenYear::setCurrent(int rec)
{
    const int n = m_omra->recordCount();
    // std::clamp needs a lower bound not above the upper one, hence the separate case for no
    // records. With 10 records, 12 becomes 9 and -3 becomes 0.
    m_current = n == 0 ? -1 : std::clamp(rec, 0, n - 1);
}

void OpenYear::goLast() { setCurrent(m_omra->recordCount() - 1); }

} // namespace omra::store
