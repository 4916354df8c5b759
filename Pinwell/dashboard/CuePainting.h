#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace pinwell {

class LanguageStore;

// Drawing helpers shared by the cards, the rows and the dashboard's small controls.
namespace cue_painting {

// The glyph, tinted, in a square of `side` centred on `centre`.
void drawGlyph(QPainter& painter, Hugeicon icon, const QPointF& centre, qreal side,
               const QColor& tint);
// One line of plain text, cut at the end to fit `rect`; returns the width used. Left and right
// follow the painter's layout direction (a painter starts with the application's, not the
// widget's: painting code sets the widget's first).
qreal drawLine(QPainter& painter, const LanguageStore& language, const QRectF& rect,
               const QString& text, PinwellTextStyle style, const QColor& color,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
               std::optional<qreal> pointSize = std::nullopt);
// The width one line of text takes.
qreal lineWidth(const LanguageStore& language, const QString& text, PinwellTextStyle style,
                std::optional<qreal> pointSize = std::nullopt);

// `r` mirrored inside `within` for right-to-left text; `r` itself otherwise.
QRectF mirrored(const QRectF& r, const QRectF& within, bool rightToLeft);

} // namespace cue_painting

// Application icons by application id, for the cards, rows and the place menu.
using ApplicationIconLookup = std::function<std::optional<QIcon>(const std::optional<QString>&)>;

} // namespace pinwell
