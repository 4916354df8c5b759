/*
 * Reads other applications' accessibility trees over D-Bus, in coroutines built on one helper,
 * call(), which turns a failed request into an empty optional. It takes its connection from
 * accessibilityBus(), which connects on first use and again after a loss, and then asks the
 * registry for the followed events. Answers are unpacked into elements, states and text, and the
 * searches for the front window, the focused element and the shown page are made of such reads.
 * The follow methods return watches on the same connection; text and selection watches also carry
 * an event registration that others can share.
 */
#include "AtspiAccessibility.h"

#include "Platform/AccessibleReads.h"
#include "Platform/linux/AtspiSignalWatch.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMap>
#include <qcoro/qcorodbuspendingcall.h>

namespace pinwell::platform {

namespace {

const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString documentInterface = QStringLiteral("org.a11y.atspi.Document");
const QString collectionInterface = QStringLiteral("org.a11y.atspi.Collection");
const QString tableInterface = QStringLiteral("org.a11y.atspi.Table");
const QString selectionInterface = QStringLiteral("org.a11y.atspi.Selection");
const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");

// The events the program follows. Registering them also has Chromium keep its windows' active
// state, which it leaves unset while nobody listens.
constexpr std::array<const char*, 6> followedEvents{"window:activate",
                                                    "document:load-complete",
                                                    "document:attributes-changed",
                                                    "object:property-change:accessible-name",
                                                    "object:state-changed:focused",
                                                    "object:state-changed:showing"};

// AT-SPI role numbers (AtspiRole) the readers tell apart.
enum : uint {
    roleComboBox = 11,
    roleDialog = 16,
    roleFrame = 23,
    roleLayeredPane = 30,
    roleList = 31,
    roleMenu = 33,
    roleMenuBar = 34,
    rolePasswordText = 40,
    rolePopupMenu = 41,
    roleRadioButton = 44,
    roleTable = 55,
    roleText = 61,
    roleToggleButton = 62,
    roleTree = 65,
    roleTreeTable = 66,
    roleWindow = 69,
    roleApplication = 75,
    roleEntry = 79,
    roleDocumentWeb = 95,
    roleListBox = 98,
};

// AT-SPI state bits (AtspiStateType).
enum : int {
    stateActive = 1,
    stateChecked = 4,
    stateDefunct = 6,
    stateFocused = 12,
    stateMultiLine = 17,
    stateShowing = 25,
};

constexpr int windowSearchLimit = 64; // children of an application looked at for windows
constexpr int focusSearchLimit = 400; // elements visited when the toolkit cannot search itself
constexpr int pageSearchLimit = 600;  // the same, for the page a window shows
constexpr int columnLimit = 16;       // columns of a table looked at for headers and labels
constexpr uint canonicalOrder = 1;    // AtspiCollectionSortOrder
constexpr qint32 matchAll = 1;        // AtspiCollectionMatchType

// Bit numbers run across the two 32-bit words that states() joins, so `bit` has to lie between 0
// and 63; a larger shift is undefined.
bool hasState(quint64 states, int bit)
{
    return (states >> bit) & 1U;
}

// Reads one (service, path) structure, the form in which AT-SPI passes a reference to an object.
// The null path is its way of saying that there is no object, and becomes an empty optional.
std::optional<AccessibleElement> referenceFrom(const QDBusArgument& argument)
{
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    // The structure is closed before the pair is judged, so that a null reference inside an array
    // is still consumed and the loop in referencesFrom() moves on to the next one.
    argument.endStructure();
    if (service.isEmpty() || path.path().isEmpty() || path.path() == nullPath)
        return std::nullopt;
    return AccessibleElement{service, path.path()};
}

// Null references are dropped, so the list can be shorter than the array that was sent, and a
// position in it need not be the child's index in its parent.
QList<AccessibleElement> referencesFrom(const QDBusArgument& argument)
{
    QList<AccessibleElement> elements;
    argument.beginArray();
    while (!argument.atEnd()) {
        if (auto element = referenceFrom(argument))
            elements.append(*element);
    }
    argument.endArray();
    return elements;
}

// Qt leaves structures, maps and arrays of numbers in their undecoded form; the callers unpack
// them from here into the type they expect.
QDBusArgument argumentOf(const QDBusMessage& reply)
{
    return reply.arguments().value(0).value<QDBusArgument>();
}

// A collection rule that matches every element with all of `states`.
QDBusArgument collectionRule(QList<int> states)
{
    // The states fill two 32-bit words, lower numbers first: state 12 sets bit 12 of the first
    // word, which makes it 4096, and a state 33 would set bit 1 of the second. A state of 64 or
    // more would index past the list.
    QList<qint32> stateWords{0, 0};
    for (int state : states)
        stateWords[state / 32] |= qint32(1U << (state % 32));
    const QList<qint32> roleWords{0, 0, 0, 0};
    QDBusArgument rule;
    rule.beginStructure();
    // The order of the fields is fixed by AT-SPI: states, attributes, roles and interfaces, each
    // followed by the way to match it, and last whether the result is inverted. Only the states
    // carry a condition here.
    rule << stateWords << matchAll << QMap<QString, QString>() << matchAll << roleWords << matchAll
         << QStringList() << matchAll << false;
    rule.endStructure();
    return rule;
}

// Builds the message without touching the connection; nothing is sent until it is given to call().
QDBusMessage methodCall(const AccessibleElement& element, const QString& interface,
                        const char* method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(element.service, element.path, interface,
                                                          QString::fromLatin1(method));
    message.setArguments(arguments);
    return message;
}

// Properties are read through the standard D-Bus interface for them. The answer carries the value
// inside a variant, which propertyValue() unwraps, so these messages go there and not straight to
// call().
QDBusMessage propertyCall(const AccessibleElement& element, const QString& interface,
                          const char* name)
{
    return methodCall(element, propertiesInterface, "Get", {interface, QString::fromLatin1(name)});
}

// Takes empty text as absent, so that a caller can go on to another source: selection() then tries
// the item's text in place of its name.
std::optional<QString> presentAttribute(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Registering and deregistering have to name the event with the same string for the second to undo
// the first.
QDBusMessage registryCall(const char* method, const QString& event)
{
    QDBusMessage message = QDBusMessage::createMethodCall(registryService, registryPath,
                                                          QStringLiteral("org.a11y.atspi.Registry"),
                                                          QString::fromLatin1(method));
    message << event;
    return message;
}

// While it lives, the registry has the applications send one more kind of event. Kept only as
// long as something follows such events: applications send them for every change of their
// kind, to the whole bus.
class EventRegistration {
public:
    // The request is sent without waiting for the answer, so changes made right after construction
    // may still go unreported. The connection is kept for the destructor, which sends the matching
    // request on the same one.
    EventRegistration(QDBusConnection bus, QString event)
        : m_bus(std::move(bus)), m_event(std::move(event))
    {
        m_bus.asyncCall(registryCall("RegisterEvent", m_event),
                        int(AtspiAccessibility::callTimeout.count()));
    }
    ~EventRegistration()
    {
        m_bus.asyncCall(registryCall("DeregisterEvent", m_event),
                        int(AtspiAccessibility::callTimeout.count()));
    }
    // A copy would deregister the event a second time on its destruction, while another holder may
    // still count on it.
    EventRegistration(const EventRegistration&) = delete;
    EventRegistration& operator=(const EventRegistration&) = delete;

private:
    QDBusConnection m_bus;
    QString m_event;
};

} // namespace

// The connection name contains the object's own address in hexadecimal, so two of these objects
// alive at once get separate connections; Qt hands out the existing connection when a name is used
// again. Nothing is connected yet: that waits for the first read or watch.
AtspiAccessibility::AtspiAccessibility(AccessibilitySwitch& trust, QDBusConnection sessionBus,
                                       QObject* parent)
    : QObject(parent), m_trust(trust), m_session(std::move(sessionBus)),
      m_connectionName(QStringLiteral("pinwell-accessibility-%1").arg(quintptr(this), 0, 16))
{
}

AtspiAccessibility::~AtspiAccessibility()
{
    // A failed attempt has already released the name in accessibilityBus(), so only a connection
    // that was really made is left to drop.
    if (m_connected)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

// Polls ask often (every poll with a browser in front); the switch answers from the value it
// follows, never with a call.
bool AtspiAccessibility::isTrusted()
{
    return m_trust.isOn();
}

void AtspiAccessibility::requestTrust()
{
    m_trust.turnOn();
}

// The connection to the accessibility bus, made on first use and again after it was lost.
// Asking for the address is the one call that waits (at most the time-out), once per connection.
std::optional<QDBusConnection> AtspiAccessibility::accessibilityBus()
{
    if (m_connected) {
        QDBusConnection existing(m_connectionName);
        if (existing.isConnected())
            return existing;
        // The name has to be released first, as connectToBus() would otherwise hand back the dead
        // connection. The process ids are forgotten too: they are keyed by bus names, which a new
        // bus gives out afresh, so an old entry could point to the wrong process.
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_connected = false;
        m_processes.clear();
        m_textChanges.reset();
    }
    const QDBusMessage request = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                                QStringLiteral("GetAddress"));
    // This goes over the session bus, since the address of the accessibility bus is what is being
    // asked for. A failed attempt leaves m_connected false, so the next caller asks again.
    const QDBusMessage reply = m_session.call(request, QDBus::Block, int(callTimeout.count()));
    const QString address = reply.arguments().value(0).toString();
    // An error reply can carry its message as first argument, so the type is checked as well
    // before the text is taken for an address.
    if (reply.type() != QDBusMessage::ReplyMessage || address.isEmpty())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!bus.isConnected()) {
        // Releases the name, so that the next attempt opens a new connection and is not given the
        // failed one.
        QDBusConnection::disconnectFromBus(m_connectionName);
        return std::nullopt;
    }
    m_connected = true;
    // The registry does not know a new connection yet, so the events are registered again each
    // time one is made.
    registerEvents(bus);
    return bus;
}

// Tells the registry which events to pass on. The answers are not awaited.
void AtspiAccessibility::registerEvents(QDBusConnection& bus)
{
    for (const char* event : followedEvents)
        bus.asyncCall(registryCall("RegisterEvent", QString::fromLatin1(event)),
                      int(callTimeout.count()));
}

// Here a missing bus, an error reply and a time-out all become the same empty optional, so the
// callers cannot tell them apart. Getting the connection may block when there is none yet; the
// request itself does not.
QCoro::Task<std::optional<QDBusMessage>> AtspiAccessibility::call(QDBusMessage message)
{
    const std::optional<QDBusConnection> bus = accessibilityBus();
    if (!bus)
        co_return std::nullopt;
    QDBusPendingCall pending = bus->asyncCall(message, int(callTimeout.count()));
    co_await pending;
    // The await ends only once the call has finished, and Qt turns a time-out into an error reply,
    // so reading the reply here does not block.
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return std::nullopt;
    co_return reply;
}

QCoro::Task<std::optional<QVariant>> AtspiAccessibility::propertyValue(QDBusMessage message)
{
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    // A reply of another shape gives an invalid value inside a filled optional, which toString()
    // and toInt() later turn into empty text and zero. An empty optional therefore means only that
    // the call failed.
    co_return reply->arguments().value(0).value<QDBusVariant>().variant();
}

QCoro::Task<std::optional<quint64>> AtspiAccessibility::states(AccessibleElement element)
{
    const QDBusMessage message = methodCall(element, accessibleInterface, "GetState");
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    const QList<uint> words = qdbus_cast<QList<uint>>(argumentOf(*reply));
    if (words.isEmpty())
        co_return std::nullopt;
    // The second word goes above the first, so bit 0 of the second word becomes bit 32 of the
    // result. A toolkit that sends a single word leaves the upper half zero.
    co_return quint64(words.value(0)) | (quint64(words.value(1)) << 32);
}

// An element without attributes gives an empty hash; a failed read gives nothing at all.
QCoro::Task<std::optional<QHash<QString, QString>>>
AtspiAccessibility::attributes(AccessibleElement element)
{
    const QDBusMessage message = methodCall(element, accessibleInterface, "GetAttributes");
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    const auto map = qdbus_cast<QMap<QString, QString>>(argumentOf(*reply));
    QHash<QString, QString> result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), it.value());
    co_return result;
}

