/*
 * Fixes the style, colour and lookup mode of a SettingsText, leaving only the text and parent to
 * the caller.
 */
#include "Pinwell/settings/SettingsFootnote.h"

#include "Pinwell/ui-kit/PinwellPalette.h"

namespace pinwell {

SettingsFootnote::SettingsFootnote(const LanguageStore& language, const QString& text,
                                   QWidget* parent)
    : SettingsText(language, text, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                   Lookup::localized, parent)
{
}

} // namespace pinwell
