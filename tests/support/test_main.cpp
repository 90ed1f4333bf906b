// Runs GoogleTest inside the application object the tested library needs: a QCoreApplication
// for the logic, a QGuiApplication for printing (fonts), a QApplication for screens, the last
// two on the offscreen platform so that they work without a display. Each test process has a
// home of its own: a program run without a program folder (or one remembered in the settings)
// reaches neither the ~/Omra nor the settings of whoever runs the tests.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(OMRA_TEST_SCREENS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(OMRA_TEST_PRINTING)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#ifdef OMRA_LSAN_SUPPRESSIONS
// The sanitizer build: the leak checker reads the leaks to pass over from the project's file,
// also when the build lists the tests.
extern "C" const char *__lsan_default_options() { return "suppressions=" OMRA_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1"; }
#endif

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
#if defined(OMRA_TEST_SCREENS) || defined(OMRA_TEST_PRINTING)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
