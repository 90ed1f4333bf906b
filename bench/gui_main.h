// The main() of the benchmarks that lay out or draw pages or show windows: Qt's GUI application
// (App: QApplication for those with widgets) on the offscreen platform unless another one is asked
// for, then every benchmark of the program.
#pragma once

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace omra::bench {

template <class App = QGuiApplication>
int runWithGuiApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace omra::bench