// The bus daemon is asked and not the application, so the answer does not depend on the
// application being responsive.
QCoro::Task<std::optional<qint32>> AtspiAccessibility::processOf(QString service)
{
    // A unique bus name such as :1.42 stays with one connection and is not given out again by the
    // same bus, so the answer holds until the connection is lost. Failures are not kept and are
    // asked again.
    if (m_processes.contains(service))
        co_return m_processes.value(service);
    const QDBusMessage message =
        methodCall(AccessibleElement{QStringLiteral("org.freedesktop.DBus"),
                                     QStringLiteral("/org/freedesktop/DBus")},
                   QStringLiteral("org.freedesktop.DBus"), "GetConnectionUnixProcessID", {service});
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    const qint32 process = qint32(reply->arguments().value(0).toUInt());
    m_processes.insert(service, process);
    co_return process;
}

QCoro::Task<std::optional<AccessibleElement>>
AtspiAccessibility::applicationElement(qint32 processIdentifier)
{
    const AccessibleElement registry{registryService, rootPath};
    const auto roots = co_await children(registry);
    if (!roots)
        co_return std::nullopt;
    // The children of the registry's root are the applications. One whose process cannot be read
    // is passed over, and when two belong to the same process the first is taken.
    for (const AccessibleElement& application : *roots) {
        const auto process = co_await processOf(application.service);
        if (process && *process == processIdentifier)
            co_return application;
    }
    co_return std::nullopt;
}

