#include "AtspiPageWatch.h"

namespace pinwell::platform {

namespace {

const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString documentEvents = QStringLiteral("org.a11y.atspi.Event.Document");

} // namespace

AtspiPageWatch::AtspiPageWatch(QDBusConnection bus, AccessibleElement webArea,
                               std::function<void()> onChange)
    : m_bus(std::move(bus)), m_webArea(std::move(webArea)), m_onChange(std::move(onChange))
{
    for (const Signal& signal : followedSignals())
        m_bus.connect(m_webArea.service, signal.path, signal.interface, signal.name,
                      signal.arguments, QString(), this, SLOT(changed()));
}

AtspiPageWatch::~AtspiPageWatch()
{
    for (const Signal& signal : followedSignals())
        m_bus.disconnect(m_webArea.service, signal.path, signal.interface, signal.name,
                         signal.arguments, QString(), this, SLOT(changed()));
}

QList<AtspiPageWatch::Signal> AtspiPageWatch::followedSignals() const
{
    return {
        {m_webArea.path, objectEvents, QStringLiteral("PropertyChange"), {}},
        {m_webArea.path, objectEvents, QStringLiteral("StateChanged"), {}},
        {m_webArea.path, documentEvents, QStringLiteral("AttributesChanged"), {}},
        {QString(), documentEvents, QStringLiteral("LoadComplete"), {}},
        {QString(), objectEvents, QStringLiteral("StateChanged"), {QStringLiteral("focused")}},
    };
}

void AtspiPageWatch::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace pinwell::platform
