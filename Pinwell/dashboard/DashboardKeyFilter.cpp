/*
 * Watches the whole application's key presses and turns the dashboard's shortcuts into handler
 * calls. eventFilter decides whether a press belongs to this window and may be taken now, handle
 * matches the keys, and escape asks the handlers that may claim Escape. A true answer stops the
 * event before its widget sees it.
 */
#include "Pinwell/dashboard/DashboardKeyFilter.h"

#include "Pinwell/dashboard/DashboardState.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace pinwell {

DashboardKeyFilter::DashboardKeyFilter(QWidget& window, Handlers handlers, QObject* parent)
    : QObject(parent), m_window(window), m_handlers(std::move(handlers))
{
    qApp->installEventFilter(this);
}

bool DashboardKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // An empty preedit string, as when text is committed, ends the composing state; the event
    // itself still goes on to its widget.
    if (event->type() == QEvent::InputMethod) {
        m_composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // Each press is read once: where it is delivered first.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A press its widget ignores is offered to the parents and passes this filter again; without
    // this match, a zoom the grid refused would be asked for once more at each parent.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.window();
    if (!widget || widget != target)
        return false;
    if (widget->window() != m_window.window() || !m_window.isActiveWindow() ||
        QApplication::activeModalWidget() || m_composing)
        return false;
    if (m_handlers.isRecordingShortcut && m_handlers.isRecordingShortcut())
        return false;
    return handle(*static_cast<QKeyEvent*>(event));
}

bool DashboardKeyFilter::handle(const QKeyEvent& event)
{
    // Dropping the keypad flag lets the keypad's plus and minus zoom with Ctrl too.
    const Qt::KeyboardModifiers mods =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (mods == Qt::ControlModifier && key == Qt::Key_K) {
        // Repeats from a held key are swallowed, or the palette would keep opening and closing.
        if (!event.isAutoRepeat())
            m_handlers.togglePalette();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_W) {
        if (!event.isAutoRepeat())
            m_handlers.closeWindow();
        return true;
    }
    if (m_handlers.paletteShown()) {
        if (mods == Qt::NoModifier || (key == Qt::Key_Backtab && mods == Qt::ShiftModifier) ||
            ((key == Qt::Key_Enter) && mods == Qt::KeypadModifier)) {
            switch (key) {
            case Qt::Key_Tab:
            case Qt::Key_Down:
                m_handlers.movePalette(1);
                return true;
            case Qt::Key_Backtab:
            case Qt::Key_Up:
                m_handlers.movePalette(-1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_handlers.submitPalette();
                return true;
            case Qt::Key_Escape:
                m_handlers.closePalette();
                return true;
            default:
                break;
            }
        }
        if (key == Qt::Key_Enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            m_handlers.submitPalette();
            return true;
        }
        // With the palette open, keys not taken above go to the widgets; zoom and the Escape chain
        // below are not reached.
        return false;
    }
    if (key == Qt::Key_Escape && mods == Qt::NoModifier)
        return escape();
    // Shift is let through for plus because many layouts type it as Shift with the equals key.
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key == Qt::Key_Plus || key == Qt::Key_Equal)
            return m_handlers.zoom(grid_zoom::step);
        if (key == Qt::Key_Minus && mods == Qt::ControlModifier)
            return m_handlers.zoom(-grid_zoom::step);
    }
    return false;
}

bool DashboardKeyFilter::escape()
{
    // A note being edited keeps its own Escape.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return false;
    // The first handler to answer true ends the chain, so one press closes one thing; the window
    // closes when all three decline.
    if (m_handlers.escapeSearch() || m_handlers.escapeGridPreview() || m_handlers.escapeDetails())
        return true;
    m_handlers.closeWindow();
    return true;
}

} // namespace pinwell
