#include "Platform/linux/FreedesktopNotificationCenter.h"

#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

namespace pinwell::platform {

namespace {

constexpr qint64 maximumStoreBytes = 16 * 1024 * 1024;

QString escapedMarkup(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// Control characters have no place in a notification and some servers misdraw them or cut the
// text at one: they go, except line breaks and tabs. A carriage return is a line break.
QString withoutControlCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n')
                kept += u'\n';
        } else if (c == u'\n' || c == u'\t' || c.category() != QChar::Other_Control) {
            kept += c;
        }
    }
    return kept;
}

} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(
    std::shared_ptr<NotificationServer> server, Clock& clock, QString storePath)
    : m_server(std::move(server)), m_clock(clock), m_storePath(std::move(storePath)),
      m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] { onTimer(); };
    load();
    arm();
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter()
{
    flush();
}

void FreedesktopNotificationCenter::flush()
{
    if (m_saveQueued)
        save();
}

QString FreedesktopNotificationCenter::defaultStorePath()
{
    const QString folder = folders::applicationSupport();
    return folder.isEmpty() ? QString()
                            : QDir(folder).filePath(QStringLiteral("Notifications.json"));
}

QString FreedesktopNotificationCenter::serverBody(const NotificationContent& content, bool markup)
{
    const auto shown = [markup](const QString& text) {
        const QString plain = withoutControlCharacters(text);
        return markup ? escapedMarkup(plain) : plain;
    };
    if (content.subtitle.isEmpty())
        return shown(content.body);
    if (content.body.isEmpty())
        return shown(content.subtitle);
    return shown(content.subtitle) + QLatin1Char('\n') + shown(content.body);
}

QCoro::Task<bool> FreedesktopNotificationCenter::isAuthorized()
{
    const auto capabilities = co_await m_server->capabilities();
    co_return capabilities.has_value();
}

QCoro::Task<std::vector<NotificationRequest>> FreedesktopNotificationCenter::pendingRequests()
{
    std::vector<NotificationRequest> requests;
    requests.reserve(m_store.pending.size());
    for (const auto& entry : m_store.pending)
        requests.push_back(entry.request);
    co_return requests;
}

QCoro::Task<std::vector<DeliveredNotification>>
FreedesktopNotificationCenter::deliveredNotifications()
{
    std::vector<DeliveredNotification> notifications;
    notifications.reserve(m_store.delivered.size());
    for (const auto& entry : m_store.delivered)
        notifications.push_back(entry.notification);
    co_return notifications;
}

void FreedesktopNotificationCenter::removePendingRequests(const QStringList& identifiers)
{
    const QSet<QString> names(identifiers.begin(), identifiers.end());
    const auto removed = std::erase_if(m_store.pending, [&](const auto& entry) {
        return names.contains(entry.request.identifier);
    });
    if (removed == 0)
        return;
    queueSave();
    arm();
}

void FreedesktopNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers)
{
    const QSet<QString> names(identifiers.begin(), identifiers.end());
    for (const QString& name : names)
        if (m_inFlight.contains(name))
            m_removedInFlight.insert(name);
    const auto removed = std::erase_if(m_store.delivered, [&](const auto& entry) {
        if (!names.contains(entry.notification.request.identifier))
            return false;
        if (entry.posted)
            m_server->close(*entry.posted);
        return true;
    });
    if (removed > 0)
        queueSave();
}

QCoro::Task<Status<NotificationError>>
FreedesktopNotificationCenter::add(NotificationRequest request)
{
    if (request.identifier.isEmpty())
        co_return fail(NotificationError::emptyIdentifier);
    const auto date = fireDate(request.trigger, m_clock.now());
    if (!date)
        co_return fail(NotificationError::invalidTrigger);
    std::erase_if(m_store.pending, [&](const auto& entry) {
        return entry.request.identifier == request.identifier;
    });
    m_store.pending.push_back({std::move(request), *date});
    queueSave();
    arm();
    co_return ok();
}

