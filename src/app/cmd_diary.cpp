// "omra diar [DÁTUM [TEXT ...]]": the diary of the calendar accessory in the program folder:
// every note, the note of one day, or a new note of that day (an empty TEXT clears it), as the
// calendar window stores it.
#include "app/batch_session.h"
#include "app/commands.h"
#include "app/run_folder.h"
#include "platform/desk/diary.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUsage = u"Použitie: omra diar [DÁTUM [TEXT ...]]   (dátum v tvare dd.mm.rrrr)\n"_s;

int runDiary(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace omra;
    QDate day;
    if (!args.isEmpty()) {
        day = QDate::fromString(args.first(), u"d.M.yyyy"_s);
        if (!day.isValid()) {
            err << u"Dátum „%1“ nie je platný.\n"_s.arg(args.first()) << kUsage;
            return 2;
        }
    }
    app::BatchSession batch(out, err);
    if (args.size() > 1 && !batch.lockData(err))
        return app::kExitLocked;
    try {
        desk::Diary diary(QDir(app::runFolder()).filePath(QString::fromUtf16(desk::kDiaryFile)));
        if (args.size() > 1) {
            diary.setNote(day, args.mid(1).join(u' '));
            out << (diary.hasNote(day) ? u"Poznámka k %1 je uložená.\n"_s : u"Poznámka k %1 je vymazaná.\n"_s)
                       .arg(day.toString(u"dd.MM.yyyy"_s));
            return 0;
        }
        const QList<QDate> days = day.isValid() ? QList<QDate>{day} : diary.allDaysWithNotes();
        for (const QDate &d : days)
            if (diary.hasNote(d))
                out << d.toString(u"dd.MM.yyyy"_s) << u"  "_s << diary.note(d).replace(u'\n', u"\n            "_s) << u'\n';
        return 0;
    } catch (const dbf::Error &e) {
        err << e.message() << u'\n';
        return 1;
    }
}

} // namespace

namespace omra::app {

Command diaryCommand()
{
    return {.name = u"diar"_s,
            .usage = u"[DÁTUM [TEXT ...]]"_s,
            .summary = u"Vypíše poznámky diára (alebo poznámku dňa DÁTUM), s textom ju uloží (prázdny text ju vymaže)."_s,
            .options = {},
            .run = runDiary,
            .details = u"DÁTUM je v tvare dd.mm.rrrr. Text, ktorý sa začína dvoma pomlčkami, sa píše za --."_s};
}

} // namespace omra::app
