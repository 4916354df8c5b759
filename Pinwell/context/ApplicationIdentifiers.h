#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// An application identifier trimmed of white space and line breaks and lower-cased; none when it
// is absent or empty after trimming.
std::optional<QString> foldedApplicationIdentifier(const std::optional<QString>& identifier);

// Whether two identifiers name the same application as the program compares its own: equal as
// given, two absent identifiers counting as equal.
bool sameApplicationIdentifier(const std::optional<QString>& a, const std::optional<QString>& b);

} // namespace pinwell
