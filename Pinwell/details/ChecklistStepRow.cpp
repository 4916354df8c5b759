/*
 * A single checklist step as a button that paints itself: a mark, then its wrapped text, mirrored
 * for right-to-left layouts. `textRect` measures the text, and both the height and the painting
 * build on it, so the text is drawn in the space that was asked for.
 */
#include "Pinwell/details/ChecklistStepRow.h"

#include "Pinwell/details/CueFacts.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

namespace pinwell {

namespace {

constexpr int markSide = 14;
// Together with `markSide` this makes 16, the least height of a row.
constexpr int markTop = 2;

QFont rowFont(bool struck, const LanguageStore& language)
{
    QFont font = windowTextFont(PinwellTextStyle::body, std::nullopt, language);
    font.setStrikeOut(struck);
    return font;
}

} // namespace

ChecklistStepRow::ChecklistStepRow(const ChecklistItem& item, LanguageStore& language, int spacing,
                                   QWidget* parent)
    : QAbstractButton(parent), m_item(item), m_language(language), m_spacing(spacing)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(item.text);
    setAccessibleName(item.text);
    setAccessibleDescription(accessibleValue());
}

QString ChecklistStepRow::shownText() const
{
    return checklistStepText(m_item, m_language);
}

bool ChecklistStepRow::isStruckThrough() const
{
    return m_item.isComplete || m_item.skipped.value_or(false);
}

QString ChecklistStepRow::accessibleValue() const
{
    // Skipped is asked first, so a step both skipped and complete is announced as not needed.
    if (m_item.skipped.value_or(false))
        return m_language.lookup(QStringLiteral("Not needed this time"));
    return m_language.lookup(m_item.isComplete ? QStringLiteral("Complete")
                                               : QStringLiteral("Not complete"));
}

void ChecklistStepRow::setHint(const QString& hint)
{
    // The hint goes into the "What's This" text and the tooltip is emptied, so the row has no
    // hover text of its own; the accessible description keeps the step's state.
    setToolTip(QString());
    setWhatsThis(hint);
}

QRectF ChecklistStepRow::textRect(int width) const
{
    // Laid out from left to right; `paintEvent` moves it for the other direction. At a width of
    // 300 and a spacing of 9 the text starts at 23 and is 277 wide.
    const qreal left = markSide + m_spacing;
    const QFontMetricsF metrics(rowFont(isStruckThrough(), m_language));
    // The height of 1e6 sets no real limit, so all wrapped lines count; the width stays at least 1
    // on very narrow rows.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, qMax<qreal>(1, width - left), 1e6),
                                               Qt::TextWordWrap | Qt::AlignLeft, shownText());
    return QRectF(left, 0, qMax<qreal>(1, width - left), bounds.height());
}

int ChecklistStepRow::heightForWidth(int width) const
{
    // Rounded up so a fraction of a pixel is not cut from the last line: 33.2 becomes 34, and
    // anything below 16 becomes 16.
    return qMax(qCeil(textRect(width).height()), markSide + markTop);
}

QSize ChecklistStepRow::sizeHint() const
{
    const int width = qMax(this->width(), 200);
    return {width, heightForWidth(width)};
}

void ChecklistStepRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At a width of 300 a right-to-left mark begins at 286.
    const QRectF mark(rtl ? width() - markSide : 0, markTop, markSide, markSide);
    if (m_item.isComplete) {
        // Without a glyph the mark's place stays empty, and the text does not move.
        if (const auto glyph = image(Hugeicon::confirmed))
            glyph->paint(painter, mark, PinwellPalette::grey950());
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PinwellPalette::grey540());
        painter.drawEllipse(mark.center(), 1.5, 1.5);
    }
    QRectF text = textRect(width());
    if (rtl)
        text.moveLeft(0);
    // Must be the font `textRect` measured with, or the lines could break elsewhere and outgrow
    // the row.
    painter.setFont(rowFont(isStruckThrough(), m_language));
    painter.setPen(isEnabled() ? PinwellPalette::grey950() : PinwellPalette::grey600());
    painter.drawText(text, Qt::TextWordWrap | (rtl ? Qt::AlignRight : Qt::AlignLeft), shownText());
}

void ChecklistStepRow::contextMenuEvent(QContextMenuEvent* event)
{
    // Shown without a nested event loop: the row may be rebuilt while the menu is up.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool skipped = m_item.skipped.value_or(false);
    QAction* action = menu->addAction(m_language.lookup(
        skipped ? QStringLiteral("Include this step") : QStringLiteral("Skip this step")));
    // On a disabled row the entry is still shown, but cannot be chosen.
    action->setEnabled(isEnabled());
    // The row is the connection's context, so the connection ends with the row and the callback is
    // not reached through a deleted one.
    connect(action, &QAction::triggered, this, [this] {
        if (onToggleSkipped)
            onToggleSkipped();
    });
    menu->popup(event->globalPos());
}

} // namespace pinwell
