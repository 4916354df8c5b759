/*
 * Builds a notch controller whose cues go through a JSON repository in a temporary folder, while
 * the notification center, content opening, previews and clock are fakes that record calls or give
 * scripted answers. Storage calls from the controller pass a wrapper that logs them, can hold them
 * at a gate and can fail them before the file is touched. Seeding and reading back go round that
 * wrapper, so its log holds only what the controller asked for. A test seeds cues, starts an
 * operation on the model, then drains the mutation chain before it checks the outcome. The
 * builders at the end make cues that share one fixed place.
 */
#include "CueTestModel.h"

#include "Pinwell/languages/LanguageStore.h"

#include "Pinwell/services/SystemReminderTransport.h"
#include "Pinwell/storage/PreviewContinuationRepository.h"
#include "support/TestSupport.h"
#include "tests/support/notch-model/SilentServices.h"

#include <QCoreApplication>

namespace pinwell::test {

namespace {

// Each scripted storage failure is this same write error, even for a call that only reads, such as
// load.
StorageError writeFailure()
{
    return StorageError(FileError::of(FileError::Code::writeFailed, QStringLiteral("cues.json")));
}

} // namespace

// Shared entry to the wrapped repository calls; an empty answer means the call may go on to the
// real repository.
QCoro::Task<std::optional<StorageError>> FlakyRepository::enter(Call call)
{
    // Logged before the wait, so a call held at the gate already shows in `calls`.
    calls.append(call);
    co_await gate.wait();
    // Looked up after the wait, so a test can still change `failing` while the call is held.
    if (failing.contains(call))
        co_return writeFailure();
    co_return std::nullopt;
}

// Forms the whole body of a forwarding method. The expression is pasted in as text, so the real
// call is made only once `enter` has let it through; as a function argument it would be evaluated
// first, and a failing call would still reach the file.
#define PASS_ON(call, expression)                                                                  \
    {                                                                                              \
        auto entering = enter(call);                                                               \
        auto failure = co_await std::move(entering);                                               \
        if (failure)                                                                               \
            co_return platform::fail(std::move(*failure));                                         \
        auto answering = expression;                                                               \
        co_return co_await std::move(answering);                                                   \
    }

QCoro::Task<StorageResult<QList<Continuation>>> FlakyRepository::loadContinuations(){
    PASS_ON(Call::load, real.loadContinuations())}

// The cue is taken by value so that it lives in the coroutine's frame; with a reference, a call
// held at the gate could outlast the caller's object.
QCoro::Task<StorageResult<SaveOutcome>> FlakyRepository::save(Continuation cue){
    PASS_ON(Call::save, real.save(cue))}

QCoro::Task<StorageStatus> FlakyRepository::update(Continuation cue){
    PASS_ON(Call::update, real.update(cue))}

QCoro::Task<StorageStatus> FlakyRepository::deleteContinuation(QUuid id){
    PASS_ON(Call::remove, real.deleteContinuation(id))}

QCoro::Task<StorageStatus> FlakyRepository::removeAll(){PASS_ON(Call::removeAll, real.removeAll())}

QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>> FlakyRepository::recentlyDeleted(
    QDateTime now){PASS_ON(Call::recentlyDeleted, real.recentlyDeleted(now))}

QCoro::Task<StorageResult<RecentlyDeletedCue>> FlakyRepository::moveToRecentlyDeleted(
    QUuid id,
    QDateTime now){PASS_ON(Call::moveToRecentlyDeleted, real.moveToRecentlyDeleted(id, now))}

QCoro::Task<StorageResult<Continuation>> FlakyRepository::restoreDeleted(QUuid id, Continuation cue,
                                                                         QDateTime now){
    PASS_ON(Call::restoreDeleted, real.restoreDeleted(id, cue, now))}

QCoro::Task<StorageStatus> FlakyRepository::purgeDeleted(QUuid id, QDateTime now){
    PASS_ON(Call::purgeDeleted, real.purgeDeleted(id, now))}

QCoro::Task<StorageResult<QList<Continuation>>> FlakyRepository::restoreDeletedCues(
    QList<Continuation> cues,
    QDateTime now){PASS_ON(Call::restoreDeletedCues, real.restoreDeletedCues(cues, now))}

#undef PASS_ON

// Reads through `real`, so this works while calls are held or set to fail and adds nothing to
// `calls`. The load itself must succeed, since its value is taken unchecked.
QList<Continuation> FlakyRepository::stored()
{
    auto loading = real.loadContinuations();
    return await(std::move(loading)).value();
}

QCoro::Task<platform::Status<platform::NotificationError>>
RecordingScheduler::scheduleLaterNotification(Continuation cue)
{
    // Checked before the append, so a refused cue does not appear in the list. The failure is not
    // reset here and refuses later calls too.
    if (failure)
        co_return platform::fail(*failure);
    laterScheduled.append(cue);
    co_return platform::ok();
}

QCoro::Task<platform::Status<platform::NotificationError>>
RecordingScheduler::scheduleNoteReminder(Continuation cue)
{
    if (failure)
        co_return platform::fail(*failure);
    remindersScheduled.append(cue);
    co_return platform::ok();
}

platform::Status<AccessFailure> RecordingContentAccess::answer(Use use, Continuation cue)
{
    // Recorded before the failure is looked at, so refused requests are listed as well, unlike in
    // the scheduler above.
    requests.append({use, std::move(cue)});
    if (failure)
        return platform::fail(*failure);
    return platform::ok();
}

// The cancellation check is left unnamed and unused: here and in the two methods below, a
// cancelled request is still recorded and answered.
QCoro::Task<platform::Status<AccessFailure>> RecordingContentAccess::open(Continuation cue,
                                                                          CancellationCheck)
{
    co_return answer(Use::open, std::move(cue));
}

QCoro::Task<platform::Status<AccessFailure>> RecordingContentAccess::openPage(Continuation cue,
                                                                              CancellationCheck)
{
    co_return answer(Use::openPage, std::move(cue));
}

QCoro::Task<platform::Status<AccessFailure>> RecordingContentAccess::revealFile(Continuation cue,
                                                                                CancellationCheck)
{
    co_return answer(Use::reveal, std::move(cue));
}

QCoro::Task<platform::Result<SnapshotMap, FileError>>
MemoryPreviewStore::loadSnapshots(StorageResult<QList<Continuation>>)
{
    // Counts each call; the cue load passed in has no effect on the answer, which is a copy of the
    // whole map.
    ++loads;
    SnapshotMap copy = snapshots;
    co_return platform::ok(copy);
}

QCoro::Task<platform::Status<FileError>> MemoryPreviewStore::save(LinkPreviewSnapshot snapshot)
{
    // Returns before the insert, so after a failed save the map still holds what it held before.
    if (failSaves)
        co_return platform::fail(FileError::of(FileError::Code::writeFailed));
    snapshots.insert(snapshot.cueID, snapshot);
    co_return platform::ok();
}

QCoro::Task<platform::Status<FileError>> MemoryPreviewStore::removeSnapshot(QUuid cueID)
{
    // The same flag refuses single removals and `removeAll`; saves have a flag of their own, so a
    // test can fail one without the other.
    if (failRemovals)
        co_return platform::fail(FileError::of(FileError::Code::writeFailed));
    snapshots.remove(cueID);
    co_return platform::ok();
}

QCoro::Task<platform::Status<FileError>> MemoryPreviewStore::removeAll()
{
    if (failRemovals)
        co_return platform::fail(FileError::of(FileError::Code::writeFailed));
    snapshots.clear();
    co_return platform::ok();
}

QCoro::Task<platform::Result<LinkPreviewContent, LinkPreviewError>>
ScriptedFetcher::fetchPreview(QUrl url, LinkPreviewCancellation cancellation) const
{
    // The address is noted before the gate, so a test can see that a fetch has begun while its
    // answer is held.
    fetched.append(url);
    co_await gate.wait();
    // Asked only after the gate opens: a fetch cancelled while held ends as cancelled even when a
    // page is scripted for it.
    if (cancellation.isCancelled())
        co_return platform::fail(LinkPreviewError::cancelled());
    // Keys in `pages` must be spelled as `QUrl::toString()` gives them, or the lookup misses and
    // the preview is unavailable.
    const auto page = pages.constFind(url.toString());
    if (page == pages.constEnd())
        co_return platform::fail(LinkPreviewError::of(LinkPreviewFailure::unavailable));
    LinkPreviewContent content = *page;
    co_return platform::ok(content);
}

QCoro::Task<std::optional<QByteArray>> MemoryIconCache::iconData(QString key)
{
    // Misses are recorded too, since the key is noted before the lookup.
    reads.append(key);
    const auto found = icons.constFind(key);
    co_return found == icons.constEnd() ? std::nullopt : std::optional(*found);
}

QCoro::Task<void> MemoryIconCache::storeIconData(QByteArray data, QString key)
{
    writes.append(key);
    icons.insert(key, data);
    co_return;
}

CueTestModel::CueTestModel(Storage storage, Alerts alerts)
    : repository(folder.filePath(QStringLiteral("continuations-v1.json")), clock)
{
    // Plain storage swaps in a repository that starts with no cues; the flaky one still exists but
    // the controller does not get it.
    if (storage == Storage::plain)
        plainRepository =
            std::make_unique<PreviewContinuationRepository>(QList<Continuation>{}, clock);
    // Built in both alert modes; the choice below only decides which service the controller talks
    // to.
    reconcilingService = std::make_unique<PinwellNotificationService>(
        std::make_unique<SystemReminderTransport>(center), center, *defaults, clock, language,
        QTimeZone::utc());
    PinwellNotificationScheduling& alertService =
        alerts == Alerts::reconciling
            ? static_cast<PinwellNotificationScheduling&>(*reconcilingService)
            : scheduler;
    // The two repositories have different types, so the cast gives both arms of the choice their
    // common base.
    ContinuationRepository& cues =
        plainRepository ? *plainRepository : static_cast<ContinuationRepository&>(repository);
    NotchViewModel::Services services =
        controllerServices(cues, *preferences, alertService, content, clock, files);
    services.localize = [](const QString& english) { return looked(english); };
    services.previewStore = &previewStore;
    services.previewFetcher = fetcher;
    // The system's calendar and time zone.
    services.calendar = {};
    services.timeZone = {};
    model = std::make_unique<NotchViewModel>(std::move(services));
}

CueTestModel::~CueTestModel()
{
    // The controller goes first, then pending events run while the fakes they may touch still
    // exist. Leaving this to member destruction would give those events no turn before the fakes
    // are gone.
    model.reset();
    QCoreApplication::processEvents();
}

// Writes past the gate, the log and the scripted failures, so a test may set those up before or
// after seeding and still find `calls` empty.
Continuation CueTestModel::seed(const Continuation& cue)
{
    ContinuationRepository& cues =
        plainRepository ? *plainRepository : static_cast<ContinuationRepository&>(repository.real);
    auto saving = cues.save(cue);
    const auto saved = await(std::move(saving));
    EXPECT_TRUE(saved.isOk());
    model->cues().upsertContinuation(cue);
    return cue;
}

void CueTestModel::drain()
{
    // The empty mutation joins the end of the chain, so its ticket finishes only after the work
    // ahead of it. A call held at the gate blocks it: release the gate first.
    const ChainTicket last =
        model->cues().enqueueMutation([]() -> QCoro::Task<void> { co_return; });
    EXPECT_TRUE(spinUntil([&] { return last.isFinished(); }));
}

void CueTestModel::deleteCue(const QUuid& id)
{
    model->cues().markBusy(id);
    NotchViewModel* controller = model.get();
    model->cues().enqueueMutation([controller, id] { return controller->cues().deleteCue(id); });
    drain();
}

void CueTestModel::advance(std::chrono::milliseconds by)
{
    clock.advance(by);
    // Handled events can post new ones, hence several rounds. No condition is checked, so use
    // `drain` to wait for queued mutations.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// Look the cue up again after each operation, since a change to the list may move its entries.
const Continuation* CueTestModel::listed(const QUuid& id) const
{
    for (const Continuation& cue : model->cues().continuations())
        if (cue.id == id)
            return &cue;
    return nullptr;
}

QString looked(const QString& english)
{
    return QStringLiteral("‹") + english + QStringLiteral("›");
}

std::optional<QString> shownError(const CueOperations& cues)
{
    if (!cues.operationError())
        return std::nullopt;
    return cues.operationError()->text(looked);
}

QString lookedMessage(const QString& englishTemplate, const QString& reason)
{
    // The template is marked before it is filled, so the marks nest: "Saved. {0}" with the reason
    // "Full" gives "‹Saved. ‹Full››".
    return filledTemplate(looked(englishTemplate), {looked(reason)});
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

PinwellContext planEditorPlace()
{
    PinwellContext place;
    place.applicationId = QStringLiteral("org.gnome.TextEditor");
    place.applicationName = QStringLiteral("Text Editor");
    place.windowTitle = QStringLiteral("plan.txt");
    // The place keeps this time whatever the cue's own `createdAt` is.
    place.createdAt = utc(2026, 1, 5, 8, 0);
    return place;
}

namespace {

// Sets only what the builders share; tests add completion, reminder and Later times to the
// returned cue before seeding it.
Continuation cueWith(ContinuationPayload payload, const QDateTime& createdAt)
{
    Continuation cue;
    cue.context = planEditorPlace();
    cue.wakeScope = PinWellScope::application;
    cue.payload = std::move(payload);
    cue.createdAt = createdAt;
    return cue;
}

} // namespace

Continuation note(const QString& text, const QDateTime& createdAt)
{
    return cueWith(ContinuationPayload::note(text), createdAt);
}

Continuation checklist(const QList<ChecklistItem>& items, const QDateTime& createdAt)
{
    return cueWith(ContinuationPayload::checklist(items), createdAt);
}

Continuation link(const QString& url, const QDateTime& createdAt)
{
    return cueWith(ContinuationPayload::link(url), createdAt);
}

Continuation fileCue(const QString& path, const QDateTime& createdAt)
{
    // For "/tmp/plan.txt" the name is "plan.txt" and the bookmark bytes are
    // "bookmark:/tmp/plan.txt". The path is only taken apart, so no such file need exist.
    return cueWith(ContinuationPayload::file(QFileInfo(path).fileName(), path,
                                             QByteArray("bookmark:") + path.toUtf8()),
                   createdAt);
}

} // namespace pinwell::test
