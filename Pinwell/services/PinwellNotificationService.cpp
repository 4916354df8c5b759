#include "Pinwell/services/PinwellNotificationService.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/ReminderTexts.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pinwell {

using platform::NotificationError;
using platform::NotificationRequest;

namespace {

const QString delivered = QStringLiteral("delivered");
const QString reviewed = QStringLiteral("reviewed");

QString localized(const LanguageStore& language, const char* english)
{
    return language.lookup(QString::fromUtf8(english));
}

// Whether a delivered or pending notification stands for the occurrence at `time`: by its
// "reminderDate" when it carries one, else by being shown at or after that time.
bool standsFor(const ReminderRequestSnapshot& snapshot, const QDateTime& time)
{
    if (snapshot.reminderDate)
        return std::floor(*snapshot.reminderDate) == double(floorSecondsSinceEpoch(time));
    return snapshot.deliveredAt && *snapshot.deliveredAt >= time;
}

// The moment a reminder's notification fires: its time rounded up to a whole second.
QDateTime notificationFireDate(const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    const qint64 ceilSeconds = ms >= 0 ? (ms + 999) / 1000 : -(-ms / 1000);
    return QDateTime::fromSecsSinceEpoch(ceilSeconds, Qt::UTC);
}

QHash<QString, QList<int>> indexByIdentifier(const std::vector<ReminderRequestSnapshot>& snapshots)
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

// A request that should be pending after the reconciliation.
struct PinwellNotificationService::Desired {
    QString identifier;
    const Continuation* cue; // in the cue list being reconciled
    QString uuid;
    QDateTime fireTime;
};

// What a reconciliation decides before it sends anything.
struct PinwellNotificationService::Plan {
    QHash<QString, QString> ledger;
    std::vector<Desired> desired;
    std::unordered_map<QString, std::size_t> desiredIndex;
    QHash<QUuid, ReminderAlertState> states;
    QSet<QString> openIDs; // the id texts of the cues not done that a shown notification names
};

PinwellNotificationService::PinwellNotificationService(std::unique_ptr<ReminderTransport> transport,
                                                       platform::NotificationCenter& center,
                                                       platform::UserDefaults& defaults,
                                                       platform::Clock& clock,
                                                       const LanguageStore& language,
                                                       std::optional<QTimeZone> timeZone)
    : m_transport(std::move(transport)), m_center(center), m_defaults(defaults), m_clock(clock),
      m_language(language), m_timeZone(std::move(timeZone))
{
}

QTimeZone PinwellNotificationService::timeZone() const
{
    const QTimeZone zone = m_timeZone ? *m_timeZone : QTimeZone::systemTimeZone();
    return zone.isValid() ? zone : QTimeZone::utc();
}

QString PinwellNotificationService::body(const Continuation& cue) const
{
    return cue.payload.summary(m_language);
}

QString PinwellNotificationService::noteReminderIdentifier(const QUuid& cueID)
{
    return QStringLiteral("sandbox-note-reminder-") + uuidText(cueID);
}

QCoro::Task<platform::Status<NotificationError>>
PinwellNotificationService::scheduleLaterNotification(Continuation cue)
{
    const QDateTime now = m_clock.now();
    if (cue.completedAt || !cue.snoozedUntil || !(*cue.snoozedUntil > now)) {
        removeNotifications(cue.id);
        co_return platform::ok();
    }
    const QString place = cue.context.applicationName.value_or(localized(m_language, "this place"));
    const QString identifier = uuidText(cue.id);
    NotificationRequest request{
        identifier,
        {localized(m_language, "Something is waiting in {0}").replace(QStringLiteral("{0}"), place),
         QString(),
         body(cue),
         {{QStringLiteral("cueID"), identifier}}},
        platform::TimeIntervalTrigger{std::max(now.msecsTo(*cue.snoozedUntil) / 1000.0, 1.0)}};
    m_center.removePendingRequests({identifier});
    co_return co_await m_center.add(std::move(request));
}

QCoro::Task<platform::Status<NotificationError>>
PinwellNotificationService::scheduleNoteReminder(Continuation cue)
{
    const QString identifier = noteReminderIdentifier(cue.id);
    const auto* note = cue.payload.as<ContinuationPayload::Note>();
    const bool schedule = note && !cue.completedAt && !cue.returnedAt && cue.noteReminderAt &&
                          cue.noteReminderAt->isValid() && *cue.noteReminderAt > m_clock.now();
    if (!schedule) {
        cancelNoteReminder(cue.id);
        co_return platform::ok();
    }
    NotificationRequest request{identifier,
                                {localized(m_language, "Your note reminder"),
                                 QString(),
                                 body(cue),
                                 {{QStringLiteral("cueID"), uuidText(cue.id)},
                                  {QStringLiteral("reminderKind"), QStringLiteral("note-time")}}},
                                // Due at the start of its minute.
                                calendarTrigger(*cue.noteReminderAt, timeZone(), false)};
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
        const auto key = ReminderReport::deliveryKey(cue);
        if (key && ledger.value(*key) != delivered)
            ledger.insert(*key, reviewed);
    }
    storeLedger(ledger);
}

