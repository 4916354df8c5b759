#pragma once

#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "tests/support/notch-model/FakeSettings.h"
#include "tests/support/notch-model/SilentServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

// What the notch controller's benchmarks share: 10,000 cues in a cue file, a controller over it
// with silent services, and waits on its mutation chain.
namespace pinwell::bench {

// 10,000 open cues: notes left on pages of a browser and in twenty applications, three of them
// on the page in front.

constexpr int cueCount = 10'000;
inline const QString browser = QStringLiteral("org.mozilla.firefox");

inline PinwellContext pageAt(int n)
{
    PinwellContext place;
    place.applicationId = browser;
    place.applicationName = QStringLiteral("Firefox");
    place.windowTitle = QStringLiteral("Article %1 - Mozilla Firefox").arg(n);
    place.urlString = QStringLiteral("https://example.com/articles/%1?ref=home").arg(n);
    place.createdAt = QDateTime::fromSecsSinceEpoch(1'740'000'000 + n, Qt::UTC);
    return place;
}

inline Continuation benchCue(int n)
{
    Continuation cue;
    if (n % 2 == 0) {
        cue.context = pageAt(n < 6 ? 0 : n);
        cue.wakeScope = PinWellScope::page;
    } else {
        cue.context.applicationId = QStringLiteral("org.example.App%1").arg(n % 20);
        cue.context.applicationName = QStringLiteral("App %1").arg(n % 20);
        cue.context.windowTitle = QStringLiteral("Document %1").arg(n);
        cue.context.createdAt = QDateTime::fromSecsSinceEpoch(1'740'000'000 + n, Qt::UTC);
        cue.wakeScope = PinWellScope::application;
    }
    cue.payload = ContinuationPayload::note(QStringLiteral("Cue %1: read the rest").arg(n));
    cue.createdAt = QDateTime::fromSecsSinceEpoch(1'740'000'000 + n, Qt::UTC);
    return cue;
}

inline QList<Continuation> benchCues()
{
    QList<Continuation> cues;
    for (int i = 0; i < cueCount; ++i)
        cues.append(benchCue(i));
    return cues;
}

// A controller over a cue file.
struct Bench : test::FakeSettings {
    explicit Bench(const QString& path)
        : FakeSettings(QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC)),
          repository(path, platform::Clock::system())
    {
        model = std::make_unique<NotchViewModel>(test::controllerServices(
            repository, *preferences, notifications, content, clock, files));
    }

    JSONContinuationRepository repository;
    test::SilentNotifications notifications;
    test::SilentContentAccess content;
    std::unique_ptr<NotchViewModel> model;
};

struct CueFile {
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/continuations-v1.json");
    explicit CueFile(const QList<Continuation>& cues = benchCues())
    {
        ContinuationStore store(path, platform::Clock::system());
        if (!store.write(cues, {}))
            std::abort();
    }
};

inline CueFile& cueFile()
{
    static CueFile file;
    return file;
}

// Runs the load on the controller's chain and returns when the list has been published.
inline void loadUntilPublished(NotchViewModel& model)
{
    QEventLoop loop;
    QObject::connect(&model.cues(), &CueOperations::continuationsChanged, &loop, &QEventLoop::quit);
    NotchViewModel* vm = &model;
    model.cues().enqueueMutation([vm] { return vm->loadCues(); });
    loop.exec();
}

inline void settle(NotchViewModel& model)
{
    bool done = false;
    model.cues().enqueueMutation([&done]() -> QCoro::Task<void> {
        done = true;
        co_return;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace pinwell::bench
