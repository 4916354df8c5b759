#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// The stored host pattern for a website the user typed as ignored: "Shop.Example.com/path" gives
// "shop.example.com". Nothing for text that is not an http(s) host with a dot (or "localhost").
std::optional<QString> normalizedWebsiteHost(const QString& typed);

} // namespace pinwell
