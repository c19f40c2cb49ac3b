// Benchmarks of windows and the view: one application object for all of
// them, the program's own (its last guard: a want of memory a handler lets
// out becomes a message, as in the editor; bench_limit_sequence.cpp runs the
// editor short of memory). Run under xvfb-run for the view benchmarks (they
// need a GL context).
#include <benchmark/benchmark.h>

#include "ui/application.h"

int main(int argc, char** argv) {
    mirvak::ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
