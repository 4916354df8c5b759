#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/KeyboardFocus.h"

#include <QKeyEvent>

namespace pinwell {

PinwellButtonBase::PinwellButtonBase(const LanguageStore& store, QWidget* parent)
    : QAbstractButton(parent), m_store(store)
{
    installControlAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    connect(&store, &LanguageStore::selectionChanged, this, [this] {
        languageChanged();
        updateGeometry();
        update();
    });
}

bool PinwellButtonBase::hasKeyboardFocus() const
{
    return m_focusFromKeyboard && hasFocus();
}

void PinwellButtonBase::hoverChanged(bool)
{
    update();
}

void PinwellButtonBase::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    hoverChanged(hovering);
}

void PinwellButtonBase::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void PinwellButtonBase::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void PinwellButtonBase::focusInEvent(QFocusEvent* event)
{
    m_focusFromKeyboard = isKeyboardFocus(event->reason(), m_focusFromKeyboard);
    QAbstractButton::focusInEvent(event);
    update();
}

void PinwellButtonBase::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

namespace {

bool isPlainReturn(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool PinwellButtonBase::event(QEvent* event)
{
    // A window's default action (Return) must not take the key from a button the person has
    // Tabbed to and sees focused; with focus given by the program the default action keeps it.
    if (event->type() == QEvent::ShortcutOverride && hasKeyboardFocus() && isEnabled() &&
        isPlainReturn(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QAbstractButton::event(event);
}

void PinwellButtonBase::keyPressEvent(QKeyEvent* event)
{
    if (isPlainReturn(event)) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PinwellButtonBase::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

} // namespace pinwell
