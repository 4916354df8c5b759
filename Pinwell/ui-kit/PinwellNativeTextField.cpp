#include "Pinwell/ui-kit/PinwellNativeTextField.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellEditorDirectionBridge.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace pinwell {

PinwellNativeTextField::PinwellNativeTextField(const LanguageStore& store,
                                               const QString& placeholder,
                                               const QString& accessibilityLabel,
                                               bool acceptsFocusRequest,
                                               std::function<void()> onSubmit, QWidget* parent)
    : QWidget(parent), m_store(store), m_field(new MonochromeTextField(store, this)),
      m_placeholder(placeholder), m_accessibilityLabel(accessibilityLabel),
      m_acceptsFocusRequest(acceptsFocusRequest), m_onSubmit(std::move(onSubmit))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setFocusProxy(m_field);
    setSizePolicy(m_field->sizePolicy());

    m_field->installEventFilter(this);
    m_field->onEditorFocused = [this] { beginEditing(); };
    m_field->onReturn = [this] {
        if (m_onSubmit)
            m_onSubmit();
    };
    // Every change of the text counts, typed or made through the accessibility bus; only the
    // owner's own text shown again is not reported back to it.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showingOwnersText)
            emit textChanged(text);
    });
    if (acceptsFocusRequest)
        m_bridge = new PinwellEditorDirectionBridge(m_field);
    connect(&m_store, &LanguageStore::selectionChanged, this, &PinwellNativeTextField::refresh);
    refresh();
}

PinwellNativeTextField::~PinwellNativeTextField() = default;

QString PinwellNativeTextField::text() const
{
    return m_field->text();
}

void PinwellNativeTextField::setText(const QString& text)
{
    if (m_field->text() != text) {
        const QScopedValueRollback showing(m_showingOwnersText, true);
        m_field->setText(text);
    }
    refresh();
}

void PinwellNativeTextField::setFocused(bool focused)
{
    setFocusedState(focused);
    refresh();
}

void PinwellNativeTextField::setFocusRequestID(std::optional<QUuid> id)
{
    if (m_focusRequestID == id)
        return;
    m_focusRequestID = id;
    refresh();
}

void PinwellNativeTextField::setPlaceholder(const QString& placeholder)
{
    m_placeholder = placeholder;
    refresh();
}

void PinwellNativeTextField::setLeftToRightContent(bool leftToRight)
{
    m_leftToRightContent = leftToRight;
    if (leftToRight && !m_bridge)
        m_bridge = new PinwellEditorDirectionBridge(m_field);
    refresh();
}

void PinwellNativeTextField::relabel()
{
    m_field->setPlaceholderText(m_store.lookup(m_placeholder));
    m_field->setAccessibleName(m_store.lookup(m_accessibilityLabel));
}

// Brings the field in step with the owner's state: what happens whenever an input changes.
void PinwellNativeTextField::refresh()
{
    m_field->setEnabled(isEnabled());
    relabel();
    if (m_bridge)
        m_bridge->update(m_store.isRightToLeft(), std::nullopt, m_leftToRightContent);
    requestFocusIfAsked();
}

void PinwellNativeTextField::requestFocusIfAsked()
{
    if (!m_acceptsFocusRequest || !m_focused || m_editing || !isEnabled())
        return;
    QPointer<MonochromeTextField> field(m_field);
    QMetaObject::invokeMethod(
        this,
        [this, field] {
            // Dropped, not retried, when it can no longer be met.
            if (!m_focused || !field || !field->isEnabled() || !field->isVisible() || m_editing)
                return;
            field->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void PinwellNativeTextField::setFocusedState(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    emit focusedChanged(focused);
}

void PinwellNativeTextField::beginEditing()
{
    m_editing = true;
    MonochromeTextField::applyEditorLook(m_field);
    setFocusedState(true);
}

void PinwellNativeTextField::endEditing()
{
    m_editing = false;
    setFocusedState(false);
}

bool PinwellNativeTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn) {
            beginEditing();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the window, or opening a menu, keeps the editing where it was.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                endEditing();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PinwellNativeTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

} // namespace pinwell
