/*
 * Decides once per change which picture stands for a cue's place, then paints from that decision.
 * The constructor and setPlaceIcons() both run resolve(), which tries a website, then a folder,
 * then the application, and leaves its answer in m_source and m_image. paintEvent() works from
 * those two fields without looking at the icon map again.
 */
#include "Pinwell/composer/ReturnedPlaceIcon.h"

#include "Pinwell/composer/PlaceIconImage.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/SiteIcon.h"

#include <QPainter>

namespace pinwell {

ReturnedPlaceIcon::ReturnedPlaceIcon(const Continuation& cue, const PlaceIconMap& placeIcons,
                                     ContextApplicationIconCache* applications, QWidget* parent)
    : QWidget(parent), m_cue(cue), m_applications(applications)
{
    setFixedSize(side, side);
    resolve(placeIcons);
}

void ReturnedPlaceIcon::setPlaceIcons(const PlaceIconMap& placeIcons)
{
    resolve(placeIcons);
    update();
}

void ReturnedPlaceIcon::resolve(const PlaceIconMap& placeIcons)
{
    // The application and none outcomes never assign m_image, so an image from an earlier call
    // would otherwise remain.
    m_image.reset();
    const PinwellContext& place = m_cue.context;
    if (const auto key = LinkPreviews::placeIconKey(m_cue)) {
        m_source = Source::website;
        const QImage decoded = QImage::fromData(placeIcons.value(*key));
        if (!decoded.isNull())
            m_image = legibleIcon(decoded);
        // A website cue stops here even when its icon is absent or does not decode: m_image stays
        // empty and paintEvent() hands paintSiteIcon() a null image.
        return;
    }
    if (isFileManagerFolder(place) && place.fileManagerFolder) {
        const auto folder = FileManagerFolderContext::validated(
            place.fileManagerFolder->normalizedURL, place.fileManagerFolder->displayName);
        if (folder) {
            LeaveItThereTarget target{
                LeaveItThereTarget::Folder{folder->displayName, folder->normalizedURL}};
            // m_source becomes folder only once an image exists; a folder that fails validation or
            // yields no image falls through to the application.
            if (auto image = placeIconImage(target, {}, nullptr)) {
                m_source = Source::folder;
                m_image = std::move(image);
                return;
            }
        }
    }
    const auto& application = place.applicationId;
    m_source = application && !application->isEmpty() ? Source::application : Source::none;
}

void ReturnedPlaceIcon::paintEvent(QPaintEvent*)
{
    if (m_source == Source::application) {
        // The application's icon, or the same fallback the composer shows for it.
        QPainter painter(this);
        paintApplicationIcon(painter, QRectF(rect()), m_applications, m_cue.context.applicationId);
        return;
    }
    if (m_source == Source::website) {
        // As every view shows a site: legible, with rounded corners, or the link glyph.
        QPainter painter(this);
        paintSiteIcon(painter, QRectF(rect()), m_image.value_or(QImage()));
        return;
    }
    // Only folder and none reach this point, and a folder always has its image, so this returns
    // for none.
    if (!m_image)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), *m_image);
}

} // namespace pinwell
