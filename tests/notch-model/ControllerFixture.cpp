/*
 * Puts a real NotchViewModel on top of in-memory services and supplies the steps that drive it.
 * The fakes answer from plain lists and maps that a test fills and reads directly; the store's
 * answers and the reminder reconciliation also wait while their gate is held. The answers are
 * coroutines and the model queues its work, so a test acts, calls settle() or advance(), and only
 * then looks at the result. Controller connects the fakes to the model and takes everything down
 * in a fixed order.
 */
#include "ControllerFixture.h"

#include <QCoreApplication>

namespace pinwell::test::controller {

namespace {

// A function, not a constant: tests build their places before main runs.
QDateTime start()
{
    // Fixed and in UTC, so ages and due times do not shift with the machine's date or time zone.
    return QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
}

} // namespace

QCoro::Task<StorageResult<QList<Continuation>>> CueStore::loadContinuations()
{
    co_await gate.wait();
    // The error is read after the wait, so a test may still set it while the load is held. The
    // exchange clears it, which lets the following load succeed.
    if (loadError)
        co_return platform::fail(*std::exchange(loadError, std::nullopt));
    co_return platform::ok(cues);
}

QCoro::Task<StorageResult<SaveOutcome>> CueStore::save(Continuation cue)
{
    co_await gate.wait();
    // No check for an equal cue or a repeated id: saving twice stores two entries, and the outcome
    // is inserted both times.
    cues.append(cue);
    co_return platform::ok(SaveOutcome::inserted(cue));
}

QCoro::Task<StorageStatus> CueStore::update(Continuation cue)
{
    // Passing through updateAll records a single update as a list of one, behind the same gate and
    // subject to the same updateError.
    QList<Continuation> one{std::move(cue)};
    co_return co_await updateAll(std::move(one));
}

QCoro::Task<StorageStatus> CueStore::updateAll(QList<Continuation> changed)
{
    // Recorded and counted before the wait, so a test can see the request while its answer is
    // held. An update that then fails is counted too.
    updates.append(changed);
    ++writes;
    co_await gate.wait();
    if (updateError)
        co_return platform::fail(*std::exchange(updateError, std::nullopt));
    // Matching is by id. A changed cue the store does not hold is skipped, and the answer is still
    // ok.
    for (const Continuation& cue : changed)
        for (Continuation& stored : cues)
            if (stored.id == cue.id)
                stored = cue;
    co_return platform::ok();
}

QCoro::Task<StorageStatus> CueStore::deleteContinuation(QUuid id)
{
    co_await gate.wait();
    cues.removeIf([&id](const Continuation& cue) { return cue.id == id; });
    co_return platform::ok();
}

QCoro::Task<StorageStatus> CueStore::removeAll()
{
    co_await gate.wait();
    cues.clear();
    deleted.clear();
    co_return platform::ok();
}

QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>> CueStore::recentlyDeleted(QDateTime)
{
    co_await gate.wait();
    if (deletedError)
        co_return platform::fail(*std::exchange(deletedError, std::nullopt));
    co_return platform::ok(deleted);
}

QCoro::Task<StorageResult<RecentlyDeletedCue>> CueStore::moveToRecentlyDeleted(QUuid id,
                                                                               QDateTime now)
{
    co_await gate.wait();
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (cues.at(i).id == id) {
            RecentlyDeletedCue entry{cues.takeAt(i), now};
            // Prepending keeps the latest deletion first.
            deleted.prepend(entry);
            co_return platform::ok(entry);
        }
    }
    co_return platform::fail(StorageError(RepositoryError::continuationNotFound(id)));
}

QCoro::Task<StorageResult<Continuation>> CueStore::restoreDeleted(QUuid id, Continuation cue,
                                                                  QDateTime)
{
    co_await gate.wait();
    // The entry goes by id, but the cue appended is the one handed in, so changes made to it since
    // the deletion are what gets stored.
    deleted.removeIf([&id](const RecentlyDeletedCue& entry) { return entry.id() == id; });
    cues.append(cue);
    co_return platform::ok(cue);
}

QCoro::Task<StorageStatus> CueStore::purgeDeleted(QUuid id, QDateTime)
{
    co_await gate.wait();
    deleted.removeIf([&id](const RecentlyDeletedCue& entry) { return entry.id() == id; });
    co_return platform::ok();
}

QCoro::Task<StorageResult<QList<Continuation>>>
CueStore::restoreDeletedCues(QList<Continuation> restored, QDateTime)
{
    co_await gate.wait();
    cues.append(restored);
    co_return platform::ok(restored);
}

QCoro::Task<platform::Status<platform::NotificationError>>
ReminderService::scheduleLaterNotification(Continuation)
{
    co_return platform::ok();
}

QCoro::Task<platform::Status<platform::NotificationError>>
ReminderService::scheduleNoteReminder(Continuation)
{
    co_return platform::ok();
}

