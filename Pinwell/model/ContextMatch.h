#pragma once

#include "Pinwell/model/PinWellScope.h"
#include "Pinwell/model/RawValue.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

struct Continuation;
struct PinwellContext;
struct ContextMatchKeys;
struct MatchableCue;

// How well the current place matches a cue's place. A cue is in its place when the score reaches
// the cue's `requiredMatchScore` (greater than or equal).
struct ContextMatch {
    enum class Confidence { none, application, window, exactResource };

    double score = 0.0;
    Confidence confidence = Confidence::none;

    bool operator==(const ContextMatch&) const = default;

    static ContextMatch noMatch() { return {}; }

    // Scores the current place against the cue, by the rule of the cue's wake scope; a cue saved
    // without a scope is scored by the legacy rules.
    static ContextMatch evaluate(const Continuation& cue, const PinwellContext& current);
    // The same with every fixed form prepared once: a cue list is prepared when it changes and
    // the current place once per observation.
    static ContextMatch evaluate(const MatchableCue& cue, const ContextMatchKeys& current);

    // The rules for cues saved without a wake scope: same application (exact identifier), then
    // titles, addresses, document paths and display.
    static ContextMatch legacyScore(const PinwellContext& cuePlace, const PinwellContext& current);
    static ContextMatch legacyScore(const ContextMatchKeys& cuePlace,
                                    const ContextMatchKeys& current);
};

template <> struct EnumTexts<ContextMatch::Confidence> {
    static constexpr std::array<std::u16string_view, 4> texts{u"none", u"application", u"window",
                                                              u"exactResource"};
};

// The score a cue needs in the current place.
double requiredMatchScore(const Continuation& cue);

// The address key of the legacy rules: any scheme, fragment removed, scheme and host lower-cased,
// default ports and one trailing "/" of a longer path removed; "www." and the query kept.
std::optional<QString> legacyPageKey(const std::optional<QString>& address);

// Whether two places differ by the legacy rules (identifier, address key, folded title).
bool isDifferentPlace(const PinwellContext& a, const PinwellContext& b);

// The title trimmed, case and diacritic folded in the user's current locale, white-space runs
// made one space; nothing when it trims to empty.
std::optional<QString> foldedWindowTitle(const std::optional<QString>& title);

} // namespace pinwell
