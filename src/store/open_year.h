// The open year: the year's three tables and the shared tables under their names, the indexes
// and the relations between them (journal line -> code row, journal line -> register, code
// row -> column lookup), the journal's current line and the pick lists of earlier texts.
#pragma once

#include "platform/dbf/table.h"
#include "store/program_folder.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace omra::store {

// The sorted distinct earlier texts of one journal field (`xpopis`, `xnazov2`), 40 characters each.
class PickListCursor
{
public:
    void rebuild(const dbf::Table &journal, const QString &field);
    void clear() { m_items.clear(); }
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
};

class OpenYear
{
public:
    // Opens the tables of `year` and the shared tables and sets up indexes and relations; this is
    // the last part of opening a year (the checks and upgrades before it are the year opening's).
    // Throws dbf::Error when a table cannot be opened.
    static std::unique_ptr<OpenYear> open(const ProgramFolder &folder, int year);

    int year() const { return m_year; }
    const ProgramFolder &folder() const { return m_folder; }

    dbf::Table &omra() { return *m_omra; }          // the journal
    dbf::Table &ucpok() { return *m_ucpok; }        // cash registers and bank accounts
    dbf::Table &nast() { return *m_nast; }          // the code table
    dbf::Table &udaje() { return *m_udaje; }        // the identification record
    dbf::Table &stlpec() { return *m_stlpec; }      // the column base table
    dbf::Table &obr() { return *m_obr; }            // screen captions
    dbf::Table &tlac() { return *m_tlac; }          // print captions
    dbf::Table &vykaz() { return *m_vykaz; }        // statement data
    dbf::Table *verzia() { return m_verzia.get(); } // the news table, when shipped
    dbf::Table &stl() { return *m_stl; }            // the column lookup (a copy of the code table)
    const dbf::Table &omra() const { return *m_omra; }
    const dbf::Table &ucpok() const { return *m_ucpok; }
    const dbf::Table &nast() const { return *m_nast; }
    const dbf::Table &udaje() const { return *m_udaje; }
    const dbf::Table &vykaz() const { return *m_vykaz; }

    // Replaces the year's tables by those of the sample year (shared tables stay open).
    void replaceYearTables(int year);
    // Closes and reopens one table after it was rewritten under the same name by someone else.
    void reopenUcpok();
    void reopenNast();
    // Closes the code table, runs `whileClosed` (which may replace its file) and opens it again.
    void reopenNast(const std::function<void()> &whileClosed);
    // Closes the journal, runs `whileClosed` (which may replace its file), and opens it again,
    // also when `whileClosed` throws. The current line stays at its record number, if it exists.
    void reopenOmra(const std::function<void()> &whileClosed = {});
    void reopenUdaje();

    // Indexes, rebuilt after a table changes in a way that moves keys.
    void rebuildCodeIndex();       // nast on kod
    void rebuildRegisterIndex();   // ucpok on naz
    void rebuildColumnLookup();    // copies nast to the work table stl and indexes it on stl
    void rebuildRelations() { rebuildCodeIndex(); rebuildRegisterIndex(); rebuildColumnLookup(); }
    const dbf::Index &codeIndex() const { return m_codeIndex; }
    const dbf::Index &registerIndex() const { return m_registerIndex; }
    const dbf::Index &newsIndex() const { return m_newsIndex; }   // verzia on verzia

    // Relations: the related record, or -1 when there is none.
    int codeRowOf(int journalRec) const;       // omra.stlp = nast.kod
    int registerRowOf(int journalRec) const;   // omra.ucet = ucpok.naz
    int columnRowOf(int codeRec) const;        // nast.stl = stl.stl
    int codeRow(const QString &kod) const;     // nast record of a code
    int registerRow(const QString &naz) const; // ucpok record of a register

    // The journal's current line (record number), -1 when the journal is empty.
    int current() const { return m_current; }
    void setCurrent(int rec);
    void goLast();

    // The messages of the open tables that are damaged (each names its file), and who is told
    // of damage found later, while the year is open (a file cut short by another program).
    // With ReadValues also the values that do not read as their type; MarkedOnly is for a caller
    // that has just read them and marked the tables where they failed.
    enum class Checks { ReadValues, MarkedOnly };
    QStringList damageMessages(Checks checks = Checks::ReadValues) const;
    void setDamageListener(const std::function<void(const QString &message)> &listener);

    PickListCursor &xpopis() { return m_xpopis; }
    PickListCursor &xnazov2() { return m_xnazov2; }

    ~OpenYear();

    // Every open table of the year.
    QList<dbf::Table *> tables() const;

private:
    OpenYear(const ProgramFolder &folder, int year) : m_folder(folder), m_year(year) {}
    std::unique_ptr<dbf::Table> openTable(const QString &path, dbf::Table::Mode mode = dbf::Table::Mode::Exclusive);
    std::function<void(const QString &)> m_damageListener;
    ProgramFolder m_folder;
    int m_year;
    std::unique_ptr<dbf::Table> m_omra, m_ucpok, m_nast, m_udaje, m_stlpec, m_obr, m_tlac, m_vykaz, m_verzia, m_stl;
    dbf::Index m_codeIndex, m_registerIndex, m_stlIndex, m_newsIndex;
    int m_current = -1;
    PickListCursor m_xpopis, m_xnazov2;
};

} // namespace omra::store
