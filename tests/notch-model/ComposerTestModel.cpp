/*
 * Builds a `NotchViewModel` on fakes that answer from memory, and supplies ready-made places to
 * open it at. A test sets up a fake, calls the model and turns the event loop with `settle` or
 * `advance`, then reads what happened from the model and the same fakes. The repository and the
 * note reminders can each be told to fail once. The model uses the fakes throughout, so it has to
 * go before them.
 */
#include "ComposerTestModel.h"

#include "Pinwell/model/FileManagerPlaces.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

namespace pinwell::test::composer {

QCoro::Task<StorageResult<QList<Continuation>>> MemoryRepository::loadContinuations()
{
    co_return platform::ok(cues);
}

QCoro::Task<StorageResult<SaveOutcome>> MemoryRepository::save(Continuation cue)
{
    // Counted before the outcome is known, so failed and duplicate saves count as well.
    ++saveCalls;
    // `std::exchange` empties the error as it is used, so the next save can succeed.
    if (nextSaveError)
        co_return platform::fail(*std::exchange(nextSaveError, std::nullopt));
    // A cue that is done no longer counts, so the same content can be left at its place again.
    for (const Continuation& stored : std::as_const(cues))
        if (stored.payload == cue.payload && stored.context == cue.context && !stored.isDone())
            co_return platform::ok(SaveOutcome::duplicate(stored));
    cues.append(cue);
    co_return platform::ok(SaveOutcome::inserted(cue));
}

QCoro::Task<StorageStatus> MemoryRepository::update(Continuation cue)
{
    // An unknown id changes nothing and still reports success.
    for (Continuation& stored : cues)
        if (stored.id == cue.id)
            stored = cue;
    co_return platform::ok();
}

QCoro::Task<StorageStatus> MemoryRepository::deleteContinuation(QUuid id)
{
    cues.removeIf([&](const Continuation& cue) { return cue.id == id; });
    co_return platform::ok();
}

QCoro::Task<StorageStatus> MemoryRepository::removeAll()
{
    cues.clear();
    co_return platform::ok();
}

QCoro::Task<platform::Status<platform::NotificationError>>
RecordingNotifications::scheduleLaterNotification(Continuation)
{
    co_return platform::ok();
}

QCoro::Task<platform::Status<platform::NotificationError>>
RecordingNotifications::scheduleNoteReminder(Continuation cue)
{
    if (nextError)
        co_return platform::fail(*std::exchange(nextError, std::nullopt));
    noteReminders.append(cue);
    co_return platform::ok();
}

ComposerTestModel::ComposerTestModel()
{
    NotchViewModel::Services services =
        controllerServices(repository, *preferences, notifications, content, clock, files);
    // These closures hold `this`, so the object must stay where it was built.
    services.playSound = [this](CueSavedSound) { ++soundsPlayed; };
    services.leaveItThereApps = [this] {
        ++applicationReads;
        return applications;
    };
    services.leaveItThereItems = &items;
    model = std::make_unique<NotchViewModel>(std::move(services));
}

ComposerTestModel::~ComposerTestModel()
{
    // The model goes first, then queued events run while the fakes they may use still exist.
    model.reset();
    settle();
}

void ComposerTestModel::settle()
{
    // Work done in one turn can queue more for the next, hence several passes; the number is
    // fixed, so a longer chain would be left unfinished.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

void ComposerTestModel::advance(std::chrono::milliseconds by)
{
    clock.advance(by);
    settle();
}

void ComposerTestModel::load(const QList<Continuation>& cues)
{
    repository.cues = cues;
    NotchViewModel* vm = model.get();
    vm->cues().enqueueMutation([vm] { return vm->loadCues(); });
    settle();
}

PinwellContext editorPlace()
{
    PinwellContext place;
    place.applicationId = QStringLiteral("org.gnome.TextEditor");
    place.applicationName = QStringLiteral("Text Editor");
    place.windowTitle = QStringLiteral("notes.txt");
    // A fixed time makes two calls compare equal, which the duplicate check in `save` relies on.
    place.createdAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    return place;
}

PinwellContext browserPage(const QString& address)
{
    PinwellContext place;
    place.applicationId = QStringLiteral("org.mozilla.firefox");
    place.applicationName = QStringLiteral("Firefox");
    place.windowTitle = QStringLiteral("A page");
    // No address leaves the field unset, which is not the same as an empty string.
    if (!address.isEmpty())
        place.urlString = address;
    place.createdAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    return place;
}

PinwellContext framerPlace()
{
    PinwellContext place;
    place.applicationId = QStringLiteral("com.framer.electron");
    place.applicationName = QStringLiteral("Framer");
    place.createdAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    return place;
}

PinwellContext fileManagerFolder(bool selectionKnown)
{
    PinwellContext place;
    place.applicationId = fileManagerApplicationId();
    place.applicationName = QStringLiteral("Files");
    place.fileManagerFolder = FileManagerFolderContext::validated(
        QStringLiteral("file:///home/ann/Projects/"), "Projects");
    // `none` says the selection is known to be empty; left unset, it is not known.
    if (selectionKnown)
        place.fileManagerSelectionState = FileManagerSelectionState::none;
    place.createdAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    return place;
}

} // namespace pinwell::test::composer