QCoro::Task<void> PinwellNotificationService::forgetAllReminders()
{
    // Removed first, so that nothing read while the lists are fetched survives.
    m_defaults.remove(ledgerKey);
    const auto pendingRequests = co_await m_center.pendingRequests();
    const auto delivered = co_await m_center.deliveredNotifications();
    QStringList pending;
    for (const NotificationRequest& request : pendingRequests)
        pending.append(request.identifier);
    QStringList shown;
    for (const platform::DeliveredNotification& notification : delivered)
        shown.append(notification.request.identifier);
    if (!pending.isEmpty())
        m_center.removePendingRequests(pending);
    if (!shown.isEmpty())
        m_center.removeDeliveredNotifications(shown);
}

NotificationRequest PinwellNotificationService::reconciledRequest(const Desired& desired,
                                                                  const QString& subtitle) const
{
    const Continuation& cue = *desired.cue;
    const QDateTime& time = desired.fireTime;
    // Fires at the next whole second; "reminderDate" keeps the exact time.
    const qint64 ms = time.toMSecsSinceEpoch();
    const QDateTime fire = notificationFireDate(time);
    const bool hasReminder = effectiveReminderDate(cue).has_value();
    return {desired.identifier,
            {localized(m_language, hasReminder ? "Reminder due" : "Something is waiting"),
             subtitle,
             body(cue),
             {{QStringLiteral("cueID"), desired.uuid},
              {QStringLiteral("reminderDate"), double(ms) / 1000.0}}},
            calendarTrigger(fire, QTimeZone::utc(), true)};
}

PinwellNotificationService::Plan
PinwellNotificationService::plan(const QList<Continuation>& cues, bool switchedOn, bool allowed,
                                 const QDateTime& now,
                                 const std::vector<ReminderRequestSnapshot>& shown) const
{
    Plan plan;
    // Each cue's reminder time, and for a cue with one its id text and delivery key, worked out
    // once: most cues have none, and their id texts are not needed.
    struct Facts {
        std::optional<QDateTime> time;
        QString uuid;
        QString key;
    };
    std::vector<Facts> facts;
    facts.reserve(std::size_t(cues.size()));
    QSet<QString> currentKeys;
    for (const Continuation& cue : cues) {
        Facts entry{effectiveReminderDate(cue), {}, {}};
        if (entry.time) {
            entry.uuid = uuidText(cue.id);
            entry.key = entry.uuid + QLatin1Char(':') +
                        QString::number(floorSecondsSinceEpoch(*entry.time));
            currentKeys.insert(entry.key);
        }
        facts.push_back(std::move(entry));
    }
    // The cues the shown notifications name: only their openness is asked (removeStale).
    QSet<QUuid> namedByShown;
    for (const ReminderRequestSnapshot& notification : shown)
        if (notification.cueID)
            namedByShown.insert(QUuid::fromString(*notification.cueID));

    // The ledger, pruned to the occurrences the cue list still names.
    const QHash<QString, QString> stored = deliveryLedger();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (currentKeys.contains(it.key()))
            plan.ledger.insert(it.key(), it.value());

    const auto want = [&](const QString& identifier, const Continuation& cue, const QString& uuid,
                          const QDateTime& time) {
        const auto [it, added] = plan.desiredIndex.try_emplace(identifier, plan.desired.size());
        if (added)
            plan.desired.push_back({identifier, &cue, uuid, time});
        else
            plan.desired[it->second] = {identifier, &cue, uuid, time};
    };

    const auto shownByID = indexByIdentifier(shown);
    using State = ReminderAlertState;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        const Continuation& cue = cues[i];
        const Facts& fact = facts[std::size_t(i)];
        if (cue.completedAt)
            continue;
        if (namedByShown.contains(cue.id))
            plan.openIDs.insert(uuidText(cue.id));
        if (!fact.time) {
            if (switchedOn && allowed && cue.snoozedUntil && *cue.snoozedUntil > now) {
                const QString uuid = uuidText(cue.id);
                want(uuid, cue, uuid, *cue.snoozedUntil);
            }
            continue;
        }
        const QString identifier = QStringLiteral("sandbox-note-reminder-") + fact.uuid;
        for (const int at : shownByID.value(identifier)) {
            if (standsFor(shown[std::size_t(at)], *fact.time)) {
                plan.ledger.insert(fact.key, delivered);
                break;
            }
        }
        if (plan.ledger.value(fact.key) == delivered) {
            plan.states.insert(cue.id, State::delivered);
        } else if (!switchedOn) {
            plan.states.insert(cue.id, State::disabled);
        } else if (!allowed) {
            plan.states.insert(cue.id, State::permissionDenied);
        } else if (notificationFireDate(*fact.time) <= now) {
            // Until the whole second it fires at, the request is still to come: a
            // reconciliation in that moment keeps it rather than taking it away unsent.
            plan.states.insert(cue.id, State::dueUnconfirmed);
        } else {
            want(identifier, cue, fact.uuid, *fact.time);
            plan.states.insert(cue.id, State::scheduled);
        }
    }
    return plan;
}

