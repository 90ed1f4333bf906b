// Runs GoogleTest inside the application object the tested library needs: a QCoreApplication
// for the logic, a QGuiApplication for printing (fonts), a QApplication for screens, the last
// two on the offscreen platform so that they work without a display.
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

int main(int argc, char **argv)
{
#if defined(OMRA_TEST_SCREENS) || defined(OMRA_TEST_PRINTING)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
