#pragma once

#include "Pinwell/settings/SettingsText.h"

namespace pinwell {

// A note under a setting in secondary grey, wrapped over as many lines as it needs.
class SettingsFootnote : public SettingsText {
    Q_OBJECT
public:
    SettingsFootnote(const LanguageStore& language, const QString& text, QWidget* parent = nullptr);
};

} // namespace pinwell
