#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace pinwell {

// The web pages of the tray menu's Help submenu; the raw value is the menu item's tag.
enum class StatusMenuHelpLink { termsOfService, privacyPolicy, contact };

namespace help_link {

// Every link, in the menu's order.
const QList<StatusMenuHelpLink>& all();
std::optional<StatusMenuHelpLink> fromTag(int tag);
QString title(StatusMenuHelpLink link); // English
Hugeicon glyph(StatusMenuHelpLink link);
// The page's https address as the build was configured with it (PINWELL_HELP_TERMS_URL,
// PINWELL_HELP_PRIVACY_URL, PINWELL_HELP_CONTACT_URL); none when the build names no page, and
// the menu then leaves the item out.
std::optional<QUrl> address(StatusMenuHelpLink link);

} // namespace help_link

} // namespace pinwell
