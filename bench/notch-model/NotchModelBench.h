#pragma once

#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeLoginItem.h"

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
    place.applicationBundleIdentifier = browser;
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
        cue.context.applicationBundleIdentifier = QStringLiteral("org.example.App%1").arg(n % 20);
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

class SilentNotifications final : public PinwellNotificationScheduling {
public:
    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleLaterNotification(Continuation) override
    {
        co_return platform::ok();
    }
    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleNoteReminder(Continuation) override
    {
        co_return platform::ok();
    }
    void removeNotifications(const QUuid&) override {}
    void cancelNoteReminder(const QUuid&) override {}
    void requestAuthorization(std::function<void(bool)> completion) override { completion(true); }
};

class NoContent final : public CueContentAccessing {
public:
    QCoro::Task<platform::Status<AccessFailure>> open(Continuation, CancellationCheck) override
    {
        co_return platform::ok();
    }
    QCoro::Task<platform::Status<AccessFailure>> openPage(Continuation, CancellationCheck) override
    {
        co_return platform::ok();
    }
    QCoro::Task<platform::Status<AccessFailure>> revealFile(Continuation,
                                                            CancellationCheck) override
    {
        co_return platform::ok();
    }
};

// A controller over a cue file.
struct Bench {
    explicit Bench(const QString& path) : repository(path)
    {
        preferences = std::make_unique<PinwellPreferences>(*defaults, loginItem, applications);
        model = std::make_unique<NotchViewModel>(
            NotchViewModel::Services{repository,
                                     *preferences,
                                     notifications,
                                     content,
                                     clock,
                                     files,
                                     [](const QString& english) { return english; },
                                     [](CueSavedSound) {},
                                     nullptr,
                                     {},
                                     {},
                                     nullptr,
                                     {},
                                     {},
                                     [] {
                                         return ReminderCalendar{"UTC", "en_US", 0};
                                     },
                                     [] { return QTimeZone::utc(); },
                                     true,
                                     true});
    }

    platform::FakeClock clock{QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC)};
    platform::FakeFileBookmarks files;
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    platform::FakeLoginItem loginItem;
    platform::FakeDesktopApplications applications;
    std::unique_ptr<PinwellPreferences> preferences;
    JSONContinuationRepository repository;
    SilentNotifications notifications;
    NoContent content;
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
    QObject::connect(&model, &NotchViewModel::continuationsChanged, &loop, &QEventLoop::quit);
    NotchViewModel* vm = &model;
    model.enqueueMutation([vm] { return vm->loadCues(); });
    loop.exec();
}

inline void settle(NotchViewModel& model)
{
    bool done = false;
    model.enqueueMutation([&done]() -> QCoro::Task<void> {
        done = true;
        co_return;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace pinwell::bench