void FreedesktopNotificationCenter::load()
{
    if (m_storePath.isEmpty())
        return;
    auto bytes = readFileLimited(m_storePath, maximumStoreBytes);
    if (bytes.isError()) {
        m_keepUnreadableFile = bytes.error() != FileReadError::missing;
        return;
    }
    if (auto store = NotificationStore::decode(bytes.value()))
        m_store = std::move(*store);
    else
        m_keepUnreadableFile = true;
}

void FreedesktopNotificationCenter::queueSave()
{
    if (m_saveQueued || m_storePath.isEmpty())
        return;
    m_saveQueued = true;
    // Many changes in a row (a reconciliation adds one request after another) make one write.
    QTimer::singleShot(0, &m_context, [this] {
        if (m_saveQueued)
            save();
    });
}

void FreedesktopNotificationCenter::save()
{
    m_saveQueued = false;
    if (m_keepUnreadableFile) {
        // A file we could not read is kept aside, never silently replaced; an earlier copy stays.
        if (!keepUnreadableCopy(m_storePath))
            return;
        m_keepUnreadableFile = false;
    }
    if (!QDir().mkpath(QFileInfo(m_storePath).absolutePath()))
        return;
    // A failed write leaves the previous file; the next change writes again.
    writeFileAtomically(m_storePath, m_store.encode());
}

void FreedesktopNotificationCenter::arm()
{
    if (m_delivering)
        return; // the delivery arms the timer when it ends
    const auto earliest =
        std::min_element(m_store.pending.begin(), m_store.pending.end(),
                         [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    if (earliest == m_store.pending.end()) {
        m_timer->stop();
        return;
    }
    const qint64 wait =
        std::clamp<qint64>(m_clock.now().msecsTo(earliest->fireDate), 0, longestTimerStep.count());
    m_timer->start(std::chrono::milliseconds(wait));
}

void FreedesktopNotificationCenter::onTimer()
{
    deliverDue();
}

std::optional<NotificationStore::Pending> FreedesktopNotificationCenter::takeDue()
{
    const QDateTime now = m_clock.now();
    auto due = m_store.pending.end();
    for (auto it = m_store.pending.begin(); it != m_store.pending.end(); ++it)
        if (it->fireDate <= now && (due == m_store.pending.end() || it->fireDate < due->fireDate))
            due = it;
    if (due == m_store.pending.end())
        return std::nullopt;
    NotificationStore::Pending taken = std::move(*due);
    m_store.pending.erase(due);
    queueSave();
    return taken;
}

QCoro::Task<void> FreedesktopNotificationCenter::deliverDue()
{
    if (m_delivering)
        co_return;
    m_delivering = true;
    const std::weak_ptr<char> alive = m_lifetime;
    while (auto due = takeDue()) {
        const QString identifier = due->request.identifier;
        m_inFlight.insert(identifier);
        const auto capabilities = co_await m_server->capabilities();
        if (alive.expired())
            co_return;
        std::optional<NotificationServer::Posted> posted;
        if (capabilities) {
            const bool markup = capabilities->contains(QStringLiteral("body-markup"));
            posted = co_await m_server->notify(due->request.content.title,
                                               serverBody(due->request.content, markup));
            if (alive.expired())
                co_return;
        }
        m_inFlight.remove(identifier);
        const bool removed = m_removedInFlight.remove(identifier);
        // A request the server did not show is not recorded as delivered: the program then
        // treats its time as passed without an alert.
        if (posted && removed)
            m_server->close(*posted);
        else if (posted)
            recordDelivery(std::move(*due), *posted);
    }
    m_delivering = false;
    arm();
}

void FreedesktopNotificationCenter::recordDelivery(NotificationStore::Pending due,
                                                   NotificationServer::Posted posted)
{
    // A new notification under an identifier already shown replaces the old one.
    std::erase_if(m_store.delivered, [&](const auto& entry) {
        if (entry.notification.request.identifier != due.request.identifier)
            return false;
        if (entry.posted)
            m_server->close(*entry.posted);
        return true;
    });
    m_store.delivered.push_back({{std::move(due.request), m_clock.now()}, posted});
    queueSave();
}

} // namespace pinwell::platform
