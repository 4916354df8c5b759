#pragma once

#include <QImage>

namespace pinwell {

// A picture of a file: a rendering of its content (`isThumbnail`), or an icon of its kind.
struct ThumbnailResult {
    QImage image;
    bool isThumbnail = false;

    bool operator==(const ThumbnailResult& other) const
    {
        return isThumbnail == other.isThumbnail && image == other.image;
    }
};

} // namespace pinwell