QCoro::Task<ReminderReport> ReminderService::reconcileReminders(QList<Continuation> cues, bool,
                                                                QDateTime)
{
    // Noted before the wait, so a test holding the gate can already see which cues were sent.
    reconciled.append(cues);
    co_await gate.wait();
    co_return ReminderReport(report); // a copy: returning the member would move it out
}

void ReminderService::markRemindersReviewed(const QList<Continuation>& cues)
{
    reviewed.append(cues);
}

QCoro::Task<platform::Status<platform::NotificationError>>
PlainNotifications::scheduleLaterNotification(Continuation)
{
    co_return platform::ok();
}

QCoro::Task<platform::Status<platform::NotificationError>>
PlainNotifications::scheduleNoteReminder(Continuation)
{
    co_return platform::ok();
}

QCoro::Task<platform::Result<SnapshotMap, FileError>>
PreviewShelf::loadSnapshots(StorageResult<QList<Continuation>> cueLoad)
{
    // What the load was handed is kept even when the load itself then fails.
    loads.append(cueLoad);
    if (loadError)
        co_return platform::fail(*std::exchange(loadError, std::nullopt));
    co_return platform::ok(snapshots);
}

QCoro::Task<platform::Status<FileError>> PreviewShelf::save(LinkPreviewSnapshot snapshot)
{
    snapshots.insert(snapshot.cueID, snapshot);
    co_return platform::ok();
}

QCoro::Task<platform::Status<FileError>> PreviewShelf::removeSnapshot(QUuid cueID)
{
    snapshots.remove(cueID);
    co_return platform::ok();
}

QCoro::Task<platform::Status<FileError>> PreviewShelf::removeAll()
{
    snapshots.clear();
    co_return platform::ok();
}

Controller::Controller(bool reconciles, LinkPreviewStoring* previews) : FakeSettings(start())
{
    // The two services are unrelated classes, so the cast gives both branches the common interface
    // type.
    PinwellNotificationScheduling& notifications =
        reconciles ? static_cast<PinwellNotificationScheduling&>(reminders) : plainNotifications;
    NotchViewModel::Services services =
        controllerServices(store, *preferences, notifications, content, clock, files);
    // `translate` is read at each lookup, so a test can replace it after the controller is built.
    services.localize = [this](const QString& english) { return translate(english); };
    services.playSound = [this](CueSavedSound sound) { sounds.append(sound); };
    services.previewStore = previews;
    model = std::make_unique<NotchViewModel>(std::move(services));
}

Controller::~Controller()
{
    // Order matters: the gates open first so that no answer stays held, then the model goes, and
    // the last settle() runs leftover work while the store and services still exist.
    store.gate.release();
    reminders.gate.release();
    model.reset();
    settle();
}

void Controller::settle()
{
    // One pass is not enough, because an operation may post its next step to a later turn. The
    // count is fixed, so a longer chain needs another call.
    for (int i = 0; i < 30; ++i)
        QCoreApplication::processEvents();
}

void Controller::advance(std::chrono::milliseconds by)
{
    clock.advance(by);
    settle();
}

void Controller::load(const QList<Continuation>& cues)
{
    store.cues = cues;
    NotchViewModel* vm = model.get();
    // Queued like the model's other changes instead of being called directly. If the store's gate
    // is held, this returns with the load still waiting.
    vm->cues().enqueueMutation([vm] { return vm->loadCues(); });
    settle();
}

void Controller::observe(const PinwellContext& place, ContextObservation::Reliability reliability,
                         bool excluded)
{
    ContextObservation observation;
    observation.context = place;
    // Shared places such as `editor` carry the start time, so the copy is stamped with the current
    // clock time.
    observation.context.createdAt = clock.now();
    observation.context.lastSeenAt = clock.now();
    observation.reliability = reliability;
    observation.isExcluded = excluded;
    model->applyContextObservation(observation);
}

PinwellContext window(const QString& application, const QString& title)
{
    PinwellContext place;
    place.applicationId = application;
    // The part after the last dot: "org.example.Editor" gives "Editor". A name without a dot is
    // used whole.
    place.applicationName = application.section(QLatin1Char('.'), -1);
    place.windowTitle = title;
    place.createdAt = start();
    return place;
}

Continuation noteAt(const PinwellContext& place, int minutesAgo)
{
    Continuation cue;
    cue.context = place;
    cue.wakeScope = PinWellScope::application;
    cue.payload = ContinuationPayload::note(QStringLiteral("Pick up where you left off"));
    // The default of 60 minutes gives 08:00. A negative value puts the creation after the start.
    cue.createdAt = start().addSecs(-60 * qint64(minutesAgo));
    return cue;
}

Continuation reminderNote(const QDateTime& due, int minutesAgo)
{
    // Neither `editor` nor `terminal`, so observing those two does not bring the user to this
    // note's place.
    Continuation cue = noteAt(window(QStringLiteral("org.example.Elsewhere")), minutesAgo);
    cue.noteReminderAt = due;
    return cue;
}

} // namespace pinwell::test::controller
