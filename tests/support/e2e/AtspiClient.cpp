/*
 * Reads and drives other programs' accessible elements through blocking D-Bus calls. The client
 * asks the session bus for the accessibility bus's address, opens a connection of its own there on
 * first use and registers for events. A node holds just a service and a path, and its queries go
 * through AtspiClient::call(). Signals fill two bounded lists in the client, shown elements and
 * heard names, and a search from an application's root also starts from the shown ones. A failed
 * call becomes an empty string, an empty list, false or no value. Nodes point to the client, so it
 * must outlive them.
 */
#include "support/e2e/AtspiClient.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSet>
#include <atomic>

namespace pinwell::e2e {

namespace {

// A call waits a couple of seconds for its answer, longer while the machine is loaded.
int callTimeoutMs()
{
    return int(patient(std::chrono::seconds(2)).count());
}
// An element met a second time uses up a visit too.
constexpr int searchLimit = 3000; // elements visited by one search
// Caps the heard names as well: at 500 entries the oldest goes before a new one is added.
constexpr int shownLimit = 500;   // announced elements remembered

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString eventInterface = QStringLiteral("org.a11y.atspi.Event.Object");
// The registry and the applications both have their root element at this path, so search()
// recognises an application by it.
const QString applicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// Reads an array of (service, path) structures. The argument stays const because QDBusArgument's
// const beginArray() and beginStructure() read, while the non-const overloads write.
QList<AtspiNode> nodesFrom(AtspiClient& client, const QDBusArgument& argument)
{
    QList<AtspiNode> nodes;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        // The null path is how AT-SPI refers to no element; a node made from it could answer
        // nothing.
        if (!service.isEmpty() && path.path() != QStringLiteral("/org/a11y/atspi/null"))
            nodes.append(AtspiNode(client, service, path.path()));
    }
    argument.endArray();
    return nodes;
}

// Arrays and structures arrive still marshalled in a QDBusArgument, which the caller then reads
// piece by piece.
QDBusArgument firstArgument(const QDBusMessage& reply)
{
    return reply.arguments().value(0).value<QDBusArgument>();
}

} // namespace

AtspiClient::AtspiClient(QDBusConnection sessionBus) : m_session(std::move(sessionBus))
{
    // Qt finds connections by name, and a second client under the same name would share the first
    // one's connection; the counter keeps the names apart.
    static std::atomic<int> serial{0};
    m_connectionName = QStringLiteral("e2e-accessibility-%1").arg(serial++);
}

// The connection closes in D-Bus's own thread, after this object is gone, and it lets go of
// every receiver still connected to a signal then: the signals are disconnected here first.
AtspiClient::~AtspiClient()
{
    if (!m_connected)
        return;
    // Looks up the open connection by its name; this opens nothing new.
    QDBusConnection connection(m_connectionName);
    connection.disconnect(QString(), QString(), eventInterface, QStringLiteral("StateChanged"),
                          this, SLOT(stateChanged(QDBusMessage)));
    connection.disconnect(QString(), QString(), eventInterface, QStringLiteral("PropertyChange"),
                          this, SLOT(propertyChanged(QDBusMessage)));
    QDBusConnection::disconnectFromBus(m_connectionName);
}

// Connects on first use and returns the same connection afterwards. A failed attempt leaves
// m_connected false, so the next call tries again.
std::optional<QDBusConnection> AtspiClient::bus()
{
    if (m_connected)
        return QDBusConnection(m_connectionName);
    const QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = m_session.call(request, QDBus::Block, callTimeoutMs());
    const QString address = reply.arguments().value(0).toString();
    // An error reply can carry its message as first argument, which would pass for an address if
    // the type were not checked.
    if (reply.type() != QDBusMessage::ReplyMessage || address.isEmpty())
        return std::nullopt;
    QDBusConnection connection = QDBusConnection::connectToBus(address, m_connectionName);
    if (!connection.isConnected()) {
        // Frees the name, so that the next attempt opens a new connection instead of getting the
        // failed one back.
        QDBusConnection::disconnectFromBus(m_connectionName);
        return std::nullopt;
    }
    m_connected = true;
    listenForShownElements(connection);
    return connection;
}

