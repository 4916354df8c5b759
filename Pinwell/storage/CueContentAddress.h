#pragma once

#include "Pinwell/model/Continuation.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace pinwell {

// The web address in a text: trimmed, without inner white space, http or https with a host.
std::optional<QUrl> webURL(const QString& text);

// The address of the page a note cue was left on, when its place is a page in a supported
// browser that carries an address.
std::optional<QUrl> pageURL(const Continuation& cue);

} // namespace pinwell
