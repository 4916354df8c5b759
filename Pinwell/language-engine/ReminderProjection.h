#pragma once

#include "Pinwell/language-engine/TracedText.h"

#include <QString>

namespace pinwell {

// Rewrites composer text in any of the nine languages into a lower-case English phrase that the
// one English reminder grammar can read: foreign numbers, months, relative phrases, clock times,
// Chinese and Japanese dates and day words become English words and ASCII digits, mostly padded
// with one space on each side. Pure; its only state is the shared pattern cache.
class ReminderProjection {
public:
    static QString project(const QString& text);
    // The projection, each of its units knowing the span of `text` it stands for.
    static TracedText trace(const QString& text);
};

} // namespace pinwell
