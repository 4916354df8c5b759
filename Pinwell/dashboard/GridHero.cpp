/*
 * Builds the icon and text first and looks for a picture afterwards, so there is something to see
 * while one is prepared or when none comes. A link's picture comes from the shared cache or from
 * prepareLinkPicture, a file's from the thumbnail callback; they all end in setPicture, which
 * hides the icon and text and leaves the drawing to paintEvent. A result may arrive after the
 * widget is gone, so both late paths check a QPointer first. The two caches must outlive the
 * widget.
 */
#include "Pinwell/dashboard/GridHero.h"

#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/dashboard/LinkPreviewImageCache.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/FileTypeIcon.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/integrations/LinkPreviewService.h"
#include "Pinwell/integrations/OffThread.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TemplateImage.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace pinwell {

namespace {

// Prepared preview images are JPEGs of at most 640 pixels; a little room above that.
constexpr qsizetype maximumPictureBytes = 4 * 1024 * 1024;
constexpr int maximumPictureSide = 4096;

} // namespace

GridHero::GridHero(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
                   const LanguageStore& language, LinkPreviewImageCache& pictures,
                   CueFileThumbnailCache* thumbnails, QWidget* parent)
    : QWidget(parent), m_pictures(pictures), m_thumbnails(thumbnails)
{
    setAccessibleName(language.lookup(QStringLiteral("Attachment preview")));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    // Until there is a picture: a file's type icon fitted into 64 points, any other cue's link
    // glyph at 32 points, over the cue's one-line text.
    const bool isFile = cue.payload.as<ContinuationPayload::File>() != nullptr;
    QIcon glyph;
    if (isFile)
        glyph = fileTypeIcon(cue.payload);
    else if (const auto link = image(Hugeicon::link))
        glyph = link->icon(PinwellPalette::grey950());
    const int side = isFile ? 64 : 32;
    m_icon->setPixmap(glyph.pixmap(QSize(side, side), devicePixelRatioF()));
    setHiddenFromAccessibility(m_icon, true);
    column->addWidget(m_icon);
    // A link's address breaks after its slashes and reads left to right in every language.
    const auto* link = cue.payload.as<ContinuationPayload::Link>();
    m_summary = new LineLimitedLabel(link ? laidOutAddress(link->url, language.textForm())
                                          : cue.payload.summary(language),
                                     3, Qt::ElideRight, this);
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setObjectName(QStringLiteral("heroSummary"));
    pinwellWindowText(m_summary, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                      std::nullopt, language);
    column->addWidget(m_summary);
    column->addStretch(1);

    // Comes last because setPicture needs both the icon and the label, and a cached picture
    // reaches it at once. Other kinds of cue keep the icon and text.
    if (cue.payload.as<ContinuationPayload::Link>()) {
        if (const std::optional<QImage> cached = m_pictures.image(preview))
            setPicture(cached);
        else
            prepareLinkPicture(preview);
    } else if (cue.payload.as<ContinuationPayload::File>() && m_thumbnails) {
        const QPointer<GridHero> self(this);
        // The id is kept so that the destructor can withdraw the request. An empty result or a
        // null image leaves the icon and text in place.
        m_thumbnailRequest =
            m_thumbnails->request(cue.payload, [self](std::optional<ThumbnailResult> result) {
                if (self && result && !result->image.isNull())
                    self->setPicture(result->image);
            });
    }
}

GridHero::~GridHero()
{
    // The id is still null when no thumbnail was asked for, and then there is nothing to withdraw.
    if (m_thumbnails && !m_thumbnailRequest.isNull())
        m_thumbnails->withdraw(m_thumbnailRequest);
}

// Runs at once as far as the co_await and goes on when the worker is done; the constructor drops
// the task, which does not stop it. The preview is taken by value because a reference could dangle
// by the time it is used as the key for the cache.
QCoro::Task<void> GridHero::prepareLinkPicture(std::optional<LinkPreviewSnapshot> preview)
{
    if (!preview || !preview->image)
        co_return;
    const QPointer<GridHero> self(this);
    // The worker has its own copy of the data and touches no member, so the widget may go while it
    // runs. A null QImage reports a failure.
    auto preparing = runOffThread([data = *preview->image] {
        const std::optional<QByteArray> hero = LinkPreviewService::heroImageData(data);
        return hero ? DecodedImages::decode(*hero, maximumPictureBytes, maximumPictureSide)
                    : QImage();
    });
    const QImage prepared = co_await std::move(preparing);
    // Must come before any use of a member, m_pictures included, since the widget may have been
    // destroyed during the wait.
    if (!self)
        co_return;
    const std::optional<QImage> picture =
        prepared.isNull() ? std::nullopt : std::optional<QImage>(prepared);
    m_pictures.store(picture, preview);
    setPicture(picture);
}

void GridHero::setPicture(const std::optional<QImage>& picture)
{
    // An empty picture brings the icon and text back, so a failed preparation ends in the same
    // look as the start.
    m_picture = picture;
    m_icon->setVisible(!picture);
    m_summary->setVisible(!picture);
    update();
}

void GridHero::paintEvent(QPaintEvent*)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole picture is fitted in, and a small one is enlarged: 640 by 360 in a widget of 680
    // by 520 becomes 680 by 382, with 69 points free above and below.
    const QSize fitted = m_picture->size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect().center());
    painter.drawImage(target, *m_picture);
}

} // namespace pinwell
