#include "shell/manual_backup.h"

#include "platform/dbf/table.h"
#include "session/session.h"
#include "store/backup.h"
#include "store/backup_media.h"

#include <QDateTime>
#include <QDir>
#include <functional>
#include "session/year_opening.h"

using namespace Qt::Literals::StringLiterals;

namespace omra::shell {

namespace {

// Runs `copy` with every table closed, then opens the current year again (or, when that does not
// open, the year that was open before).
bool withTablesClosed(Session &s, const std::function<void()> &copy)
{
    const int before = s.year ? s.year->year() : 0;
    s.year.reset();
    bool done = true;
    try {
        copy();
    } catch (const dbf::Error &e) {
        s.ui->error(u"Chyba"_s, e.message());
        done = false;
    }
    try {
        openCurrentYear(s);
    } catch (const dbf::Error &e) {
        // The tables were closed for the copy, so there is no open year to fall back on: the
        // year that was open before is opened again.
        if (before == 0)
            throw;
        s.ui->error(u"Chyba"_s, e.message());
        if (before == store::ProgramFolder::kSampleYear)
            openSampleYear(s);
        else
            openYear(s, before);
    }
    return done;
}

} // namespace

bool backUpData(Session &s)
{
    return withTablesClosed(s, [&] { store::manualBackup(s.folder, *s.ui, s.today()); });
}

bool backUpExternally(Session &s, const QString &target, const QString &passphrase)
{
    return withTablesClosed(s, [&] {
        const store::ExternalBackupResult r =
            store::externalBackup(s.folder, target, passphrase, s.state.ver, QDateTime(s.today(), QTime::currentTime()), s.ui);
        s.ui->info(u"Záloha na externé médium"_s,
                   u"Záloha je hotová%1: %2 súborov (%3) v priečinku\n%4\n\nKaždý súbor bol po skopírovaní prečítaný "
                   u"a porovnaný s pôvodným."_s.arg(r.encrypted ? u" a zašifrovaná"_s : QString())
                       .arg(r.files)
                       .arg(store::sizeText(r.bytes), QDir::toNativeSeparators(r.folder)));
    });
}

bool restoreFromBackup(Session &s, const QString &path, const QString &table, const QString &passphrase)
{
    return withTablesClosed(s, [&] {
        const store::RestoreResult r = store::restoreBackup(s.folder, path, table, passphrase, s.state.ver, s.today(),
                                                            s.historyKey ? s.historyKey() : QByteArray(), s.ui);
        QString text = u"Zo zálohy %1 boli obnovené: %2."_s.arg(QDir::toNativeSeparators(path), r.restored.join(u", "_s));
        if (!r.removed.isEmpty())
            text += u"\nOdstránené tabuľky, ktoré záloha nemá: %1."_s.arg(r.removed.join(u", "_s));
        if (!r.anchors.isEmpty())
            text += u"\n\n"_s + r.anchors.join(u'\n');
        text += u"\n\nDnešné údaje sú uložené v priečinku\n%1."_s.arg(QDir::toNativeSeparators(r.keptIn));
        s.ui->info(u"Obnovenie zo zálohy"_s, text);
    });
}

} // namespace omra::shell
