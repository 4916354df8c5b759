#pragma once

#include "Pinwell/model/PinWellScope.h"

#include <QString>
#include <optional>

// Context keys: texts that name a place at the width of a wake scope. They are stored in the cue
// file, so their exact text is part of the file format.
namespace pinwell {

struct PinwellContext;

// The key of a place under a scope: "page::", "website::" or "browser::" keys for the browser
// scopes, and for the application scope a file manager selection, Framer project, document, file
// manager folder or application key (in that order of precedence).
QString contextKey(const PinwellContext& place, PinWellScope scope);

// A stored key in the form a key of the same place is computed in now. Page and website keys
// stored by earlier versions may hold the site's host in another form, escapes in lower case or
// more than one trailing slash; their address or domain is put in canonical form again. Every
// other key is returned as it is.
QString canonicalContextKey(const QString& storedKey);

// Trimmed, case and diacritic folded and lower-cased in "en_US_POSIX", white-space runs made one
// space.
QString foldedKeyText(const QString& text);

// foldedKeyText(a) + "::" + foldedKeyText(b), an absent b counting as empty.
QString placeKeyComponent(const QString& a, const std::optional<QString>& b);

} // namespace pinwell
