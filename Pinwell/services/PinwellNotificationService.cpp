#include "Pinwell/services/PinwellNotificationService.h"

#include "Pinwell/languages/SandboxLanguageStore.h"
#include "Pinwell/services/ReminderTexts.h"
#include "Pinwell/services/SandboxSystemReminderTransport.h"
#include "Platform/linux/FreedesktopNotificationCenter.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace pinwell {

using platform::NotificationError;
using platform::NotificationRequest;
using platform::Status;

namespace {

const QString delivered = QStringLiteral("delivered");
const QString reviewed = QStringLiteral("reviewed");

QString localized(const char* english)
{
    return SandboxLanguageStore::localized(QString::fromUtf8(english));
}

// Whether a delivered or pending notification stands for the occurrence at `time`: by its
// "reminderDate" when it carries one, else by being shown at or after that time.
bool standsFor(const SandboxReminderRequestSnapshot& snapshot, const QDateTime& time)
{
    if (snapshot.reminderDate)
        return std::floor(*snapshot.reminderDate) == double(floorSecondsSinceEpoch(time));
    return snapshot.deliveredAt && *snapshot.deliveredAt >= time;
}

QHash<QString, QList<int>>
indexByIdentifier(const std::vector<SandboxReminderRequestSnapshot>& snapshots)
{
    QHash<QString, QList<int>> index;
    index.reserve(qsizetype(snapshots.size()));
    for (int i = 0; i < int(snapshots.size()); ++i)
        index[snapshots[std::size_t(i)].identifier].append(i);
    return index;
}

QCoro::Task<void> answerAuthorization(platform::NotificationCenter* center,
                                      std::function<void(bool)> completion)
{
    const bool granted = co_await center->isAuthorized();
    if (completion)
        completion(granted);
}

platform::CalendarTrigger calendarTrigger(const QDateTime& date, const QTimeZone& zone,
                                          bool withSeconds)
{
    const QDateTime local = date.toTimeZone(zone);
    platform::CalendarTrigger trigger{local.date().year(),
                                      local.date().month(),
                                      local.date().day(),
                                      local.time().hour(),
                                      local.time().minute(),
                                      std::nullopt,
                                      zone};
    if (withSeconds)
        trigger.second = local.time().second();
    return trigger;
}

} // namespace

struct PinwellNotificationService::Desired {
    QString identifier;
    Continuation cue;
    QDateTime fireTime;
};

PinwellNotificationService::PinwellNotificationService(
    std::unique_ptr<SandboxReminderTransport> sandboxTransport,
    platform::NotificationCenter& center, platform::UserDefaults& sandboxDefaults,
    platform::Clock& clock, QTimeZone timeZone)
    : m_transport(std::move(sandboxTransport)), m_center(center), m_defaults(sandboxDefaults),
      m_clock(clock), m_timeZone(timeZone.isValid() ? std::move(timeZone) : QTimeZone::utc())
{
}

std::unique_ptr<PinwellNotificationService> PinwellNotificationService::makeDefault()
{
    auto& center = platform::FreedesktopNotificationCenter::shared();
    return std::make_unique<PinwellNotificationService>(
        std::make_unique<SandboxSystemReminderTransport>(center), center,
        platform::UserDefaults::standard());
}

QString PinwellNotificationService::noteReminderIdentifier(const QUuid& cueID)
{
    return QStringLiteral("sandbox-note-reminder-") + uuidText(cueID);
}

QCoro::Task<Status<NotificationError>>
PinwellNotificationService::scheduleLaterNotification(Continuation cue)
{
    const QDateTime now = m_clock.now();
    if (cue.completedAt || !cue.snoozedUntil || !(*cue.snoozedUntil > now)) {
        removeNotifications(cue.id);
        co_return platform::ok();
    }
    const QString place = cue.context.applicationName.value_or(localized("this place"));
    const QString identifier = uuidText(cue.id);
    NotificationRequest request{
        identifier,
        {localized("Something is waiting in {0}").replace(QStringLiteral("{0}"), place),
         QString(),
         cue.payload.summary(),
         {{QStringLiteral("cueID"), identifier}}},
        platform::TimeIntervalTrigger{std::max(now.msecsTo(*cue.snoozedUntil) / 1000.0, 1.0)}};
    m_center.removePendingRequests({identifier});
    co_return co_await m_center.add(std::move(request));
}

