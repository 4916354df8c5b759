#include "Pinwell/ui-kit/PinwellEditorDirectionBridge.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

namespace pinwell {

namespace {

QTextDocument* documentOf(QWidget* field)
{
    if (auto* edit = qobject_cast<QTextEdit*>(field))
        return edit->document();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
        return edit->document();
    return nullptr;
}

Qt::Alignment horizontal(Qt::Alignment alignment)
{
    return alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
}

} // namespace

PinwellEditorDirectionBridge::PinwellEditorDirectionBridge(QWidget* field)
    : QObject(field), m_field(field)
{
    if (!field)
        return;
    field->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        area->viewport()->installEventFilter(this);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // Natural direction follows the script of what is typed.
        connect(line, &QLineEdit::textChanged, this,
                &PinwellEditorDirectionBridge::scheduleAdjustment);
    }
}

void PinwellEditorDirectionBridge::update(bool rightToLeft,
                                          const std::optional<QString>& placeholder,
                                          bool leftToRightContent)
{
    m_rightToLeft = rightToLeft;
    m_placeholder = placeholder;
    m_leftToRightContent = leftToRightContent;
    if (m_field && placeholder) {
        if (auto* line = qobject_cast<QLineEdit*>(m_field.data()))
            line->setPlaceholderText(*placeholder);
        else if (auto* edit = qobject_cast<QTextEdit*>(m_field.data()))
            edit->setPlaceholderText(*placeholder);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field.data()))
            plain->setPlaceholderText(*placeholder);
    }
    scheduleAdjustment();
}

void PinwellEditorDirectionBridge::scheduleAdjustment()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            adjust();
        },
        Qt::QueuedConnection);
}

PinwellEditorDirectionBridge::Wanted PinwellEditorDirectionBridge::wanted() const
{
    if (m_rightToLeft) {
        return {Qt::AlignRight | Qt::AlignAbsolute,
                m_leftToRightContent ? Qt::LeftToRight : Qt::RightToLeft};
    }
    // Qt's leading alignment is the natural one: it follows each paragraph's direction.
    if (m_leftToRightContent)
        return {Qt::AlignLeft, Qt::LeftToRight};
    if (auto* line = qobject_cast<QLineEdit*>(m_field.data()))
        return {Qt::AlignLeft, line->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight};
    return {Qt::AlignLeft, Qt::LayoutDirectionAuto};
}

bool PinwellEditorDirectionBridge::isEditable() const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_field.data()))
        return !line->isReadOnly();
    if (auto* edit = qobject_cast<QTextEdit*>(m_field.data()))
        return !edit->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field.data()))
        return !plain->isReadOnly();
    return false;
}

bool PinwellEditorDirectionBridge::matchesWanted() const
{
    const Wanted target = wanted();
    if (auto* line = qobject_cast<QLineEdit*>(m_field.data()))
        return horizontal(line->alignment()) == target.alignment &&
               line->layoutDirection() == target.direction;
    if (QTextDocument* document = documentOf(m_field)) {
        const QTextOption option = document->defaultTextOption();
        return horizontal(option.alignment()) == target.alignment &&
               option.textDirection() == target.direction;
    }
    return true;
}

void PinwellEditorDirectionBridge::adjust()
{
    if (!m_field || m_composing || !isEditable() || matchesWanted())
        return;
    const Wanted target = wanted();
    if (auto* line = qobject_cast<QLineEdit*>(m_field.data())) {
        if (horizontal(line->alignment()) != target.alignment)
            line->setAlignment(target.alignment | (line->alignment() & Qt::AlignVertical_Mask));
        if (line->layoutDirection() != target.direction)
            line->setLayoutDirection(target.direction);
        return;
    }
    if (QTextDocument* document = documentOf(m_field)) {
        QTextOption option = document->defaultTextOption();
        option.setAlignment(target.alignment | (option.alignment() & Qt::AlignVertical_Mask));
        option.setTextDirection(target.direction);
        document->setDefaultTextOption(option);
    }
}

bool PinwellEditorDirectionBridge::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::InputMethod: {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        const bool wasComposing = m_composing;
        m_composing = !input->preeditString().isEmpty();
        if (wasComposing && !m_composing)
            scheduleAdjustment();
        break;
    }
    case QEvent::FocusIn:
        adjust();
        break;
    case QEvent::Show:
        scheduleAdjustment();
        break;
    case QEvent::Paint:
    case QEvent::LayoutDirectionChange:
        // Something else may have changed the settings behind our back.
        if (!matchesWanted())
            scheduleAdjustment();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pinwell
