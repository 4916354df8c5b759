/*
 * Keeps one picture per cue, keyed by the cue's ID, and gives it back only while the caller's
 * snapshot equals the one stored with it.
 */
#include "Pinwell/dashboard/LinkPreviewImageCache.h"

namespace pinwell {

void LinkPreviewImageCache::store(const std::optional<QImage>& image,
                                  const std::optional<LinkPreviewSnapshot>& snapshot)
{
    if (!snapshot)
        return;
    if (!image) {
        m_entries.remove(snapshot->cueID);
        return;
    }
    // A cue that already has an entry replaces it without dropping another; otherwise the hash's
    // first entry goes, which is not necessarily the oldest.
    if (m_entries.size() >= capacity && !m_entries.contains(snapshot->cueID))
        m_entries.erase(m_entries.begin());
    m_entries.insert(snapshot->cueID, Entry{*snapshot, *image});
}

std::optional<QImage>
LinkPreviewImageCache::image(const std::optional<LinkPreviewSnapshot>& snapshot) const
{
    if (!snapshot)
        return std::nullopt;
    const auto found = m_entries.constFind(snapshot->cueID);
    if (found == m_entries.cend() || !(found->snapshot == *snapshot))
        return std::nullopt;
    return found->image;
}

} // namespace pinwell
