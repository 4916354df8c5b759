#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

namespace pinwell {

// How a card's picture area is drawn: the pointer over the card, which hover layers it shows, and
// the card text size (9 to 28 points; none: the fixed default sizes).
struct CuePreviewStyle {
    bool isHovered = false;
    // How far the card has moved to its hover look (0 to 1, as `CardMotion::hover` eases it): the
    // hover layers fade in and the picture blurs with it. None: at once from `isHovered`.
    std::optional<double> hoverProgress;
    bool showsIdentityOnHover = false;
    bool showsContentOnHover = true;
    std::optional<double> cardTextSize;
    bool reduceMotion = false;
    // Room left free under an image file's attachment count, for what the card lays over the
    // picture's bottom edge (the grid card's footer).
    double bottomInset = 0;
};

// The pictures a card has so far: a link's hero image and site icon, or an image file's
// thumbnail (in `image`). Absent pictures fall back to the card fill, the link glyph or the
// file's type icon.
struct CuePreviewImages {
    QImage image;
    QImage favicon;
};

// The picture area of a cue card, filling exactly `rect`: the note's first lines, the first
// checklist steps, a link's image with its site and (on hover) its title, an image file's
// picture, or any other file's type icon and name. Outside text is drawn as written.
void paintCuePreview(QPainter& painter, const QRectF& rect, const Continuation& cue,
                     const std::optional<LinkPreviewSnapshot>& preview,
                     const CuePreviewImages& images, const CuePreviewStyle& style,
                     const LanguageStore& language);

// The lines of a note that fit `height`: at least one.
int notePreviewLineLimit(double height, std::optional<double> cardTextSize);
// The checklist steps that fit `height`: 0 to 3.
int checklistPreviewRowLimit(double height, std::optional<double> cardTextSize);
// The identity glyph's side: 28 on cards at least 52 high, else 20.
int identityGlyphSize(double height);
// `image` softened as by a Gaussian blur of about `radius` pixels (three box passes); its edges
// stay as bright as its inside.
QImage blurredImage(const QImage& image, int radius);

} // namespace pinwell
