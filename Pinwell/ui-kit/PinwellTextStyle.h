#pragma once

#include "Pinwell/languages/LanguageStore.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <optional>

class QWidget;

namespace pinwell {

// The typographic scale of the windows. Sizes are in device-independent pixels, the unit every
// control size of the program is given in.
enum class PinwellTextStyle {
    metadata,         // 12, regular
    metadataMedium,   // 12, medium
    navigation,       // 13, regular
    navigationMedium, // 13, medium
    body,             // 13, regular
    bodyMedium,       // 13, medium
    strong,           // 14, medium
    emptyTitle,       // 16, medium
    title,            // 24, medium
};

// Every role, in declaration order.
const QList<PinwellTextStyle>& allPinwellTextStyles();

qreal defaultPointSize(PinwellTextStyle style);
bool isMedium(PinwellTextStyle style);

// Japanese, Chinese and Arabic are set in their script's Noto faces with normal spacing; every
// other language in the bundled Inter faces, slightly tightened.
bool usesScriptFont(const LanguageStore& store);
// The Noto family of the chosen language's script (Regular and Medium faces, installed with the
// program's dependencies); none for languages set in Inter.
std::optional<QString> scriptFontFamily(const LanguageStore& store);

// The font of a role in the chosen language; `pointSize` replaces the role's size. The letter
// spacing is not part of it (see windowTextFont).
QFont font(PinwellTextStyle style, std::optional<qreal> pointSize, const LanguageStore& store);

// Letter spacing for the chosen language, in pixels: 0 for Japanese, Chinese and Arabic,
// -0.15 otherwise.
qreal windowTextKerning(const LanguageStore& store);

// The font with the language's letter spacing applied: what window text is drawn with.
QFont windowTextFont(PinwellTextStyle style, std::optional<qreal> pointSize,
                     const LanguageStore& store);

// Sets a widget's text in a role and colour, and sets it again whenever the language changes, so
// live text switches font without reopening the window. Applying it again replaces the earlier
// settings.
void pinwellWindowText(QWidget* widget, PinwellTextStyle style, const QColor& color,
                       std::optional<qreal> pointSize, const LanguageStore& store);

// Sets the foreground roles of a widget's palette to `color` in every colour group, so that text
// keeps its colour when the widget is disabled or its window inactive.
void setForegroundColor(QWidget* widget, const QColor& color);

} // namespace pinwell
