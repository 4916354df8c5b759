#include "AtspiSignalWatch.h"

namespace pinwell::platform {

namespace {

const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString documentEvents = QStringLiteral("org.a11y.atspi.Event.Document");

} // namespace

QList<AtspiSignalWatch::Signal> AtspiSignalWatch::pageSignals(const QString& webAreaPath)
{
    return {
        {webAreaPath, objectEvents, QStringLiteral("PropertyChange"), {}},
        {webAreaPath, objectEvents, QStringLiteral("StateChanged"), {}},
        {webAreaPath, documentEvents, QStringLiteral("AttributesChanged"), {}},
        {QString(), documentEvents, QStringLiteral("LoadComplete"), {}},
        {QString(), objectEvents, QStringLiteral("StateChanged"), {QStringLiteral("focused")}},
    };
}

QList<AtspiSignalWatch::Signal> AtspiSignalWatch::textSignals(const QString& entryPath)
{
    return {{entryPath, objectEvents, QStringLiteral("TextChanged"), {}}};
}

QList<AtspiSignalWatch::Signal> AtspiSignalWatch::selectionSignals(const QString& viewPath)
{
    return {{viewPath, objectEvents, QStringLiteral("SelectionChanged"), {}}};
}

QList<AtspiSignalWatch::Signal> AtspiSignalWatch::viewSignals(const QString& viewPath)
{
    return {
        {viewPath, objectEvents, QStringLiteral("StateChanged"), {}},
        {QString(), objectEvents, QStringLiteral("StateChanged"), {QStringLiteral("focused")}},
    };
}

AtspiSignalWatch::AtspiSignalWatch(QDBusConnection bus, QString service, QList<Signal> followed,
                                   std::function<void()> onChange,
                                   std::shared_ptr<void> registration)
    : m_bus(std::move(bus)), m_service(std::move(service)), m_followed(std::move(followed)),
      m_onChange(std::move(onChange)), m_registration(std::move(registration))
{
    for (const Signal& signal : std::as_const(m_followed))
        m_bus.connect(m_service, signal.path, signal.interface, signal.name, signal.arguments,
                      QString(), this, SLOT(changed()));
}

AtspiSignalWatch::~AtspiSignalWatch()
{
    for (const Signal& signal : std::as_const(m_followed))
        m_bus.disconnect(m_service, signal.path, signal.interface, signal.name, signal.arguments,
                         QString(), this, SLOT(changed()));
}

void AtspiSignalWatch::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace pinwell::platform