// Applications send events only once a listener has registered for them with the registry.
void AtspiClient::listenForShownElements(QDBusConnection& connection)
{
    // Empty service and path match every sender and object. The slot is connected before the
    // registration, so events sent right after it find a receiver.
    connection.connect(QString(), QString(), eventInterface, QStringLiteral("StateChanged"), this,
                       SLOT(stateChanged(QDBusMessage)));
    QDBusMessage registration = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
    registration << QStringLiteral("object:state-changed");
    connection.call(registration, QDBus::Block, callTimeoutMs());
}

// Keeps elements in the order of their first announcement. Nothing is removed when an element is
// hidden again, so an entry may name one that is gone.
void AtspiClient::stateChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // The event gives the state's name, then 1 when it was set or 0 when it was cleared.
    if (arguments.value(0).toString() != QStringLiteral("showing") ||
        arguments.value(1).toInt() != 1)
        return;
    const std::pair<QString, QString> element{message.service(), message.path()};
    // Comes before the duplicate check, because an element shown again may have a new name
    // although its path is already listed.
    if (m_listensForNames)
        hearName(message.service(), message.path());
    if (m_shown.contains(element))
        return;
    if (m_shown.size() >= shownLimit)
        m_shown.removeFirst();
    m_shown.append(element);
}

bool AtspiClient::listenForNames()
{
    std::optional<QDBusConnection> connection = bus();
    if (!connection)
        return false;
    connection->connect(QString(), QString(), eventInterface, QStringLiteral("PropertyChange"),
                        this, SLOT(propertyChanged(QDBusMessage)));
    QDBusMessage registration = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
    // Qt takes the whole category: it knows the detailed form only in the registry's spelling.
    registration << QStringLiteral("object:property-change");
    // The flag makes stateChanged() record names too; propertyChanged() works without it.
    m_listensForNames = connection->call(registration, QDBus::Block, callTimeoutMs()).type() ==
                        QDBusMessage::ReplyMessage;
    return m_listensForNames;
}

// The event carries no name: it is read at once, as a screen reader reads it to speak it.
void AtspiClient::propertyChanged(const QDBusMessage& message)
{
    if (message.arguments().value(0).toString() == QStringLiteral("accessible-name"))
        hearName(message.service(), message.path());
}

// Stores the name the element has when it answers, which may be later than the one that caused the
// event. A failed read gives an empty name and is dropped. Equal names within one service are kept
// once.
void AtspiClient::hearName(const QString& service, const QString& path)
{
    const QString name = AtspiNode(*this, service, path).name();
    if (name.isEmpty() || m_names.contains(std::pair(service, name)))
        return;
    if (m_names.size() >= shownLimit)
        m_names.removeFirst();
    m_names.append({service, name});
}

// Compares the whole name, case included, and makes no call: a signal still waiting for the event
// loop is not counted yet.
bool AtspiClient::heardName(const QString& service, const QString& name) const
{
    return m_names.contains(std::pair(service, name));
}

// Signals carry their sender's unique bus name, such as ":1.42", so `service` must have that form
// to match.
QList<AtspiNode> AtspiClient::announcedShown(const QString& service)
{
    QList<AtspiNode> nodes;
    for (const auto& [owner, path] : m_shown) {
        if (owner == service)
            nodes.append(AtspiNode(*this, owner, path));
    }
    return nodes;
}

// No connection, an error reply and a timeout all give no value, so callers cannot tell them
// apart.
std::optional<QDBusMessage> AtspiClient::call(const QString& service, const QString& path,
                                              const QString& interface, const QString& method,
                                              const QVariantList& arguments)
{
    const std::optional<QDBusConnection> connection = bus();
    if (!connection)
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = connection->call(message, QDBus::Block, callTimeoutMs());
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

// The registry's children are the registered applications, but they do not tell their process. The
// bus daemon is asked for the process behind each one's connection until one matches.
std::optional<AtspiNode> AtspiClient::application(qint64 pid)
{
    const AtspiNode registry(*this, QStringLiteral("org.a11y.atspi.Registry"), applicationPath);
    for (const AtspiNode& application : registry.children()) {
        const auto owner =
            call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("GetConnectionUnixProcessID"), {application.service()});
        if (owner && owner->arguments().value(0).toLongLong() == pid)
            return application;
    }
    return std::nullopt;
}

std::optional<AtspiNode> AtspiClient::waitForApplication(qint64 pid,
                                                         std::chrono::milliseconds deadline)
{
    return waitFor<AtspiNode>([&] { return application(pid); }, deadline);
}

AtspiNode::AtspiNode(AtspiClient& client, QString service, QString path)
    : m_client(&client), m_service(std::move(service)), m_path(std::move(path))
{
}