// The window the toolkit marks active; without one, the window whose title the workspace
// reports for the process; then the first shown window with a title; then the first window.
// Every child of an application is one of its top-level windows, whatever role the toolkit
// gives it.
QCoro::Task<std::optional<AccessibleElement>>
AtspiAccessibility::focusedWindow(AccessibleElement application)
{
    const auto all = co_await children(application);
    if (!all || all->isEmpty())
        co_return std::nullopt;
    const QList<AccessibleElement> windows = all->mid(0, windowSearchLimit);
    // Stays unset when no hint function was given, the process cannot be read or the function has
    // no title. The first active window is then returned without reading its title.
    std::optional<QString> hint;
    if (windowTitleHint) {
        const auto process = co_await processOf(application.service);
        if (process)
            hint = windowTitleHint(*process);
    }
    // A browser may keep the window before marked active for a while after another of its
    // windows came to the front (Firefox's new windows): the active window is taken when it
    // bears the title of the window in front, or when no window does.
    const auto readStates = [this](const AccessibleElement& e) { return states(e); };
    // The states are read together and used by index: entry i belongs to window i. A window that
    // does not answer counts as having no state set, so it is neither active nor showing, but its
    // title can still match the hint.
    const auto answers = co_await readEach<std::optional<quint64>>(windows, readStates);
    QList<quint64> windowStates;
    for (const auto& answer : answers)
        windowStates.append(answer.value_or(0));
    std::optional<AccessibleElement> active;
    std::optional<QString> activeTitle;
    // The loop ends at the first active window. Say window 0 is active but does not bear the
    // hinted title: the loop below returns window 1 if that one does, and window 0 remains the
    // answer if none does.
    for (qsizetype i = 0; i < windows.size() && !active; ++i) {
        if (!hasState(windowStates.at(i), stateActive))
            continue;
        active = windows.at(i);
        if (!hint)
            co_return active;
        activeTitle = co_await text(*active, AccessibleText::title);
        if (namesWindow(activeTitle, hint))
            co_return active;
    }
    std::optional<AccessibleElement> firstTitled;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        std::optional<QString> title = activeTitle;
        // The active window's title was already read and did not match the hint, so it is not
        // asked for again.
        if (windows.at(i) != active) {
            title = co_await text(windows.at(i), AccessibleText::title);
            if (hint && namesWindow(title, hint))
                co_return windows.at(i);
        }
        // Only remembered and not returned, because a later window may still bear the hinted
        // title.
        if (!firstTitled && title && !title->isEmpty() &&
            hasState(windowStates.at(i), stateShowing))
            firstTitled = windows.at(i);
    }
    if (active)
        co_return active;
    if (firstTitled)
        co_return firstTitled;
    // There is at least one window, as an empty list was turned away at the start.
    co_return windows.first();
}

