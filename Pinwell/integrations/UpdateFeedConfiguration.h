#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace pinwell {

// Where updates come from and the key that signs them, read from the build's information
// entries. Either field is left out when its entry is missing or unusable.
struct UpdateFeedConfiguration {
    static constexpr const char* feedURLKey = "PinwellUpdateFeedURL";
    static constexpr const char* publicEDKeyKey = "PinwellUpdatePublicEDKey";

    std::optional<QUrl> feedURL;        // https only
    std::optional<QString> publicEDKey; // Base64 of exactly 32 bytes, trimmed

    static UpdateFeedConfiguration fromInfoDictionary(const QVariantMap& info);

    bool isValid() const { return feedURL.has_value() && publicEDKey.has_value(); }
    bool operator==(const UpdateFeedConfiguration& other) const = default;
};

// The program's own information entries. The update feed and key are set when the program is
// built (PINWELL_UPDATE_FEED_URL, PINWELL_UPDATE_PUBLIC_ED_KEY); empty settings leave the entries
// out. Linux builds set neither, so they carry no update channel.
QVariantMap ownInfoDictionary();

} // namespace pinwell
