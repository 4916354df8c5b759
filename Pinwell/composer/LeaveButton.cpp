/*
 * Paints a fixed-height button whose title and icon follow three pieces of state: the variant,
 * whether a file is being chosen and whether the note leaves elsewhere. A change of either flag
 * goes through refresh, which looks the title up again and renews the layout, while a change of
 * variant only repaints. The size hint and the painting measure the same text with the same font,
 * so they must be changed together.
 */
#include "Pinwell/composer/LeaveButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QPainter>
#include <QPainterPath>

namespace pinwell {
namespace {

constexpr qreal iconSide = 14;
constexpr qreal spacing = 6;
constexpr qreal padding = 16;
constexpr int buttonHeight = 32;

} // namespace

// The peek illustration's light parts (the cue's body, without its eyes and the housing above
// it), made once.
const std::optional<TemplateImage>& LeaveButton::ghostImage()
{
    // A failed load is kept as well: the lambda runs once, and later calls return the same empty
    // optional.
    static const std::optional<TemplateImage> image = [] {
        const auto source = loadCanonicalPeekImage();
        return source ? TemplateImage::fromLuminance(*source) : std::nullopt;
    }();
    return image;
}

LeaveButton::LeaveButton(LanguageStore& store, QWidget* parent)
    : PinwellButtonBase(store, parent), m_store(store)
{
    setCursor(Qt::PointingHandCursor);
    refresh();
}

void LeaveButton::setVariant(LeaveIcon variant)
{
    // The icon box has one size for every variant, so the width stays the same and a repaint is
    // enough.
    if (std::exchange(m_variant, variant) != variant)
        update();
}

void LeaveButton::setChoosingFile(bool choosing)
{
    if (std::exchange(m_choosingFile, choosing) != choosing)
        refresh();
}

void LeaveButton::setLeavingElsewhere(bool elsewhere)
{
    if (std::exchange(m_leavingElsewhere, elsewhere) != elsewhere)
        refresh();
}

void LeaveButton::setHint(const QString& hint)
{
    setPlainToolTip(this, hint);
    setAccessibleDescription(hint);
}

QString LeaveButton::englishTitle() const
{
    // Choosing a file takes precedence, even when the other flag is set too.
    if (m_choosingFile)
        return QStringLiteral("Choose file");
    return m_leavingElsewhere ? QStringLiteral("Leave it there") : QStringLiteral("Leave it here");
}

void LeaveButton::languageChanged()
{
    refresh();
}

void LeaveButton::refresh()
{
    // The text comes first because the accessible name and the size hint read it back.
    setText(m_store.lookup(englishTitle()));
    setAccessibleName(text());
    updateGeometry();
    update();
}

QSize LeaveButton::sizeHint() const
{
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::navigation, std::nullopt, m_store));
    // Rounded up so a fractional advance still fits: 80.3 gives 32 + 14 + 6 + 80.3 = 132.3, hence
    // 133.
    return {int(std::ceil(padding * 2 + iconSide + spacing + metrics.horizontalAdvance(text()))),
            buttonHeight};
}

void LeaveButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.42);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), 10, 10);
    const qreal white = isDown() && isEnabled() ? 0.82 : 1.0;
    painter.fillPath(face, QColor::fromRgbF(white, white, white));

    const QFont font = windowTextFont(PinwellTextStyle::navigation, std::nullopt, m_store);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text());
    const qreal contentWidth = iconSide + spacing + textWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal start = (width() - contentWidth) / 2;
    // The icon leads the title in reading order. In a width of 133 with a title of 80.3, the
    // content starts at 16.35; the icon sits there from left to right, and at 102.65 from right to
    // left.
    QRectF iconRect(rtl ? start + textWidth + spacing : start, (buttonHeight - iconSide) / 2,
                    iconSide, iconSide);
    QRectF textRect(rtl ? start : start + iconSide + spacing, 0, textWidth + 1, buttonHeight);

    std::optional<TemplateImage> icon;
    if (m_choosingFile)
        icon = composerGlyphImages().image(ComposerGlyph::attach);
    else if (m_variant == LeaveIcon::place)
        icon = composerGlyphImages().image(ComposerGlyph::place);
    else if (m_variant == LeaveIcon::bookmark)
        icon = composerGlyphImages().image(ComposerGlyph::bookmark);
    else
        icon = ghostImage();
    if (icon) {
        const QSizeF natural = icon->naturalSize();
        // The shape keeps its proportions inside the square: a 28 by 14 image becomes 14 by 7 and
        // is then centred.
        QSizeF fitted = natural.scaled(iconRect.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(iconRect.center());
        icon->paint(painter, target, Qt::black);
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace pinwell
