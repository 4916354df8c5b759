/*
 * Shows or hides a block of rows under a clickable header. The header's checked state is the only
 * record of whether the block is open: clicks, accessibility presses and setExpanded() all change
 * it, and its toggled signal then sets the content's visibility. Rows go into the content widget's
 * own layout, so hiding that one widget hides them together.
 */
#include "Pinwell/settings/SettingsDisclosure.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TemplateImage.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pinwell {
namespace {

constexpr qreal chevronSide = 10;
constexpr int spacing = 8;

// The header: a checkable button whose checked state is the group's expansion.
class DisclosureHeader : public PinwellButtonBase, public AccessibleControl {
public:
    DisclosureHeader(const LanguageStore& language, const QString& label)
        : PinwellButtonBase(language), m_label(label)
    {
        installControlAccessibility();
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        languageChanged();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(labelFont());
        // Chevron, gap and text side by side: a label 60 pixels wide gives 10 + 8 + 60 + 2 = 80.
        // The height never drops below 24, even for a smaller font.
        return {int(chevronSide) + spacing + metrics.horizontalAdvance(text()) + 2,
                std::max(metrics.height(), 24)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return text(); }
    std::optional<bool> accessibleChecked() const override { return isChecked(); }
    void accessiblePress() override { click(); }

protected:
    void languageChanged() override
    {
        setText(store().lookup(m_label));
        // The size hint depends on the text's width, so the layout has to ask for it again.
        updateGeometry();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool leftToRight = layoutDirection() == Qt::LeftToRight;
        const QRectF bounds(rect());
        // The chevron sits at the leading edge: in a header 80 wide and 24 high its left is 0, or
        // 70 when mirrored, and its top is 12 - 5 = 7.
        const QRectF chevronRect(leftToRight ? bounds.left() : bounds.right() - chevronSide,
                                 bounds.center().y() - chevronSide / 2, chevronSide, chevronSide);
        const QColor color = isHovering() ? PinwellPalette::grey950() : PinwellPalette::grey880();
        if (const auto& glyph = PinwellSelectionMenu::chevron()) {
            painter.save();
            // With the origin at the chevron's centre, the rotation turns it in place; restore()
            // keeps the text below from being turned too.
            painter.translate(chevronRect.center());
            // Unrotated, the glyph points down, the open state. Positive angles turn clockwise, so
            // -90 points it right and 90 points it left for mirrored layouts.
            if (!isChecked())
                painter.rotate(leftToRight ? -90 : 90);
            glyph->paint(painter, chevronRect.translated(-chevronRect.center()), color);
            painter.restore();
        }
        const QRectF textRect = leftToRight ? bounds.adjusted(chevronSide + spacing, 0, 0, 0)
                                            : bounds.adjusted(0, 0, -(chevronSide + spacing), 0);
        painter.setFont(labelFont());
        painter.setPen(color);
        drawOwnDirectionText(painter, textRect,
                             Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, text(),
                             layoutDirection());
        if (hasKeyboardFocus())
            painter.fillRect(QRectF(textRect.left(), bounds.bottom() - 1, textRect.width(), 1),
                             PinwellPalette::grey500());
    }

private:
    QFont labelFont() const
    {
        return windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, store());
    }

    // The untranslated label, kept so that languageChanged() can look it up again.
    QString m_label;
};

} // namespace

SettingsDisclosure::SettingsDisclosure(const LanguageStore& language, const QString& label,
                                       QWidget* parent)
    : QWidget(parent), m_header(new DisclosureHeader(language, label)), m_content(new QWidget)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_header, 0, Qt::AlignLeading);
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(14);
    column->addWidget(m_content);
    // A new header is unchecked and has sent no toggled signal yet, so the content must be hidden
    // by hand to match it.
    m_content->hide();
    connect(m_header, &QAbstractButton::toggled, m_content, &QWidget::setVisible);
}

void SettingsDisclosure::addRow(QWidget* row)
{
    m_rows->addWidget(row);
}

bool SettingsDisclosure::isExpanded() const
{
    return m_header->isChecked();
}

void SettingsDisclosure::setExpanded(bool expanded)
{
    // Setting the state it already has emits no toggled signal, so repeated calls change nothing.
    m_header->setChecked(expanded);
}

} // namespace pinwell
