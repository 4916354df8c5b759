/*
 * Turns the place a note is left at into a picture and a name by visiting the variant inside the
 * target. Folders and files go through the icon theme and applications through the cache, and
 * either way may end with no icon. The remaining kind is handled as a website, which falls back to
 * a link glyph painted once and then shared.
 */
#include "Pinwell/composer/PlaceIconImage.h"

#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/SiteIcon.h"
#include "Pinwell/ui-kit/TemplateImage.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QUrl>

namespace pinwell {
namespace {

constexpr int iconPixels = 64; // drawn at 15 points and up, sharp at twice the density

std::optional<QImage> fromIcon(const QIcon& icon)
{
    if (icon.isNull())
        return std::nullopt;
    // An icon may hold smaller pictures only, and QIcon does not enlarge them, so the result can
    // be under 64 pixels wide; whoever draws it has to scale.
    const QPixmap pixmap = icon.pixmap(QSize(iconPixels, iconPixels));
    // A non-null icon can still have no picture to give, hence the second check.
    if (pixmap.isNull())
        return std::nullopt;
    return pixmap.toImage();
}

// The icon of a file or folder by its name alone: no file is opened or examined, so a path on a
// hung mount never blocks.
std::optional<QImage> fileIcon(const QString& urlText, bool folder)
{
    // Strict parsing makes a malformed address invalid, where the default mode would try to repair
    // it.
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    if (folder)
        return fromIcon(QIcon::fromTheme(QStringLiteral("folder")));
    // MatchExtension is what keeps the file closed: the default mode may read its contents to find
    // the type.
    const QMimeType kind =
        QMimeDatabase().mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(kind.iconName());
    // Falls back from the exact type to its family and then to a plain text sheet: a PNG tries
    // “image-png”, then “image-x-generic”, then “text-x-generic”.
    if (icon.isNull())
        icon = QIcon::fromTheme(kind.genericIconName(),
                                QIcon::fromTheme(QStringLiteral("text-x-generic")));
    return fromIcon(icon);
}

// The link glyph as every view shows a site without an icon, made once.
const QImage& linkFallback()
{
    static const QImage fallback = [] {
        QImage canvas(iconPixels, iconPixels, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        paintSiteIcon(painter, QRectF(0, 0, iconPixels, iconPixels), QImage());
        return canvas;
    }();
    return fallback;
}

} // namespace

std::optional<QImage> placeIconImage(const LeaveItThereTarget& target,
                                     const PlaceIconMap& placeIcons,
                                     ContextApplicationIconCache* applications)
{
    return std::visit(
        [&](const auto& place) -> std::optional<QImage> {
            using Place = std::decay_t<decltype(place)>;
            if constexpr (std::is_same_v<Place, LeaveItThereTarget::Folder>) {
                return fileIcon(place.url, true);
            } else if constexpr (std::is_same_v<Place, LeaveItThereTarget::File>) {
                return fileIcon(place.url, false);
            } else if constexpr (std::is_same_v<Place, LeaveItThereTarget::Application>) {
                if (!applications)
                    return std::nullopt;
                const std::optional<QIcon> icon = applications->icon(place.applicationId);
                return icon ? fromIcon(*icon) : std::nullopt;
            } else {
                // Takes each kind not named above, so a new kind without a `domain` will not
                // compile until it gets its own branch.
                const auto data = placeIcons.constFind(LinkPreviews::placeIconKey(place.domain));
                if (data != placeIcons.cend()) {
                    // Stored bytes that cannot be decoded give a null image and lead to the glyph,
                    // just as a missing entry does.
                    const QImage decoded = QImage::fromData(*data);
                    if (!decoded.isNull())
                        return legibleIcon(decoded);
                }
                return linkFallback();
            }
        },
        target.value);
}

QString targetName(const LeaveItThereTarget& target)
{
    return std::visit(
        [](const auto& place) -> QString {
            using Place = std::decay_t<decltype(place)>;
            // Each kind other than a website must have a `name`, or this does not compile.
            if constexpr (std::is_same_v<Place, LeaveItThereTarget::Website>)
                return place.domain;
            else
                return place.name;
        },
        target.value);
}

} // namespace pinwell