// The client is left out: handles from two clients to the same service and path are equal.
bool AtspiNode::operator==(const AtspiNode& other) const
{
    return m_service == other.m_service && m_path == other.m_path;
}

std::optional<QDBusMessage> AtspiNode::call(const QString& interface, const QString& method,
                                            const QVariantList& arguments) const
{
    return m_client->call(m_service, m_path, interface, method, arguments);
}

std::optional<QVariant> AtspiNode::property(const QString& interface, const QString& name) const
{
    const auto reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("Get"), {interface, name});
    if (!reply)
        return std::nullopt;
    // Get wraps its result in a D-Bus variant, so the value has to be taken out of a QDBusVariant
    // first.
    return reply->arguments().value(0).value<QDBusVariant>().variant();
}

QString AtspiNode::name() const
{
    return property(accessibleInterface, QStringLiteral("Name")).value_or(QVariant()).toString();
}

QString AtspiNode::description() const
{
    return property(accessibleInterface, QStringLiteral("Description"))
        .value_or(QVariant())
        .toString();
}

QString AtspiNode::role() const
{
    const auto reply = call(accessibleInterface, QStringLiteral("GetRoleName"));
    return reply ? reply->arguments().value(0).toString() : QString();
}

QString AtspiNode::describe() const
{
    return QStringLiteral("%1 '%2'").arg(role(), name());
}

// Fetches references only; each child's name or role costs a further call. A failed call looks the
// same as an element without children.
QList<AtspiNode> AtspiNode::children() const
{
    const auto reply = call(accessibleInterface, QStringLiteral("GetChildren"));
    return reply ? nodesFrom(*m_client, firstArgument(*reply)) : QList<AtspiNode>();
}

bool AtspiNode::has(AtspiState state) const
{
    const auto reply = call(accessibleInterface, QStringLiteral("GetState"));
    if (!reply)
        return false;
    const QList<uint> words = qdbus_cast<QList<uint>>(firstArgument(*reply));
    const int bit = int(state);
    // States come as a bit set in 32-bit words: showing (25) is bit 25 of word 0, checkable (41)
    // is bit 9 of word 1. A missing word counts as 0, so its states read as unset.
    return (words.value(bit / 32) >> (bit % 32)) & 1U;
}

QStringList AtspiNode::interfaces() const
{
    const auto reply = call(accessibleInterface, QStringLiteral("GetInterfaces"));
    return reply ? reply->arguments().value(0).toStringList() : QStringList();
}

QString AtspiNode::text() const
{
    if (!interfaces().contains(QStringLiteral("org.a11y.atspi.Text")))
        return name();
    // The end offset -1 stands for the end of the text. If this call fails the result is empty,
    // not the name.
    const auto reply = call(QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"),
                            {qint32(0), qint32(-1)});
    return reply ? reply->arguments().value(0).toString() : QString();
}

std::optional<int> AtspiNode::characterCount() const
{
    const auto count =
        property(QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("CharacterCount"));
    // Keeps a count of 0, an empty field, apart from no answer.
    if (!count || !count->isValid())
        return std::nullopt;
    return count->toInt();
}

std::optional<AtspiValue> AtspiNode::value() const
{
    const QString valueInterface = QStringLiteral("org.a11y.atspi.Value");
    if (!interfaces().contains(valueInterface))
        return std::nullopt;
    // Each number is a call of its own, so a control that moves meanwhile can give a mixed set. A
    // failed read counts as 0.
    const auto number = [&](const char* name) {
        return property(valueInterface, QString::fromLatin1(name)).value_or(QVariant()).toDouble();
    };
    return AtspiValue{number("CurrentValue"), number("MinimumValue"), number("MaximumValue"),
                      number("MinimumIncrement")};
}

// Set takes its value as a variant, hence the QDBusVariant around the double. True means the call
// was answered without an error; read value() to see what the control holds.
bool AtspiNode::setValue(double value) const
{
    return call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue"),
                 QVariant::fromValue(QDBusVariant(value))})
        .has_value();
}

