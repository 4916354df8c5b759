#include "Pinwell/context/BrowserTarget.h"

#include "Pinwell/model/UnicodeText.h"

#include <array>

namespace pinwell {
namespace {

using Kind = BrowserTarget::AddressSource;

std::optional<Kind> kindOf(const QString& lowered)
{
    if (lowered == u"org.mozilla.firefox" || lowered == u"org.mozilla.firefoxdeveloperedition")
        return Kind::webDocument;
    // The Chromium family, by their Flatpak application ids; release channels add a dotted
    // suffix.
    static constexpr std::array<std::u16string_view, 6> chromiumFamily{
        u"com.google.chrome",  u"org.chromium.chromium", u"com.brave.browser",
        u"com.microsoft.edge", u"com.vivaldi.vivaldi",   u"com.opera.opera"};
    for (std::u16string_view identifier : chromiumFamily) {
        const QStringView prefix(identifier.data(), qsizetype(identifier.size()));
        if (lowered == prefix || (lowered.startsWith(prefix) && lowered.size() > prefix.size() &&
                                  lowered.at(prefix.size()) == u'.'))
            return Kind::addressField;
    }
    return std::nullopt;
}

} // namespace

std::optional<BrowserTarget> BrowserTarget::make(const std::optional<QString>& applicationId,
                                                 const std::optional<QString>& applicationName,
                                                 qint32 processIdentifier)
{
    if (!applicationId)
        return std::nullopt;
    const auto kind = kindOf(text::lowercasedPosix(*applicationId));
    if (!kind)
        return std::nullopt;
    return BrowserTarget{processIdentifier, *applicationId,
                         applicationName.value_or(QStringLiteral("Browser")), *kind};
}

} // namespace pinwell
