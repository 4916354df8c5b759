/*
 * Builds a fixed 32 by 32 button that runs the caller's callback on a click and paints its own
 * face and glyph. Its tooltip and accessible texts are looked up in languageChanged, which the
 * constructor runs once itself so that they are set from the start.
 */
#include "Pinwell/composer/DashboardButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QPainter>
#include <QPainterPath>

namespace pinwell {

DashboardButton::DashboardButton(const LanguageStore& store, std::function<void()> action,
                                 QWidget* parent)
    : PinwellButtonBase(store, parent)
{
    setObjectName(QStringLiteral("dashboardButton"));
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    languageChanged();
    connect(this, &QAbstractButton::clicked, this, [action] {
        // An empty action is allowed; the click then does nothing.
        if (action)
            action();
    });
}

void DashboardButton::languageChanged()
{
    const QString name = store().lookup(QStringLiteral("Open Dashboard"));
    setPlainToolTip(this, name);
    setAccessibleName(name);
    setAccessibleDescription(store().lookup(QStringLiteral("Opens the Pinwell cue library")));
}

void DashboardButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(face, PinwellPalette::grey071());
    // Set after the face is filled, so that a press dims the glyph alone.
    if (isDown())
        painter.setOpacity(0.84);
    if (const auto glyph = composerGlyphImages().image(ComposerGlyph::dashboard)) {
        // 14 of 32 pixels, centred, leaves 9 on each side.
        QRectF target(0, 0, 14, 14);
        target.moveCenter(QRectF(rect()).center());
        glyph->paint(painter, target, PinwellPalette::grey950());
    }
}

} // namespace pinwell
