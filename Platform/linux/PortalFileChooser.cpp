#include "Platform/linux/PortalFileChooser.h"

#include "Platform/linux/PortalFileFilters.h"
#include "Platform/linux/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QUuid>
#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>

namespace pinwell::platform {

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString chooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
// The first FileChooser that chooses folders.
constexpr uint foldersVersion = 3;

// Where the portal puts the request made with `token`: its path is made of the caller's unique
// name on the bus and the token.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// A folder as the portal takes it: its path's bytes, ending in a zero byte.
QByteArray folderBytes(const QString& folder)
{
    QByteArray bytes = folder.toLocal8Bit();
    bytes.append('\0');
    return bytes;
}

// The options of an OpenFile or a SaveFile call for `request`, answered on `token`'s path.
QVariantMap optionsFor(const FileChooserRequest& request, const QString& token)
{
    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("modal"), !request.parentWindow.isEmpty()}};
    if (!request.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    if (!request.startFolder.isEmpty())
        options.insert(QStringLiteral("current_folder"), folderBytes(request.startFolder));
    const QList<PortalFileFilter> filters = portalFileFilters(request.nameFilters);
    if (!filters.isEmpty())
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    if (request.save) {
        options.insert(QStringLiteral("current_name"), request.proposedName);
    } else {
        options.insert(QStringLiteral("multiple"), request.multiple);
        options.insert(QStringLiteral("directory"), request.folders);
    }
    return options;
}

} // namespace

PortalFileChooser::PortalFileChooser(QDBusConnection bus) : m_bus(std::move(bus))
{
    registerPortalFileFilters();
}

QCoro::Task<uint> PortalFileChooser::version()
{
    if (m_version)
        co_return *m_version;
    if (!m_bus.isConnected())
        co_return 0u;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(PortalRequest::portalService), portalPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << chooserInterface << QStringLiteral("version");
    const QDBusPendingCall pending = m_bus.asyncCall(call, probeTimeoutMs);
    const QDBusMessage reply = co_await pending;
    const uint found = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                           ? qdbus_cast<QDBusVariant>(reply.arguments().first()).variant().toUInt()
                           : 0;
    m_version = found;
    co_return found;
}

QCoro::Task<bool> PortalFileChooser::offers(FileChooserRequest request)
{
    const uint found = co_await version();
    co_return found > 0 && (!request.folders || found >= foldersVersion);
}

QCoro::Task<std::optional<QList<QUrl>>> PortalFileChooser::choose(FileChooserRequest request)
{
    if (!m_bus.isConnected())
        co_return std::nullopt;
    const QString token =
        QStringLiteral("pinwell") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    // Listening before asking: the answer may come at any time after the call.
    PortalRequest waiting(m_bus, requestPath(m_bus, token));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(PortalRequest::portalService), portalPath, chooserInterface,
        request.save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    call << request.parentWindow << request.title << optionsFor(request, token);
    const QDBusPendingCall pending = m_bus.asyncCall(call, callTimeoutMs);
    const QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    waiting.follow(qdbus_cast<QDBusObjectPath>(reply.arguments().first()).path());
    if (waiting.answer())
        co_return *waiting.answer();
    auto answered = qCoro(&waiting, &PortalRequest::answered);
    std::optional<QList<QUrl>> chosen = co_await std::move(answered);
    co_return chosen;
}

std::optional<QList<QUrl>> PortalFileChooser::chosenItems(uint response, const QVariantMap& results)
{
    // 0: chosen; 1: cancelled; 2: ended some other way, which the person did not choose either.
    if (response == 1 || response == 2)
        return QList<QUrl>{};
    if (response != 0)
        return std::nullopt;
    QList<QUrl> chosen;
    for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
        const QUrl url(uri);
        if (url.isLocalFile())
            chosen.append(url);
    }
    return chosen;
}

} // namespace pinwell::platform
