#pragma once

#include "Pinwell/languages/LocaleTextForm.h"
#include "Pinwell/model/ContinuationPayload.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QString>
#include <optional>

namespace pinwell {

// The title of a link cue: the preview's trimmed title, else the preview's host as stored, else
// the link as written.
QString linkCueTitle(const std::optional<LinkPreviewSnapshot>& preview, const QString& link);

// A web address as a card lays it out on its lines: a line may break after one of its slashes,
// never at a hyphen inside a word ("time-zones"), and in right-to-left text it runs left to right
// as one piece, so that no slash or hyphen moves to its other end.
QString laidOutAddress(const QString& address, const LocaleTextForm& form);

// linkCueTitle as a card lays it out: an address or host in its stead (laidOutAddress).
QString linkCueCardTitle(const std::optional<LinkPreviewSnapshot>& preview, const QString& link,
                         const LocaleTextForm& form);

// The site of a link cue: the preview's trimmed site name as it is, else the link's domain or
// the preview's host, without a leading "www.".
QString linkSiteLabel(const std::optional<LinkPreviewSnapshot>& preview, const QString& link);

// The host shown under a link: the link's domain, else the preview's host, else empty; without a
// leading "www.".
QString linkHostLabel(const std::optional<LinkPreviewSnapshot>& preview, const QString& link);

// The title of the details view's link content: the preview's trimmed title, else the host
// label, else the link.
QString linkDetailTitle(const std::optional<LinkPreviewSnapshot>& preview, const QString& link);

// The address as shown: without an http or https scheme, and without a lone trailing "/" when
// the path is only "/" and there is no query or fragment.
QString displayAddress(const QString& link);

// Whether a file payload names an image by the extension of its display name.
bool isImageFile(const ContinuationPayload& payload);

} // namespace pinwell
