#pragma once

#include <QString>

namespace pinwell {

// "before → after" in the reading direction: in right-to-left text the arrow points left
// ("after ← before" as it is seen), and each name is isolated so that a name written in the
// other direction cannot turn the pair around.
QString directedPair(const QString& before, const QString& after, bool rightToLeft);

} // namespace pinwell
