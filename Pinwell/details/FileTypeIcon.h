#pragma once

#include "Pinwell/model/ContinuationPayload.h"

#include <QIcon>
#include <QImage>

namespace pinwell {

// The icon theme's picture for a file payload's kind, read from the extension of its display name
// only (the file itself is never touched): the generic file icon for names without a known type
// and for payloads that are not files.
QIcon fileTypeIcon(const ContinuationPayload& payload);
QIcon folderIcon();
// An icon drawn at the size thumbnails are made in.
QImage iconImage(const QIcon& icon);

} // namespace pinwell
