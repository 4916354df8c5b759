/*
 * Draws one checklist step as a clickable row and offers a context menu to skip or include it. The
 * constructor copies the step and sets the font and the accessible name from it, so a changed step
 * needs a new button. shownText() supplies the text for both the size hint and the painting. The
 * button alters no step itself: a click is left to whoever connects to it, and the menu item ends
 * in the callback given at construction.
 */
#include "Pinwell/notch/ChecklistStepButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

namespace pinwell {

namespace {

constexpr qreal markSpacing = 7;

bool isSkipped(const ChecklistItem& step)
{
    // A step with no skipped value counts as not skipped.
    return step.skipped.value_or(false);
}

} // namespace

ChecklistStepButton::ChecklistStepButton(const LanguageStore& language, const ChecklistItem& step,
                                         std::function<void()> onToggleSkip, QWidget* parent)
    : QAbstractButton(parent), m_language(language), m_step(step),
      m_onToggleSkip(std::move(onToggleSkip))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = windowTextFont(PinwellTextStyle::metadata, std::nullopt, language);
    font.setStrikeOut(step.isComplete || isSkipped(step));
    setFont(font);
    // Skipped is tested first, so a step that is both skipped and complete is announced as not
    // needed.
    const QString state = isSkipped(step)   ? QStringLiteral("Not needed this time")
                          : step.isComplete ? QStringLiteral("Complete")
                                            : QStringLiteral("Not complete");
    setAccessibleName(
        m_language.lookupFilled(QStringLiteral("{0}, {1}"), {step.text, m_language.lookup(state)}));
}

QString ChecklistStepButton::shownText() const
{
    if (!isSkipped(m_step))
        return m_step.text;
    return m_language.lookupFilled(QStringLiteral("{0} — Not needed this time"), {m_step.text});
}

QString ChecklistStepButton::skipActionTitle() const
{
    return isSkipped(m_step) ? QStringLiteral("Include this step")
                             : QStringLiteral("Skip this step");
}

void ChecklistStepButton::triggerSkipAction()
{
    // Tested again here because this method is public and can be called without the menu.
    if (isEnabled() && m_onToggleSkip)
        m_onToggleSkip();
}

QColor ChecklistStepButton::textColor() const
{
    const qreal grey = m_step.isComplete ? 0.54 : 0.6;
    return QColor::fromRgbF(grey, grey, grey);
}

QSize ChecklistStepButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The added pixel makes up for the cut to int: a sum of 100.6 gives 101, where 100 would elide
    // the text.
    return {int(ChecklistItemMark::side + markSpacing + metrics.horizontalAdvance(shownText())) + 1,
            int(std::max<qreal>(ChecklistItemMark::side, metrics.height())) + 2};
}

void ChecklistStepButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.42);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal side = ChecklistItemMark::side;
    // Right to left, the mark moves to the right edge and the text area starts at 0; the gap
    // between them stays 7.
    const QRectF markSquare(rtl ? width() - side : 0, (height() - side) / 2, side, side);
    m_mark.paint(painter, markSquare, m_step.isComplete, textColor());
    const QRectF textArea(rtl ? 0 : side + markSpacing, 0, width() - side - markSpacing, height());
    painter.setFont(font());
    painter.setPen(textColor());
    const QString shown =
        QFontMetricsF(font()).elidedText(shownText(), Qt::ElideRight, textArea.width());
    drawOwnDirectionText(painter, textArea,
                         Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown,
                         layoutDirection());
}

void ChecklistStepButton::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    applyPinwellMenuStyle(menu, m_language);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* action = menu->addAction(m_language.lookup(skipActionTitle()));
    action->setEnabled(isEnabled());
    connect(action, &QAction::triggered, this, &ChecklistStepButton::triggerSkipAction);
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    menu->popup(event->globalPos());
}

} // namespace pinwell
