#pragma once

#include "Pinwell/context/BrowserTarget.h"
#include "Pinwell/model/RawValue.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// How much of the browser in front can be read.
enum class BrowserContextAccessState {
    notBrowser,
    disabled, // browser reading is switched off (set by the context engine only)
    full,     // an address was read
    titleOnly,
    permissionDenied,
    unsupported,
};

enum class BrowserContextSource { accessibility, browserOnly };
enum class BrowserContextConfidence { application, windowTitle, exactPage };
enum class BrowserContextCapability { application, title, page };

template <> struct EnumTexts<BrowserContextSource> {
    static constexpr std::array<std::u16string_view, 2> texts{u"accessibility", u"browserOnly"};
};
template <> struct EnumTexts<BrowserContextConfidence> {
    static constexpr std::array<std::u16string_view, 3> texts{u"application", u"windowTitle",
                                                              u"exactPage"};
};
template <> struct EnumTexts<BrowserContextCapability> {
    static constexpr std::array<std::u16string_view, 3> texts{u"application", u"title", u"page"};
};

// What a reader saw of the active tab; never both fields absent.
struct BrowserTabSnapshot {
    std::optional<QString> title;
    std::optional<QString> urlString;

    bool operator==(const BrowserTabSnapshot&) const = default;
};

struct BrowserTabReadResult {
    std::optional<BrowserTabSnapshot> snapshot;
    BrowserContextAccessState accessState = BrowserContextAccessState::unsupported;
    BrowserContextSource source = BrowserContextSource::browserOnly;

    bool operator==(const BrowserTabReadResult&) const = default;

    // The result of a title and an address, each trimmed and dropped when empty: `full` with an
    // address, `titleOnly` with only a title, `unsupported` without a snapshot otherwise.
    static BrowserTabReadResult make(const std::optional<QString>& title,
                                     const std::optional<QString>& urlString,
                                     BrowserContextSource source);
};

// Reads the active tab of a browser. Never fails: every problem becomes an access state.
class BrowserContextProvider {
public:
    virtual ~BrowserContextProvider() = default;
    virtual QCoro::Task<BrowserTabReadResult> readActiveTab(BrowserTarget target) = 0;
};

} // namespace pinwell