QCoro::Task<std::optional<AccessibleElement>>
AtspiAccessibility::focusedElement(AccessibleElement application)
{
    // Toolkits with the collection interface find the focused element in one call.
    const QDBusMessage message = methodCall(
        application, collectionInterface, "GetMatches",
        {QVariant::fromValue(collectionRule({stateFocused})), canonicalOrder, qint32(1), true});
    const auto reply = co_await call(message);
    // An empty list is a real answer, meaning that nothing has the focus, and it ends the search.
    // The slower walk below is kept for applications that do not answer the call.
    if (reply) {
        const QList<AccessibleElement> matches = referencesFrom(argumentOf(*reply));
        if (matches.isEmpty())
            co_return std::nullopt;
        co_return matches.first();
    }
    co_return co_await findFocused(application);
}

QCoro::Task<std::optional<AccessibleElement>>
AtspiAccessibility::findFocused(AccessibleElement application)
{
    // Taking from the front and adding at the back makes the walk breadth first. Each visited
    // element costs up to two calls, made one after the other, so the limit of 400 elements means
    // at most 800 calls.
    QList<AccessibleElement> queue{application};
    for (int visited = 0; !queue.isEmpty() && visited < focusSearchLimit; ++visited) {
        const AccessibleElement element = queue.takeFirst();
        const auto elementStates = co_await states(element);
        // The application's own focused state is passed over; it would end the walk at the root,
        // before anything inside was looked at.
        if (elementStates && hasState(*elementStates, stateFocused) && !(element == application))
            co_return element;
        // An element whose children cannot be read is treated as a leaf, and the walk goes on with
        // the rest of the queue.
        const auto kids = co_await children(element);
        if (kids)
            queue.append(*kids);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<AccessibleElement>> AtspiAccessibility::parent(AccessibleElement element)
{
    const QDBusMessage message = propertyCall(element, accessibleInterface, "Parent");
    const auto value = co_await propertyValue(message);
    // The property holds a (service, path) structure, which arrives undecoded. A value of another
    // type is turned away before it is unpacked as one.
    if (!value || !value->canConvert<QDBusArgument>())
        co_return std::nullopt;
    co_return referenceFrom(value->value<QDBusArgument>());
}

// An empty list means an element without children, an empty optional one that did not answer.
// selectedRow() depends on the difference: it takes the first as a plain cell and gives up on the
// second.
QCoro::Task<std::optional<QList<AccessibleElement>>>
AtspiAccessibility::children(AccessibleElement element)
{
    const QDBusMessage message = methodCall(element, accessibleInterface, "GetChildren");
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    co_return referencesFrom(argumentOf(*reply));
}

QCoro::Task<std::optional<AccessibleRole>> AtspiAccessibility::role(AccessibleElement element)
{
    const QDBusMessage message = methodCall(element, accessibleInterface, "GetRole");
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    // Several AT-SPI roles share one result, and a number not listed becomes `other`. An empty
    // optional is left for elements that did not answer.
    switch (reply->arguments().value(0).toUInt()) {
    case roleApplication:
        co_return AccessibleRole::application;
    case roleFrame:
    case roleWindow:
    case roleDialog:
        co_return AccessibleRole::window;
    case roleDocumentWeb:
        co_return AccessibleRole::webArea;
    case roleEntry:
    case rolePasswordText:
        co_return AccessibleRole::textField;
    case roleComboBox:
        co_return AccessibleRole::comboBox;
    case roleToggleButton:
    case roleRadioButton:
        co_return AccessibleRole::toggleButton;
    case roleMenuBar:
    case roleMenu:
    case rolePopupMenu:
        co_return AccessibleRole::menu;
    case roleList:
    case roleListBox:
    case roleTable:
    case roleTree:
    case roleTreeTable:
        co_return AccessibleRole::table;
    case roleLayeredPane:
        co_return AccessibleRole::iconView;
    case roleText: {
        // Some toolkits give every editable text this role and tell lines apart by state.
        const quint64 textStates = (co_await states(element)).value_or(0);
        // When the states cannot be read, the text counts as a single line.
        co_return hasState(textStates, stateMultiLine) ? AccessibleRole::textArea
                                                       : AccessibleRole::textField;
    }
    default:
        co_return AccessibleRole::other;
    }
}

QCoro::Task<std::optional<QString>> AtspiAccessibility::text(AccessibleElement element,
                                                             AccessibleText attribute)
{
    switch (attribute) {
    case AccessibleText::title:
    case AccessibleText::description: {
        const QDBusMessage message =
            propertyCall(element, accessibleInterface,
                         attribute == AccessibleText::title ? "Name" : "Description");
        const auto value = co_await propertyValue(message);
        if (!value)
            co_return std::nullopt;
        // An element without a name gives empty text inside a filled optional, so callers that
        // need a usable name have to check for both.
        co_return value->toString();
    }
    case AccessibleText::identifier:
        co_return co_await identifierOf(element);
    case AccessibleText::placeholder:
        co_return co_await placeholderOf(element);
    case AccessibleText::value:
        co_return co_await entryText(element);
    case AccessibleText::selectedText:
        co_return co_await selectedTextOf(element);
    case AccessibleText::documentAddress:
        co_return co_await documentAddressOf(element);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AtspiAccessibility::identifierOf(AccessibleElement element)
{
    const QDBusMessage message = propertyCall(element, accessibleInterface, "AccessibleId");
    const auto value = co_await propertyValue(message);
    // A failed read and an empty id are treated alike: both go on to the element's attributes.
    if (value && !value->toString().isEmpty())
        co_return value->toString();
    const auto attrs = co_await attributes(element);
    if (!attrs)
        co_return std::nullopt;
    co_return presentAttribute(attrs->value(QStringLiteral("id")));
}

QCoro::Task<std::optional<QString>> AtspiAccessibility::placeholderOf(AccessibleElement element)
{
    // GTK and Firefox say "placeholder-text", Chromium "placeholder".
    const auto attrs = co_await attributes(element);
    if (!attrs)
        co_return std::nullopt;
    for (const QString& key : {QStringLiteral("placeholder-text"), QStringLiteral("placeholder")}) {
        // The key's presence decides, not its value: a placeholder that is set but empty is
        // returned as it is and ends the search.
        if (attrs->contains(key))
            co_return attrs->value(key);
    }
    co_return std::nullopt;
}

// The end offset -1 stands for the end of the text, so the whole of it is transferred. An element
// without the text interface gives nothing, which differs from an empty entry.
QCoro::Task<std::optional<QString>> AtspiAccessibility::entryText(AccessibleElement element)
{
    const QDBusMessage message =
        methodCall(element, textInterface, "GetText", {qint32(0), qint32(-1)});
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    co_return reply->arguments().value(0).toString();
}

// Takes up to three calls: the number of selections, the range of the first one and the text in
// that range. Further selections are left out. Each call sees the element as it is at that moment,
// so a selection that changes in between gives the text of the range read before.
QCoro::Task<std::optional<QString>> AtspiAccessibility::selectedTextOf(AccessibleElement element)
{
    const QDBusMessage countMessage = methodCall(element, textInterface, "GetNSelections");
    const auto count = co_await call(countMessage);
    if (!count)
        co_return std::nullopt;
    // Nothing selected is an answer of its own, empty text, so that callers can tell it from a
    // failed read.
    if (count->arguments().value(0).toInt() <= 0)
        co_return QString();
    const QDBusMessage rangeMessage =
        methodCall(element, textInterface, "GetSelection", {qint32(0)});
    const auto range = co_await call(rangeMessage);
    if (!range || range->arguments().size() < 2)
        co_return std::nullopt;
    const qint32 start = range->arguments().at(0).toInt();
    const qint32 end = range->arguments().at(1).toInt();
    // The end offset is exclusive, as in the range just read: 3 and 7 give the four characters
    // from 3 to 6.
    const QDBusMessage textMessage = methodCall(element, textInterface, "GetText", {start, end});
    const auto selected = co_await call(textMessage);
    if (!selected)
        co_return std::nullopt;
    co_return selected->arguments().value(0).toString();
}

QCoro::Task<std::optional<QString>> AtspiAccessibility::documentAddressOf(AccessibleElement element)
{
    // Firefox names the address "DocURL", Chromium "URI".
    const QDBusMessage message = methodCall(element, documentInterface, "GetAttributes");
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    const auto map = qdbus_cast<QMap<QString, QString>>(argumentOf(*reply));
    for (const QString& key : {QStringLiteral("DocURL"), QStringLiteral("URI")}) {
        // An empty address counts as none. shownWebArea() relies on this to pass over page objects
        // that have no address.
        if (!map.value(key).isEmpty())
            co_return map.value(key);
    }
    co_return std::nullopt;
}

// For methods that answer with a reference. A failed call and a null reference both give nothing,
// so to the caller a column without a header looks the same as one that did not answer.
QCoro::Task<std::optional<AccessibleElement>> AtspiAccessibility::elementReply(QDBusMessage message)
{
    const auto reply = co_await call(message);
    if (!reply)
        co_return std::nullopt;
    co_return referenceFrom(argumentOf(*reply));
}

QCoro::Task<bool> AtspiAccessibility::showsColumnHeaders(AccessibleElement table)
{
    const QDBusMessage columnsMessage = propertyCall(table, tableInterface, "NColumns");
    const auto columns = co_await propertyValue(columnsMessage);
    if (!columns)
        co_return false;
    // A table of 40 columns is looked at up to column 15. A count of zero or less leaves the loop
    // unentered, and the table counts as having no headers.
    const int count = std::min(columns->toInt(), columnLimit);
    for (int column = 0; column < count; ++column) {
        const QDBusMessage headerMessage =
            methodCall(table, tableInterface, "GetColumnHeader", {qint32(column)});
        const auto header = co_await elementReply(headerMessage);
        if (!header)
            continue;
        const auto headerStates = co_await states(*header);
        // One header on display is enough. A header object can exist while it is hidden, so
        // finding one proves nothing without its state.
        if (headerStates && hasState(*headerStates, stateShowing))
            co_return true;
    }
    co_return false;
}

// Shown is the element's own state: Nemo's icon view has no parent to be found in.
QCoro::Task<bool> AtspiAccessibility::isItemView(AccessibleElement element)
{
    const auto elementStates = co_await states(element);
    // Defunct is checked beside showing because an object whose widget is gone may still have its
    // showing bit set. States that cannot be read count as not shown.
    if (!elementStates || !hasState(*elementStates, stateShowing) ||
        hasState(*elementStates, stateDefunct))
        co_return false;
    const auto elementRole = co_await role(element);
    if (elementRole == AccessibleRole::iconView)
        co_return true;
    if (elementRole != AccessibleRole::table)
        co_return false;
    // role() gives lists and trees the table role as well, so the visible headers decide: a plain
    // list without them is not an item view.
    co_return co_await showsColumnHeaders(element);
}

// A table counts its rows: its Selection interface counts every cell of them.
QCoro::Task<std::optional<AccessibleSelection>>
AtspiAccessibility::selection(AccessibleElement view)
{
    const QDBusMessage rowsMessage = propertyCall(view, tableInterface, "NSelectedRows");
    const auto rows = co_await propertyValue(rowsMessage);
    // A view that does not answer this is taken to have no table interface, and only then is its
    // Selection interface asked.
    if (rows)
        co_return co_await selectedRow(view, rows->toInt());
    const QDBusMessage itemsMessage = propertyCall(view, selectionInterface, "NSelectedChildren");
    const auto items = co_await propertyValue(itemsMessage);
    if (!items || items->toInt() < 0)
        co_return std::nullopt;
    AccessibleSelection selected{items->toInt(), std::nullopt};
    // A label is looked up for exactly one item. With none or several selected, the count is the
    // whole answer.
    if (selected.count != 1)
        co_return selected;
    const QDBusMessage itemMessage =
        methodCall(view, selectionInterface, "GetSelectedChild", {qint32(0)});
    const auto item = co_await elementReply(itemMessage);
    // The count said one item, but it can no longer be had, as when the selection changes between
    // the two calls. The answer is then unknown, not one item without a label.
    if (!item)
        co_return std::nullopt;
    const auto name = co_await text(*item, AccessibleText::title);
    selected.label = presentAttribute(name.value_or(QString()));
    // The name comes first; an item without one may still show its label through the text
    // interface. When both are empty the label stays unset, and the count of 1 is still reported.
    if (!selected.label) {
        const auto shown = co_await entryText(*item);
        selected.label = presentAttribute(shown.value_or(QString()));
    }
    co_return selected;
}

QCoro::Task<std::optional<AccessibleSelection>>
AtspiAccessibility::selectedRow(AccessibleElement table, int count)
{
    if (count < 0)
        co_return std::nullopt;
    if (count != 1)
        co_return AccessibleSelection{count, std::nullopt};
    const QDBusMessage rowsMessage = methodCall(table, tableInterface, "GetSelectedRows");
    const auto reply = co_await call(rowsMessage);
    if (!reply)
        co_return std::nullopt;
    const auto rows = qdbus_cast<QList<qint32>>(reply->arguments().value(0));
    // Count and rows come from separate calls, and the selection can change between them: if the
    // count was 1 but three rows come back, the answer is three without a label. Past this check,
    // rows.first() is sure to exist.
    if (rows.size() != 1)
        co_return AccessibleSelection{int(rows.size()), std::nullopt};
    const QDBusMessage columnsMessage = propertyCall(table, tableInterface, "NColumns");
    const auto columns = co_await propertyValue(columnsMessage);
    if (!columns)
        co_return std::nullopt;
    AccessibleSelection selected{1, std::nullopt};
    std::optional<QString> firstNamed;
    const int columnCount = std::min(columns->toInt(), columnLimit);
    // A named part inside a cell is the label at once; the first named cell without parts is only
    // a fallback. With a plain cell "12 KB" in column 0 and an icon beside "Notes" in column 1,
    // the label is "Notes". If all cells are plain, it is "12 KB".
    for (int column = 0; column < columnCount; ++column) {
        const QDBusMessage cellMessage =
            methodCall(table, tableInterface, "GetAccessibleAt", {rows.first(), qint32(column)});
        const auto cell = co_await elementReply(cellMessage);
        // One unreadable cell ends the search without an answer. Going on could present the text
        // of another column as the label of the row.
        if (!cell)
            co_return std::nullopt;
        const auto parts = co_await children(*cell);
        if (!parts)
            co_return std::nullopt;
        // The cell that shows an icon beside a label holds the two as its parts.
        for (const AccessibleElement& part : *parts) {
            const auto name = co_await text(part, AccessibleText::title);
            if (name && !name->isEmpty()) {
                selected.label = name;
                co_return selected;
            }
        }
        if (parts->isEmpty() && !firstNamed) {
            const auto name = co_await text(*cell, AccessibleText::title);
            firstNamed = presentAttribute(name.value_or(QString()));
        }
    }
    // Reached when no cell had a named part. The label may still be unset here, and the row counts
    // all the same.
    selected.label = firstNamed;
    co_return selected;
}

QCoro::Task<bool> AtspiAccessibility::exposeTree(AccessibleElement)
{
    // AT-SPI has no per-application switch: applications build their trees when the session's
    // accessibility is on, which is what trust means here.
    co_return false;
}

// Breadth first through what is shown, entering no page: the first web area met that has an
// address is the window's page (Chromium leaves an empty page object without one in a tab once
// another page is loaded there, and it still reports itself showing). Chromium's collection
// interface does not match roles reliably, so the walk is done here; it is done again only when
// the page changes.
QCoro::Task<std::optional<AccessibleElement>>
AtspiAccessibility::shownWebArea(AccessibleElement window)
{
    using Elements = QList<AccessibleElement>;
    // These lambdas are not coroutines themselves: each returns the task of a member function that
    // took its element by value, so the running reads do not refer to the lambda or its argument.
    const auto readStates = [this](const AccessibleElement& e) { return states(e); };
    const auto readRole = [this](const AccessibleElement& e) { return role(e); };
    const auto readAddress = [this](const AccessibleElement& e) { return documentAddressOf(e); };
    const auto readChildren = [this](const AccessibleElement& e) { return children(e); };
    // One level of the tree at a time, each kind of read of a level at once.
    Elements level{window};
    for (qsizetype visited = 0; !level.isEmpty() && visited < pageSearchLimit;) {
        // Cuts the level to what the limit still allows: after levels of 1, 20 and 300 elements,
        // 321 are visited, and a next level of 500 is cut to its first 279. The count then reaches
        // 600 and this level is the last.
        level = level.mid(0, pageSearchLimit - visited);
        visited += level.size();
        const auto levelStates = co_await readEach<std::optional<quint64>>(level, readStates);
        Elements shown;
        for (qsizetype i = 0; i < level.size(); ++i) {
            // An element that is not showing is dropped together with everything below it, so
            // hidden branches cost no further calls. One whose states cannot be read is dropped in
            // the same way.
            if (hasState(levelStates.at(i).value_or(0), stateShowing))
                shown.append(level.at(i));
        }
        const auto roles = co_await readEach<std::optional<AccessibleRole>>(shown, readRole);
        Elements pages;
        Elements parents;
        // An element whose role could not be read goes with the parents, so its children are still
        // searched. Both lists keep the order of the level.
        for (qsizetype i = 0; i < shown.size(); ++i)
            (roles.at(i) == AccessibleRole::webArea ? pages : parents).append(shown.at(i));
        const auto addresses = co_await readEach<std::optional<QString>>(pages, readAddress);
        // The first page with an address wins, in the order of the tree. Pages without one are not
        // among the parents, so the walk never goes into them.
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (addresses.at(i))
                co_return pages.at(i);
        }
        const auto kids = co_await readEach<std::optional<Elements>>(parents, readChildren);
        // The next level is made only from the children just read; a parent that did not answer
        // adds nothing to it. When no children are left, the loop ends.
        level.clear();
        for (const auto& some : kids) {
            if (some)
                level.append(*some);
        }
    }
    co_return std::nullopt;
}

// A page that was replaced in its tab may still answer as showing, with its old address, but it
// has left the tree: it has no place among its parent's children.
QCoro::Task<bool> AtspiAccessibility::isShown(AccessibleElement element)
{
    const auto elementStates = co_await states(element);
    if (!elementStates || !hasState(*elementStates, stateShowing) ||
        hasState(*elementStates, stateDefunct))
        co_return false;
    const auto index = co_await call(methodCall(element, accessibleInterface, "GetIndexInParent"));
    // A negative index says that the parent no longer holds the element. If the question itself
    // fails, the element passes as shown on the strength of its states alone.
    co_return !index || index->arguments().value(0).toInt() >= 0;
}

QCoro::Task<bool> AtspiAccessibility::isChecked(AccessibleElement element)
{
    const auto elementStates = co_await states(element);
    // States that cannot be read give false, so the caller cannot tell an unchecked element from
    // one that did not answer. isFocused() works the same way.
    co_return elementStates&& hasState(*elementStates, stateChecked);
}

QCoro::Task<bool> AtspiAccessibility::isFocused(AccessibleElement element)
{
    const auto elementStates = co_await states(element);
    co_return elementStates&& hasState(*elementStates, stateFocused);
}

// Returns a null pointer when the bus cannot be reached, as the other follow methods do. It is no
// coroutine: when there is no connection yet, the caller waits here while the bus address is asked
// for.
std::unique_ptr<AccessibleWatch> AtspiAccessibility::followPage(AccessibleElement webArea,
                                                                std::function<void()> onChange)
{
    std::optional<QDBusConnection> bus = accessibilityBus();
    if (!bus)
        return nullptr;
    return std::make_unique<AtspiSignalWatch>(
        *bus, webArea.service, AtspiSignalWatch::pageSignals(webArea.path), std::move(onChange));
}

std::unique_ptr<AccessibleWatch> AtspiAccessibility::followText(AccessibleElement entry,
                                                                std::function<void()> onChange)
{
    std::optional<QDBusConnection> bus = accessibilityBus();
    if (!bus)
        return nullptr;
    // The registration is handed to the watch along with the signals to follow. Entries followed
    // at the same time share one registration through m_textChanges.
    return std::make_unique<AtspiSignalWatch>(
        *bus, entry.service, AtspiSignalWatch::textSignals(entry.path), std::move(onChange),
        registered(*bus, m_textChanges, QStringLiteral("object:text-changed")));
}

// One registration of an event while anybody follows it.
std::shared_ptr<void> AtspiAccessibility::registered(QDBusConnection bus, std::weak_ptr<void>& kept,
                                                     const QString& event)
{
    // Only a weak pointer is kept here, so the holders decide how long the registration lives.
    // With two followers at once, the first call registers the event and the second gets the same
    // object; the event is deregistered once, when the last holder lets go, and a later follower
    // registers it anew.
    std::shared_ptr<void> registration = kept.lock();
    if (!registration) {
        // The pointer to void still runs the destructor of EventRegistration, as a shared pointer
        // remembers how its object was made; that destructor is what deregisters the event.
        registration = std::make_shared<EventRegistration>(std::move(bus), event);
        kept = registration;
    }
    return registration;
}

namespace {

// Two watches held as one.
class WatchPair final : public AccessibleWatch {
public:
    WatchPair(std::unique_ptr<AccessibleWatch> first, std::unique_ptr<AccessibleWatch> second)
        : m_first(std::move(first)), m_second(std::move(second))
    {
    }

private:
    // Neither watch is used after construction. Holding them keeps both alive, and destroying the
    // pair ends both, so the caller has a single object to let go of.
    std::unique_ptr<AccessibleWatch> m_first;
    std::unique_ptr<AccessibleWatch> m_second;
};

} // namespace

// Views report their selection changes only once somebody asked for them.
std::unique_ptr<AccessibleWatch>
AtspiAccessibility::followSelection(AccessibleElement view,
                                    std::function<void(bool selectionChanged)> onChange)
{
    std::optional<QDBusConnection> bus = accessibilityBus();
    if (!bus)
        return nullptr;
    auto registration =
        registered(*bus, m_selectionChanges, QStringLiteral("object:selection-changed"));
    // The flag tells the caller which kind of signal came: true from this watch for the selection,
    // false from the next one for the view itself. Each lambda holds its own copy of the callback,
    // so neither depends on the other watch being alive.
    auto selection = std::make_unique<AtspiSignalWatch>(
        *bus, view.service, AtspiSignalWatch::selectionSignals(view.path),
        [onChange] { onChange(true); }, std::move(registration));
    auto shown = std::make_unique<AtspiSignalWatch>(*bus, view.service,
                                                    AtspiSignalWatch::viewSignals(view.path),
                                                    [onChange] { onChange(false); });
    return std::make_unique<WatchPair>(std::move(selection), std::move(shown));
}

} // namespace pinwell::platform
