#include "access/session_log.h"

#include "access/passwords.h"
#include "platform/dbf/check.h"
#include "platform/dbf/table.h"
#include "session/session.h"

#include <QFileInfo>
#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace omra::access {

using dbf::Table;

namespace {

QString logPath(const store::ProgramFolder &folder) { return folder.path(u"kontr.dbo"_s); }

std::unique_ptr<Table> openLog(const store::ProgramFolder &folder, bool create)
{
    const QString path = logPath(folder);
    if (!QFileInfo::exists(path)) {
        if (!create)
            return nullptr;
        const QString templ = folder.path(u"kontr.db0"_s);
        if (QFileInfo::exists(templ))
            Table::copyFile(templ, path);
        else
            Table::create(path, {dbf::FieldDef::text(u"m"_s, 15), dbf::FieldDef::logical(u"h"_s), dbf::FieldDef::date(u"d"_s),
                                 dbf::FieldDef::text(u"z"_s, 8), dbf::FieldDef::text(u"k"_s, 8)});
    }
    return Table::open(path);
}

// What is wrong with the log, empty when it reads whole.
QString damageOf(const Table &log)
{
    QStringList bad = log.problems();
    if (bad.isEmpty())
        bad = dbf::checkValues(log);
    return bad.isEmpty() ? QString() : u"Tabuľka %1 je poškodená: %2."_s.arg(QFileInfo(log.path()).fileName(), bad.join(u"; "_s));
}

QString now() { return QTime::currentTime().toString(u"HH:mm:ss"_s); }

} // namespace

void writeLog(Session &s, LogWrite kind)
{
    try {
        auto log = openLog(s.folder, kind == LogWrite::Attempt);
        if (!log)
            return;
        // A damaged log is named and not written to: an append would go after what cannot be read.
        if (const QString damage = damageOf(*log); !damage.isEmpty()) {
            if (kind != LogWrite::End)
                s.ui->warn(u"Upozornenie"_s, damage + u"\n\nDo záznamu o prihláseniach sa nezapisuje; obnovte ho zo zálohy."_s);
            return;
        }
        if (kind == LogWrite::End) {
            const int last = log->recordCount() - 1;
            if (last < 0)
                return;
            log->setText(last, u"k"_s, now());
            log->commit(last);
            return;
        }
        const int r = log->appendBlank();
        log->setText(r, u"m"_s, s.state.name1.left(kNameLength));
        log->setLogical(r, u"h"_s, !s.state.stop);
        if (kind == LogWrite::Attempt)
            log->setDate(r, u"d"_s, s.today());
        log->setText(r, u"z"_s, now());
        log->commit(r);
    } catch (const dbf::Error &e) {
        // The run goes on; the user learns that this session is not in the log.
        s.ui->status(u"Do záznamu o prihláseniach sa nedá zapísať: "_s + e.message(), 4);
    }
}

QList<LogEntry> readLog(const store::ProgramFolder &folder)
{
    QList<LogEntry> out;
    const QString path = logPath(folder);
    if (!QFileInfo::exists(path))
        return out;
    auto log = Table::open(path, Table::Mode::ReadOnly);
    for (int r = 0; r < log->recordCount(); ++r) {
        if (log->isDeleted(r))
            continue;
        out.append({log->text(r, u"m"_s), log->logical(r, u"h"_s), log->date(r, u"d"_s), log->text(r, u"z"_s),
                    log->text(r, u"k"_s)});
    }
    return out;
}

} // namespace omra::access
