#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

// The benchmarks that drive the real window run it offscreen unless a platform is
// asked for, with the application made before any benchmark builds a widget.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
