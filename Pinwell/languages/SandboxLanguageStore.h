#pragma once

#include <QString>

namespace pinwell {

// The string lookup: every user-facing English text passes through `localized` just before it is
// shown. Until the translation catalogs are in, it returns the English text.
class SandboxLanguageStore {
public:
    static QString localized(const QString& english) { return english; }
};

} // namespace pinwell