QCoro::Task<Status<NotificationError>>
PinwellNotificationService::scheduleNoteReminder(Continuation cue)
{
    const QString identifier = noteReminderIdentifier(cue.id);
    const auto* note = cue.payload.as<ContinuationPayload::Note>();
    const bool schedule = note && !cue.completedAt && !cue.returnedAt &&
                          cue.sandboxNoteReminderAt && cue.sandboxNoteReminderAt->isValid() &&
                          *cue.sandboxNoteReminderAt > m_clock.now();
    if (!schedule) {
        cancelNoteReminder(cue.id);
        co_return platform::ok();
    }
    NotificationRequest request{identifier,
                                {localized("Your note reminder"),
                                 QString(),
                                 note->text,
                                 {{QStringLiteral("cueID"), uuidText(cue.id)},
                                  {QStringLiteral("reminderKind"), QStringLiteral("note-time")}}},
                                // Due at the start of its minute.
                                calendarTrigger(*cue.sandboxNoteReminderAt, m_timeZone, false)};
    m_center.removePendingRequests({identifier});
    co_return co_await m_center.add(std::move(request));
}

void PinwellNotificationService::removeNotifications(const QUuid& cueID)
{
    const QStringList identifiers{uuidText(cueID)};
    m_center.removePendingRequests(identifiers);
    m_center.removeDeliveredNotifications(identifiers);
}

void PinwellNotificationService::cancelNoteReminder(const QUuid& cueID)
{
    const QStringList identifiers{noteReminderIdentifier(cueID)};
    m_center.removePendingRequests(identifiers);
    m_center.removeDeliveredNotifications(identifiers);
}

void PinwellNotificationService::requestAuthorization(std::function<void(bool granted)> completion)
{
    answerAuthorization(&m_center, std::move(completion));
}

QHash<QString, QString> PinwellNotificationService::deliveryLedger() const
{
    const auto stored = m_defaults.dictionaryValue(ledgerKey);
    if (!stored)
        return {};
    QHash<QString, QString> ledger;
    ledger.reserve(stored->size());
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        if (!it.value().isString())
            return {};
        ledger.insert(it.key(), it.value().toString());
    }
    return ledger;
}

void PinwellNotificationService::storeLedger(const QHash<QString, QString>& ledger)
{
    QJsonObject object;
    for (auto it = ledger.begin(); it != ledger.end(); ++it)
        object.insert(it.key(), it.value());
    m_defaults.setDictionary(ledgerKey, object);
}

void PinwellNotificationService::markRemindersReviewed(const QList<Continuation>& cues)
{
    QHash<QString, QString> ledger = deliveryLedger();
    for (const Continuation& cue : cues) {
        const auto key = SandboxReminderReport::deliveryKey(cue);
        if (key && ledger.value(*key) != delivered)
            ledger.insert(*key, reviewed);
    }
    storeLedger(ledger);
}

NotificationRequest PinwellNotificationService::reconciledRequest(const Desired& desired) const
{
    const Continuation& cue = desired.cue;
    const QDateTime& time = desired.fireTime;
    // Fires at the next whole second; "reminderDate" keeps the exact time.
    const qint64 ms = time.toMSecsSinceEpoch();
    const qint64 ceilSeconds = ms >= 0 ? (ms + 999) / 1000 : -(-ms / 1000);
    const QDateTime fire = QDateTime::fromSecsSinceEpoch(ceilSeconds, Qt::UTC);
    const bool hasReminder = effectiveReminderDate(cue).has_value();
    return {desired.identifier,
            {localized(hasReminder ? "Reminder due" : "Something is waiting"),
             reminderDateText(time, m_timeZone),
             cue.payload.summary(),
             {{QStringLiteral("cueID"), uuidText(cue.id)},
              {QStringLiteral("reminderDate"), double(ms) / 1000.0}}},
            calendarTrigger(fire, QTimeZone::utc(), true)};
}

