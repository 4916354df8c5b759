#pragma once

#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QHash>
#include <QImage>
#include <QUuid>
#include <optional>

namespace pinwell {

// The decoded pictures of link previews for the grid's enlarged preview, at most 32, each kept
// with the snapshot it was made from: a cue whose snapshot changed finds nothing until its new
// picture is stored. Main thread only.
class LinkPreviewImageCache {
public:
    static constexpr qsizetype capacity = 32;

    // Stores the picture for the snapshot's cue (making room first when full), or forgets the
    // cue's picture when there is none.
    void store(const std::optional<QImage>& image,
               const std::optional<LinkPreviewSnapshot>& snapshot);
    std::optional<QImage> image(const std::optional<LinkPreviewSnapshot>& snapshot) const;
    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        LinkPreviewSnapshot snapshot;
        QImage image;
    };
    QHash<QUuid, Entry> m_entries;
};

} // namespace pinwell
