// The main of a benchmark program: the Qt application its benchmarks run in (with widgets when
// built with PINWELL_BENCH_WIDGETS), then the benchmarks the command line selects.
#include <benchmark/benchmark.h>

#ifdef PINWELL_BENCH_WIDGETS
#include <QApplication>
using BenchmarkApplication = QApplication;
#else
#include <QCoreApplication>
using BenchmarkApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    BenchmarkApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
