#pragma once

#include "Pinwell/notch-model/NotchViewModel.h"

// Services that do nothing, and the controller's services built around them, for the tests, the
// benchmarks and the probe of the notch controller.
namespace pinwell::test {

// Opening what a cue holds always succeeds and does nothing.
class SilentContentAccess final : public CueContentAccessing {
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

// Schedules nothing; asking for authorization answers `authorizes`.
class SilentNotifications final : public PinwellNotificationScheduling {
public:
    explicit SilentNotifications(bool authorizes = true) : authorizes(authorizes) {}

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
    void requestAuthorization(std::function<void(bool)> completion) override
    {
        completion(authorizes);
    }

private:
    bool authorizes;
};

// The controller's services over the given ones: texts stay English, sounds are silent, no
// previews, and the calendar is en_US in UTC. Callers change the fields they need.
inline NotchViewModel::Services
controllerServices(ContinuationRepository& repository, PinwellPreferences& preferences,
                   PinwellNotificationScheduling& notifications, CueContentAccessing& content,
                   platform::Clock& clock, const platform::FileBookmarks& files)
{
    return NotchViewModel::Services{.repository = repository,
                                    .preferences = preferences,
                                    .notificationService = notifications,
                                    .contentAccess = content,
                                    .clock = clock,
                                    .files = files,
                                    .localize = [](const QString& english) { return english; },
                                    .playSound = [](CueSavedSound) {},
                                    .calendar =
                                        [] {
                                            return ReminderCalendar{"UTC", "en_US", 0};
                                        },
                                    .timeZone = [] { return QTimeZone::utc(); }};
}

} // namespace pinwell::test
