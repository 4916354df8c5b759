#include "Pinwell/app/QuitKey.h"

#include <QEvent>
#include <QShortcut>
#include <QWidget>

namespace pinwell {

namespace {

const QString shortcutName = QStringLiteral("PinwellQuitKey");

// Menus answer the key themselves and tooltips never have the keyboard. The pill (a tool window)
// holds the keyboard only while the person writes a cue over another application, whose own
// Ctrl+Q they may mean: there the key ends nothing, and the draft stays.
bool takesTheKey(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Tool;
}

} // namespace

QuitKey::QuitKey(QObject& application, std::function<void()> quit) : m_quit(std::move(quit))
{
    application.installEventFilter(this);
}

bool QuitKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !takesTheKey(*window) ||
        window->findChild<QShortcut*>(shortcutName, Qt::FindDirectChildrenOnly))
        return false;
    // A window shortcut: it runs while this window has the keyboard and gives way to a focused
    // control that claims the key.
    auto* key = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q), window);
    key->setObjectName(shortcutName);
    connect(key, &QShortcut::activated, this, [this] {
        if (m_quit)
            m_quit();
    });
    return false;
}

} // namespace pinwell
