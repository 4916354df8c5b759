#pragma once

#include "Pinwell/model/PinWellScope.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

struct Continuation;
struct PinwellContext;

// The fixed forms of one place that context matching compares, each computed once.
struct ContextMatchKeys {
    // Scoped rules.
    std::optional<QString> applicationIdForm; // trimmed, lower-cased; absent when empty
    std::optional<QString> canonicalURL;
    std::optional<QString> domain;
    bool hasFileManagerSelectedItem = false;
    bool hasFramerProject = false;
    bool hasDocumentContext = false;
    bool isFileManagerFolder = false;
    std::optional<QString> fileManagerSelectedItemKey;
    std::optional<QString> framerProjectURL; // of the valid project
    std::optional<QString> documentIdentityKey;
    std::optional<QString>
        fileManagerFolderURL; // of the validated folder of a file manager folder place

    // Legacy rules.
    std::optional<QString> applicationId; // as stored
    std::optional<QString> legacyPageKey;
    std::optional<QString> documentPath; // trimmed; absent when empty
    std::optional<QString> foldedWindowTitle;
    bool hasWindowTitle = false; // the title trims to something
    std::optional<QString> displayIdentifier;

    ContextMatchKeys() = default;
    explicit ContextMatchKeys(const PinwellContext& place);
};

// An application identifier as the scoped rules compare it: trimmed and lower-cased; absent when
// it trims to nothing.
std::optional<QString> applicationIdForm(const std::optional<QString>& identifier);

// The score a cue of this scope, left at this place, needs.
double requiredMatchScore(std::optional<PinWellScope> wakeScope, const ContextMatchKeys& place);

// A cue ready to be matched many times: its place's keys and its required score.
struct MatchableCue {
    QUuid id;
    std::optional<PinWellScope> wakeScope;
    ContextMatchKeys place;
    double requiredScore = 0.0;

    explicit MatchableCue(const Continuation& cue);
};

} // namespace pinwell