std::optional<QRect> AtspiNode::screenExtents() const
{
    // Coordinate type 0 asks for positions relative to the screen rather than the window.
    const auto reply =
        call(QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {uint(0)});
    if (!reply)
        return std::nullopt;
    const QDBusArgument argument = firstArgument(*reply);
    qint32 x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

// Keeps the element's own order, because doAction() uses a name's position here as the action's
// index.
QStringList AtspiNode::actions() const
{
    QStringList names;
    const auto reply = call(QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
    if (!reply)
        return names;
    const QDBusArgument argument = firstArgument(*reply);
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name, description, keyBinding;
        argument.beginStructure();
        argument >> name >> description >> keyBinding;
        argument.endStructure();
        names.append(name);
    }
    argument.endArray();
    return names;
}

QString AtspiNode::keyBinding() const
{
    const auto reply =
        call(QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetKeyBinding"), {qint32(0)});
    return reply ? reply->arguments().value(0).toString() : QString();
}

// DoAction takes an index, so the list is read afresh and searched for the exact name; of equal
// names the first is used.
bool AtspiNode::doAction(const QString& action) const
{
    const qsizetype index = actions().indexOf(action);
    if (index < 0)
        return false;
    const auto reply =
        call(QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {qint32(index)});
    return reply && reply->arguments().value(0).toBool();
}

bool AtspiNode::press() const
{
    const QStringList names = actions();
    // The preferred word decides, not the element's order: with the actions "toggle" and "Click",
    // "press" finds nothing and "click" picks "Click". The element's own spelling is passed on,
    // since doAction() compares case.
    for (const char* preferred : {"press", "click", "activate", "toggle"}) {
        for (const QString& name : names) {
            if (name.compare(QLatin1String(preferred), Qt::CaseInsensitive) == 0)
                return doAction(name);
        }
    }
    // With none of these names, the first action is performed; an element without actions gives
    // false.
    return !names.isEmpty() && doAction(names.first());
}

bool AtspiNode::grabFocus() const
{
    const auto reply =
        call(QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GrabFocus"));
    return reply && reply->arguments().value(0).toBool();
}

bool AtspiNode::setText(const QString& text) const
{
    const auto reply = call(QStringLiteral("org.a11y.atspi.EditableText"),
                            QStringLiteral("SetTextContents"), {text});
    return reply && reply->arguments().value(0).toBool();
}

// Goes breadth first from the children; this element itself is not a starting point. Both filters
// empty match every element visited.
QList<AtspiNode> AtspiNode::search(const QString& role, const QString& name, bool firstOnly) const
{
    QList<AtspiNode> found;
    QList<AtspiNode> queue = children();
    // Announced elements queue after the children, so a match among the direct children comes
    // first.
    if (m_path == applicationPath)
        queue.append(m_client->announcedShown(m_service));
    // An announced element can also be reached through the tree, and would otherwise be returned
    // twice.
    QSet<QString> seen;
    for (int visited = 0; !queue.isEmpty() && visited < searchLimit; ++visited) {
        const AtspiNode node = queue.takeFirst();
        if (seen.contains(node.m_service + node.m_path))
            continue;
        seen.insert(node.m_service + node.m_path);
        // The role is tested first, which spares the call for the name when it differs.
        if ((role.isEmpty() || node.role() == role) && (name.isEmpty() || node.name() == name)) {
            found.append(node);
            if (firstOnly)
                break;
        }
        // Matches are searched below as well, so findAll() also returns matches nested in one
        // another.
        queue.append(node.children());
    }
    return found;
}

std::optional<AtspiNode> AtspiNode::find(const QString& role, const QString& name) const
{
    const QList<AtspiNode> found = search(role, name, true);
    return found.isEmpty() ? std::nullopt : std::optional<AtspiNode>(found.first());
}

QList<AtspiNode> AtspiNode::findAll(const QString& role, const QString& name) const
{
    return search(role, name, false);
}

std::optional<AtspiNode> AtspiNode::waitFor(const QString& role, const QString& name,
                                            std::chrono::milliseconds deadline) const
{
    // The namespace must be spelled out, because inside the class the member waitFor() hides the
    // free function.
    return e2e::waitFor<AtspiNode>([&] { return find(role, name); }, deadline);
}

std::optional<AtspiNode> AtspiNode::waitForWindow(const QString& title,
                                                  std::chrono::milliseconds deadline) const
{
    return e2e::waitFor<AtspiNode>(
        [&]() -> std::optional<AtspiNode> {
            // Looks at direct children only, and the title must match in full.
            for (const AtspiNode& window : children()) {
                if (window.name() == title)
                    return window;
            }
            return std::nullopt;
        },
        deadline);
}

void PrintTo(const AtspiNode& node, std::ostream* out)
{
    *out << node.describe().toStdString();
}

} // namespace pinwell::e2e
