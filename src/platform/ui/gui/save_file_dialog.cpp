#include "platform/ui/gui/save_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace omra::ui {

QString askSaveFileName(QWidget *parent, const QString &title, const QString &name, const QString &suffix,
                        const QString &filter)
{
    QSettings settings(u"Omra"_s, u"omra"_s);
    QString folder = settings.value(u"pdfFolder"_s).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString ending = u'.' + suffix;
    QString path = QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(name + ending), filter);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(ending, Qt::CaseInsensitive))
        path += ending;
    settings.setValue(u"pdfFolder"_s, QFileInfo(path).absolutePath());
    return path;
}

} // namespace omra::ui
