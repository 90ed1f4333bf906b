// "omra dump FILE [--deleted]": a table's structure and its records as CSV in UTF-8.
#include "app/commands.h"
#include "platform/dbf/dump.h"
#include "platform/dbf/table.h"

#include <QFileDevice>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using omra::dbf::Table;

namespace {

// The first argument that does not begin with "--" is the file; a second one or an unknown option
// gives status 2. An unopenable or damaged table gives 1.
int dump(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString file;
    bool withDeleted = false;
    for (const QString &a : args) {
        if (a == u"--deleted"_s)
            withDeleted = true;
        else if (file.isEmpty() && !a.startsWith(u"--"_s))
            file = a;
        else {
            err << u"Neznámy argument: "_s << a << u"\nPoužitie: omra dump SÚBOR [--deleted]\n"_s;
            return 2;
        }
    }
    if (file.isEmpty()) {
        err << u"Použitie: omra dump SÚBOR [--deleted]\n"_s;
        return 2;
    }
    std::unique_ptr<Table> t;
    try {
        t = Table::open(file, Table::Mode::ReadOnly);
    } catch (const omra::dbf::Error &e) {
        err << e.message() << u'\n';
        return 1;
    }
    const QString name = QFileInfo(t->path()).fileName();
    // The CSV bytes bypass the text stream and go straight to its device, so text still buffered
    // in the stream must be written first or it would come out after them.
    out.flush();
    if (QIODevice *device = out.device()) {
        omra::dbf::dumpCsv(*t, withDeleted, [device](const char *bytes, qint64 n) { device->write(bytes, n); });
        if (auto *file = qobject_cast<QFileDevice *>(device))
            file->flush();
    } else {
        // A stream without a device, such as one writing to a QString, gets the CSV collected in
        // memory and decoded from UTF-8.
        QByteArray csv;
        omra::dbf::dumpCsv(*t, withDeleted, csv);
        out << QString::fromUtf8(csv);
        out.flush();
    }
    // Notes and problems go to the error stream, which leaves the output to the CSV. Notes alone
    // do not change the status.
    for (const QString &n : t->notes())
        err << u"Tabuľka "_s << name << u": "_s << n << u'\n';
    // By this point the readable records are already written; status 1 tells the caller that they
    // may be incomplete.
    if (!t->problems().isEmpty()) {
        err << u"Tabuľka "_s << name << u" je poškodená, vypísané je len to, čo sa dá prečítať: "_s
            << t->problems().join(u"; "_s) << u'\n';
        return 1;
    }
    return 0;
}

} // namespace

namespace omra::app {

Command dumpCommand()
{
    return {.name = u"dump"_s,
            .usage = u"SÚBOR [--deleted]"_s,
            .summary = u"Vypíše štruktúru tabuľky a jej záznamy ako CSV v UTF-8."_s,
            .options = {{u"deleted"_s, QString(), u"aj zmazané záznamy"_s}},
            .run = dump,
            .folder = FolderUse::None};
}

} // namespace omra::app
