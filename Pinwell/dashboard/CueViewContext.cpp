/*
 * Looks up a place's icon data and asks the decoder for its image; an unknown key and an undecoded
 * icon both give a null image.
 */
#include "Pinwell/dashboard/CueViewContext.h"

#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/notch-model/LinkPreviews.h"

namespace pinwell {

QImage siteIcon(const CueViewContext& context, const QString& key)
{
    const auto data = context.previews.placeIcons().constFind(key);
    if (data == context.previews.placeIcons().cend())
        return QImage();
    return context.siteIcons.image(*data).value_or(QImage());
}

} // namespace pinwell
