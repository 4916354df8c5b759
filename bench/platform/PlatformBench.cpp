#include "Platform/Actor.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pinwell::platform;

// One call through an actor and back to the calling thread.
static void actorRoundTrip(benchmark::State& state)
{
    Actor actor;
    for (auto _ : state) {
        int value = QCoro::waitFor(actor.run([] { return 1; }));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(actorRoundTrip);

// A preference change: encode every value and replace the file atomically.
static void userDefaultsWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    auto store = UserDefaults::openFile(dir.path() + "/defaults.json");
    for (int i = 0; i < state.range(0); ++i)
        store->setString(QString("key.%1").arg(i), QString(40, 'x'));
    qint64 n = 0;
    for (auto _ : state)
        store->setInt("counter", ++n);
}
BENCHMARK(userDefaultsWrite)->Arg(10)->Arg(200);
