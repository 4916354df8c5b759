#pragma once

#include <QString>

namespace pinwell {

// The family the text styles ask for when the language uses the bundled Latin font.
inline const QString bundledFontFamily = QStringLiteral("Inter");

// Registers the fonts shipped in the program's resources with the font database. Safe to call
// more than once: the fonts are added the first time only. Needs the application object.
void registerBundledFonts();

// True once registration has added both faces.
bool bundledFontsRegistered();

} // namespace pinwell
