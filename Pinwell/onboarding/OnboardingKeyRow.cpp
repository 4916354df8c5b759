/*
 * Lays out and paints a row of key caps from a list of labels, with at most one label marked as
 * pressed. Cap positions are computed anew from the labels and the font whenever they are needed,
 * so the size hint and the painting agree. The language store is held by reference and must
 * outlive the row.
 */
#include "Pinwell/onboarding/OnboardingKeyRow.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace pinwell {

namespace {

constexpr qreal capRadius = 12;
constexpr int faceHeight = 54;
constexpr int pressDepth = 4;
constexpr int labelPadding = 14; // each side of a label wider than the smallest cap

} // namespace

OnboardingKeyRow::OnboardingKeyRow(const LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    installControlAccessibility();
    // The keys are read in the order they are typed, also in right-to-left languages.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingKeyRow::setLabels(const QStringList& labels, const QString& spokenValue)
{
    m_labels = labels;
    m_spokenValue = spokenValue;
    // AT-SPI carries no value for static text; screen readers read the description instead.
    setAccessibleDescription(spokenValue);
    // The old pressed label may not exist among the new ones, so the row starts with all keys up.
    m_pressed.reset();
    updateGeometry();
    update();
}

void OnboardingKeyRow::setPressedKey(std::optional<QString> key)
{
    if (key == m_pressed)
        return;
    m_pressed = std::move(key);
    update();
}

void OnboardingKeyRow::setReduceMotion(bool reduceMotion)
{
    m_reduceMotion = reduceMotion;
    update();
}

QString OnboardingKeyRow::accessibleLabel() const
{
    return m_language.lookup(QStringLiteral("Open composer"));
}

QFont OnboardingKeyRow::capFont() const
{
    return pinwell::font(PinwellTextStyle::title, 25, m_language);
}

int OnboardingKeyRow::capWidth(const QString& label) const
{
    const int text = QFontMetrics(capFont()).horizontalAdvance(label);
    // A label 20 wide would need 20 + 2 * 14 = 48 and gets the minimum of 56; one 40 wide gets 68.
    return std::max(minimumCapWidth, text + 2 * labelPadding);
}

QList<QRect> OnboardingKeyRow::capRects() const
{
    QList<QRect> rects;
    int x = 0;
    for (const QString& label : m_labels) {
        const int width = capWidth(label);
        rects.append(QRect(x, 0, width, capHeight));
        // With caps of the minimum width the left edges fall at 0, 66 and 132.
        x += width + spacing;
    }
    return rects;
}

QSize OnboardingKeyRow::sizeHint() const
{
    const QList<QRect> rects = capRects();
    // QRect::right() is the last pixel inside, x + width - 1, hence the 1 added. Three caps of
    // minimum width end at 187 and give a width of 188, with no spacing after the last.
    return rects.isEmpty() ? QSize(0, capHeight) : QSize(rects.last().right() + 1, capHeight);
}

void OnboardingKeyRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(capFont());
    const QList<QRect> rects = capRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QString& label = m_labels.at(i);
        // Matched by text, not by position, so caps with equal labels would go down together. With
        // no pressed key nothing matches.
        const bool pressed = m_pressed == label;
        const QRectF body = rects.at(i);
        controls::fillPath(painter, controls::continuousRoundedRect(body, capRadius),
                           PinwellPalette::white(pressed ? 0.55 : 0.16));
        // The face is 54 high on a body of 58, so a strip of 4 shows below it as the key's side.
        // Pressed, it moves down by those 4 and ends level with the body, which hides the strip.
        QRectF face(body.x(), body.y(), body.width(), faceHeight);
        if (pressed && !m_reduceMotion)
            face.translate(0, pressDepth);
        // The colours change even with reduced motion; only the shift of the face is left out.
        controls::fillPath(painter, controls::continuousRoundedRect(face, capRadius),
                           pressed ? QColor(Qt::white) : PinwellPalette::grey071());
        if (!pressed)
            controls::strokeRoundedRect(painter, face, capRadius, 1,
                                        PinwellPalette::whiteAlpha16());
        painter.setPen(pressed ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawText(face, Qt::AlignCenter, label);
    }
}

} // namespace pinwell
