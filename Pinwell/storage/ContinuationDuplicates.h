#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/RepositoryError.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The checks the repository runs on every cue it stores, and its test for a cue that is
// already waiting at the same place.
namespace pinwell::duplicates {

// A cue with additional attachments must be a file cue whose attachments all have absolute
// paths, distinct identities and distinct standardised paths.
bool validateAttachmentGroup(const Continuation& cue);

// The stored cue that `cue` duplicates, or nothing. A stored cue with the same identity is
// either the same cue (answered even when done or set aside) or a clash, which fails with
// continuationAlreadyExists. Otherwise the first pending stored cue with the same content at the
// same place is answered.
platform::Result<std::optional<Continuation>, RepositoryError>
findDuplicate(const Continuation& cue, const QList<Continuation>& stored, const QDateTime& now);

// The same content, messages, reminder, page and place (the identity and pending state aside).
bool isSameCue(const Continuation& stored, const Continuation& cue);

} // namespace pinwell::duplicates
