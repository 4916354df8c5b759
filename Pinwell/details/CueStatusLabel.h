#pragma once

#include "Pinwell/details/CueStatusTexts.h"

class QWidget;

namespace pinwell {

class LanguageStore;

// A cue's status as its glyph (12 points) beside its word, both in grey 0.6; read as the word.
QWidget* cueStatusLabel(const CueStatus& status, const LanguageStore& language,
                        QWidget* parent = nullptr);

} // namespace pinwell