void PinwellNotificationService::removeStale(const Plan& plan,
                                             const std::vector<ReminderRequestSnapshot>& pending,
                                             const std::vector<ReminderRequestSnapshot>& shown)
{
    QStringList stalePending;
    for (const auto& request : pending)
        if (!plan.desiredIndex.contains(request.identifier))
            stalePending.append(request.identifier);
    m_transport->removePendingRequests(stalePending);

    QStringList staleShown;
    for (const auto& notification : shown) {
        const auto wanted = plan.desiredIndex.find(notification.identifier);
        const bool ofClosedCue = notification.cueID && !plan.openIDs.contains(*notification.cueID);
        const bool ofAnotherTime = wanted != plan.desiredIndex.end() &&
                                   !standsFor(notification, plan.desired[wanted->second].fireTime);
        if (ofClosedCue || ofAnotherTime)
            staleShown.append(notification.identifier);
    }
    if (!staleShown.isEmpty())
        m_transport->removeDeliveredRequests(staleShown);
}

QCoro::Task<ReminderReport> PinwellNotificationService::reconcileReminders(QList<Continuation> cues,
                                                                           bool switchedOn,
                                                                           QDateTime now)
{
    const bool allowed = co_await m_transport->isAuthorized();
    const auto pending = co_await m_transport->pendingRequests();
    const auto shown = co_await m_transport->deliveredRequests();

    Plan plan = this->plan(cues, switchedOn, allowed, now, shown);
    removeStale(plan, pending, shown);

    const auto pendingByID = indexByIdentifier(pending);
    const ReminderDateWriter dates(timeZone(), m_language);
    for (const Desired& entry : plan.desired) {
        const QString summary = body(*entry.cue);
        const QString subtitle = dates.text(entry.fireTime);
        const qint64 seconds = floorSecondsSinceEpoch(entry.fireTime);
        const QList<int> candidates = pendingByID.value(entry.identifier);
        const bool unchanged = std::any_of(candidates.begin(), candidates.end(), [&](int i) {
            const auto& request = pending[std::size_t(i)];
            return (!request.body || *request.body == summary) && request.subtitle == subtitle &&
                   request.reminderDate && std::floor(*request.reminderDate) == double(seconds);
        });
        if (unchanged)
            continue;
        const auto added = co_await m_transport->addRequest(reconciledRequest(entry, subtitle));
        if (added.isError())
            plan.states.insert(entry.cue->id, ReminderAlertState::failed);
    }

    if (deliveryLedger() != plan.ledger)
        storeLedger(plan.ledger);

    QSet<QString> ledgerKeys;
    for (auto it = plan.ledger.begin(); it != plan.ledger.end(); ++it)
        ledgerKeys.insert(it.key());
    co_return ReminderReport{allowed, std::move(plan.states),
                             ReminderReport::catchUpCandidates(cues, now, ledgerKeys)};
}

} // namespace pinwell
