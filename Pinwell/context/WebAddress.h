#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// A typed web link as the program accepts it: trimmed, no white space inside, http or https with
// a host. Answers the trimmed address.
std::optional<QString> webAddress(const QString& text);

} // namespace pinwell
