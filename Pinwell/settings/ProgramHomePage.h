#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace pinwell {

// The project's home page, which the About page's credit links to: the address this build was
// configured with (PINWELL_HOMEPAGE_URL), or none when it was given none.
std::optional<QUrl> programHomePage();

// `text` as a home page: an absolute http or https address with a host; none for anything else
// (empty text included).
std::optional<QUrl> homePageFrom(const QString& text);

} // namespace pinwell
