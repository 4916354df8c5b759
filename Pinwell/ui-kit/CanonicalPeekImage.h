#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace pinwell {

// The illustration of a peeking cue ("Onboarding/cue-canonical-peek.png" among the program's
// resources, else "cue-canonical-peek.png" at their top level), read anew on every call; nothing
// when it is missing or does not decode. `root` is the resource root.
std::optional<QImage> loadCanonicalPeekImage(const QString& root = QStringLiteral(":"));

} // namespace pinwell
