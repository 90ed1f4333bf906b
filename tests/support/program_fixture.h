// A temporary program folder laid out from the program folder that the build produced (its
// templates, layouts and icons), with the shared tables and a year made from the templates on
// request; and a session in such a folder that answers from a script and lives on a fixed day.
// Tests open real tables in it; nothing of the real program folder is changed.
#pragma once

#include "platform/core/files.h"
#include "platform/dbf/table.h"
#include "platform/ui/scripted_ui.h"
#include "session/session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace omra::testing {

using dbf::FieldDef;
using dbf::Table;

// Copies the files of the built program folder, leaving out what a run of the program there has
// made (its data, backups, printouts, exports) and the binary itself.
inline void copyProgramFolder(const QString &to)
{
    const QString from = QStringLiteral(OMRA_PROGRAM_DIR);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString low = rel.toLower();
        if (low.startsWith(u"dbf/"_s) || low.startsWith(u"zaloha/"_s) || low.startsWith(u"tlac/"_s) || low.startsWith(u"zostavy/"_s)
            || low.startsWith(u"exporty/"_s) || low.endsWith(u".dbo"_s) || low == u"stl.dbf"_s || low == u"omra1111.dbf"_s
            || low == u"ucpok1111.dbf"_s || low == u"nast1111.dbf"_s || !rel.contains(u'.'))
            continue;
        QDir().mkpath(QFileInfo(to + u'/' + rel).path());
        QFile::copy(src, to + u'/' + rel);
    }
}

// Appends a register in the layout of ucpok (EUR, numbered by one document series).
inline void appendRegister(Table &t, const QString &naz, Money opening)
{
    const int r = t.appendBlank();
    t.setText(r, u"naz"_s, naz);
    t.setMoney(r, u"poc_zost"_s, opening);
    t.setText(r, u"mena"_s, u"EUR"_s);
    t.setInteger(r, u"cd"_s, 1);
    t.commit(r);
}

class ProgramFixture
{
public:
    // Lays out the folder; with `year` > 0 also the shared tables, the statement table and that
    // year. With 0 the folder is as before the first start: no DBF folder.
    explicit ProgramFixture(int year = 2026)
    {
        copyProgramFolder(root());
        if (year <= 0)
            return;
        makeShared();
        Table::createFrom(path(u"dbf0/vykaz.db0"_s), root() + u"/DBF/vykaz.dbf"_s, false);
        makeYear(year);
    }

    QString root() const { return m_dir.path(); }
    // The path of `rel` below the folder, in the letter case of an existing file.
    QString path(const QString &rel) const { return resolveCase(m_dir.path() + u'/' + rel); }
    QString path(QStringView rel) const { return path(rel.toString()); }
    bool exists(const QString &rel) const { return QFileInfo::exists(path(rel)); }

    // The shared tables in DBF as a first start makes them, plus the base code table.
    void makeShared()
    {
        QDir(root()).mkpath(u"DBF"_s);
        QDir(root()).mkpath(u"zaloha"_s);
        for (const char16_t *n : {u"udaje", u"nast_zakl", u"nast_obr", u"nast_tlac", u"nast"})
            Table::copyFile(path(QString::fromUtf16(n) + u".db0"), root() + u"/DBF/" + QString::fromUtf16(n) + u".dbf");
    }

    // A year's three tables from the templates (an empty journal), its registers replaced by
    // `registers` when any are given.
    void makeYear(int year, const QList<std::pair<QString, Money>> &registers = {})
    {
        const QString y = QString::number(year);
        Table::createFrom(path(u"omra.db0"_s), root() + u"/DBF/omra" + y + u".dbf", false);
        Table::createFrom(path(u"ucpok.db0"_s), root() + u"/DBF/ucpok" + y + u".dbf", true);
        Table::createFrom(path(u"nast.db0"_s), root() + u"/DBF/nast" + y + u".dbf", true);
        if (!registers.isEmpty()) {
            auto t = Table::open(root() + u"/DBF/ucpok" + y + u".dbf");
            t->zap();
            for (const auto &[naz, money] : registers)
                appendRegister(*t, naz, money);
        }
    }

    // Appends a journal line with a cash and a bank amount (receipt when positive).
    void addLine(int year, const QString &ucet, Money cash, Money bank)
    {
        auto t = Table::open(root() + u"/DBF/omra" + QString::number(year) + u".dbf");
        const int r = t->appendBlank();
        t->setText(r, u"ucet"_s, ucet);
        t->setDate(r, u"datum"_s, QDate(year, 1, 5));
        if (cash.cents() >= 0) t->setMoney(r, u"pokl_p"_s, cash); else t->setMoney(r, u"pokl_v"_s, -cash);
        if (bank.cents() >= 0) t->setMoney(r, u"ucet_p"_s, bank); else t->setMoney(r, u"ucet_v"_s, -bank);
        t->commit(r);
    }

private:
    QTemporaryDir m_dir;
};

// A program folder before its first start, with a session in it for the tests of start-up,
// years and backups. The session prints nothing, answers from a script and lives on `day`.
class SessionFixture : public ProgramFixture
{
public:
    explicit SessionFixture(QDate today = QDate(2026, 3, 22)) : ProgramFixture(0), session(root(), ui), day(today)
    {
        session.clock = [this] { return day; };
    }

    ui::ScriptedUi ui{false};
    Session session;
    QDate day;
};

} // namespace omra::testing
