// omra-mktables: turns the readable sources of the shipped tables and icons into the files
// of the program folder.
//   omra-mktables table SOURCE.txt OUTPUT     a .dbf table (with its memo file)
//   omra-mktables icon SOURCE.txt OUTPUT.ico  an icon
//   omra-mktables png SOURCE.txt SIZE OUT.png  the icon at one size, for the desktop
#include "icon.h"
#include "source.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool png = args.size() == 5 && args[1] == u"png"_s && args[3].toInt() >= 1 && args[3].toInt() <= 1024;
    if (!png && (args.size() != 4 || (args[1] != u"table"_s && args[1] != u"icon"_s))) {
        std::fprintf(stderr, "použitie: omra-mktables table|icon ZDROJ VÝSTUP\n"
                             "         omra-mktables png ZDROJ VEĽKOSŤ VÝSTUP.png\n");
        return 2;
    }
    try {
        if (png) {
            const QImage image = omra::mktables::drawIcon(args[2], {args[3].toInt()}).value(0);
            QDir().mkpath(QFileInfo(args[4]).absolutePath());
            if (!image.save(args[4], "PNG"))
                throw omra::mktables::SourceError(u"%1: súbor sa nedá zapísať"_s.arg(args[4]));
        } else if (args[1] == u"table"_s) {
            omra::mktables::writeTable(omra::mktables::readSource(args[2]), args[3]);
        } else {
            const QByteArray bytes = omra::mktables::icoBytes(omra::mktables::drawIcon(args[2]));
            QDir().mkpath(QFileInfo(args[3]).absolutePath());
            QSaveFile out(args[3]);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
                throw omra::mktables::SourceError(u"%1: súbor sa nedá zapísať: %2"_s.arg(args[3], out.errorString()));
        }
    } catch (const omra::mktables::SourceError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const omra::dbf::Error &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[2]), e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