QCoro::Task<SandboxReminderReport>
PinwellNotificationService::reconcileReminders(QList<Continuation> cues, bool switchedOn,
                                               QDateTime now)
{
    const bool allowed = co_await m_transport->isAuthorized();
    const auto pending = co_await m_transport->pendingRequests();
    const auto shown = co_await m_transport->deliveredRequests();
    const auto shownByID = indexByIdentifier(shown);

    // The ledger, pruned to the occurrences the cue list still names.
    QSet<QString> currentKeys;
    for (const Continuation& cue : cues)
        if (const auto key = SandboxReminderReport::deliveryKey(cue))
            currentKeys.insert(*key);
    const QHash<QString, QString> stored = deliveryLedger();
    QHash<QString, QString> ledger;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (currentKeys.contains(it.key()))
            ledger.insert(it.key(), it.value());

    std::vector<Desired> desired;
    QHash<QString, std::size_t> desiredIndex;
    const auto want = [&](const QString& identifier, const Continuation& cue,
                          const QDateTime& time) {
        if (const auto it = desiredIndex.constFind(identifier); it != desiredIndex.cend()) {
            desired[*it] = {identifier, cue, time};
            return;
        }
        desiredIndex.insert(identifier, desired.size());
        desired.push_back({identifier, cue, time});
    };

    QHash<QUuid, SandboxReminderAlertState> states;
    QSet<QString> openIDs;
    for (const Continuation& cue : cues) {
        if (cue.completedAt)
            continue;
        const QString uuid = uuidText(cue.id);
        openIDs.insert(uuid);
        const auto time = effectiveReminderDate(cue);
        if (!time) {
            if (switchedOn && allowed && cue.snoozedUntil && *cue.snoozedUntil > now)
                want(uuid, cue, *cue.snoozedUntil);
            continue;
        }
        const QString key =
            uuid + QLatin1Char(':') + QString::number(floorSecondsSinceEpoch(*time));
        const QString identifier = noteReminderIdentifier(cue.id);
        for (const int i : shownByID.value(identifier)) {
            if (standsFor(shown[std::size_t(i)], *time)) {
                ledger.insert(key, delivered);
                break;
            }
        }
        using State = SandboxReminderAlertState;
        if (ledger.value(key) == delivered) {
            states.insert(cue.id, State::delivered);
        } else if (!switchedOn) {
            states.insert(cue.id, State::disabled);
        } else if (!allowed) {
            states.insert(cue.id, State::permissionDenied);
        } else if (*time <= now) {
            states.insert(cue.id, State::dueUnconfirmed);
        } else {
            want(identifier, cue, *time);
            states.insert(cue.id, State::scheduled);
        }
    }

    QStringList stalePending;
    for (const auto& request : pending)
        if (!desiredIndex.contains(request.identifier))
            stalePending.append(request.identifier);
    m_transport->removePendingRequests(stalePending);

    QStringList staleShown;
    for (const auto& notification : shown) {
        const auto wanted = desiredIndex.constFind(notification.identifier);
        const bool ofClosedCue = notification.cueID && !openIDs.contains(*notification.cueID);
        const bool ofAnotherTime =
            wanted != desiredIndex.cend() && !standsFor(notification, desired[*wanted].fireTime);
        if (ofClosedCue || ofAnotherTime)
            staleShown.append(notification.identifier);
    }
    if (!staleShown.isEmpty())
        m_transport->removeDeliveredRequests(staleShown);

    const auto pendingByID = indexByIdentifier(pending);
    for (const Desired& entry : desired) {
        const QString summary = entry.cue.payload.summary();
        const QString subtitle = reminderDateText(entry.fireTime, m_timeZone);
        const qint64 seconds = floorSecondsSinceEpoch(entry.fireTime);
        const QList<int> candidates = pendingByID.value(entry.identifier);
        const bool unchanged = std::any_of(candidates.begin(), candidates.end(), [&](int i) {
            const auto& request = pending[std::size_t(i)];
            return (!request.body || *request.body == summary) && request.subtitle == subtitle &&
                   request.reminderDate && std::floor(*request.reminderDate) == double(seconds);
        });
        if (unchanged)
            continue;
        const auto added = co_await m_transport->addRequest(reconciledRequest(entry));
        if (added.isError())
            states.insert(entry.cue.id, SandboxReminderAlertState::failed);
    }

    if (deliveryLedger() != ledger)
        storeLedger(ledger);

    QSet<QString> ledgerKeys;
    for (auto it = ledger.begin(); it != ledger.end(); ++it)
        ledgerKeys.insert(it.key());
    co_return SandboxReminderReport{
        allowed, std::move(states),
        SandboxReminderReport::catchUpCandidates(cues, now, ledgerKeys)};
}

} // namespace pinwell
