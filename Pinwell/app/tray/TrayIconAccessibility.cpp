#include "Pinwell/app/tray/TrayIconAccessibility.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace pinwell {

namespace {

// The object name Qt gives the window of an icon embedded in an X11 system tray.
bool isEmbeddedTrayIcon(const QObject* object)
{
    return object->isWidgetType() && object->objectName() == QLatin1String("QSystemTrayIconSys");
}

} // namespace

TrayIconAccessibility::TrayIconAccessibility(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

TrayIconAccessibility::~TrayIconAccessibility() = default;

void TrayIconAccessibility::set(const QString& name, const QString& description)
{
    if (name == m_name && description == m_description)
        return;
    m_name = name;
    m_description = description;
    apply();
}

void TrayIconAccessibility::apply() const
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!isEmbeddedTrayIcon(widget))
            continue;
        // A tray host names the icons it holds after their windows' titles.
        if (widget->windowTitle() != m_name)
            widget->setWindowTitle(m_name);
        if (widget->accessibleName() != m_name)
            widget->setAccessibleName(m_name);
        if (widget->accessibleDescription() != m_description)
            widget->setAccessibleDescription(m_description);
    }
}

bool TrayIconAccessibility::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && isEmbeddedTrayIcon(watched))
        apply();
    return false;
}

} // namespace pinwell
