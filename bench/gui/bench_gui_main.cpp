// Benchmarks of windows and the view: one QApplication for all of them.
// Run under xvfb-run for the view benchmarks (they need a GL context).
#include <benchmark/benchmark.h>
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
