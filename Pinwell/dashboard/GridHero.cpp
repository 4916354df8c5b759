#include "Pinwell/dashboard/GridHero.h"

#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/dashboard/LinkPreviewImageCache.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/FileTypeIcon.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/integrations/LinkPreviewService.h"
#include "Pinwell/integrations/OffThread.h"
#include "Pinwell/languages/LanguageStore.h"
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
    QIcon glyph;
    if (cue.payload.as<ContinuationPayload::File>())
        glyph = fileTypeIcon(cue.payload);
    else if (const auto link = image(kindIcon(cue.type())))
        glyph = link->icon(PinwellPalette::grey880());
    m_icon->setPixmap(glyph.pixmap(QSize(64, 64), devicePixelRatioF()));
    column->addWidget(m_icon);
    m_summary = new QLabel(this);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignCenter);
    const auto* link = cue.payload.as<ContinuationPayload::Link>();
    m_summary->setText(link ? linkCueCardTitle(preview, link->url, language.textForm())
                            : cue.payload.summary(language));
    pinwellWindowText(m_summary, PinwellTextStyle::body, PinwellPalette::grey880(), std::nullopt,
                      language);
    column->addWidget(m_summary);
    column->addStretch(1);

    if (link) {
        if (const std::optional<QImage> cached = m_pictures.image(preview))
            setPicture(cached);
        else
            prepareLinkPicture(preview);
    } else if (cue.payload.as<ContinuationPayload::File>() && m_thumbnails) {
        const QPointer<GridHero> self(this);
        m_thumbnailRequest =
            m_thumbnails->request(cue.payload, [self](std::optional<ThumbnailResult> result) {
                if (self && result && !result->image.isNull())
                    self->setPicture(result->image);
            });
    }
}

GridHero::~GridHero()
{
    if (m_thumbnails && !m_thumbnailRequest.isNull())
        m_thumbnails->withdraw(m_thumbnailRequest);
}

QCoro::Task<void> GridHero::prepareLinkPicture(std::optional<LinkPreviewSnapshot> preview)
{
    if (!preview || !preview->image)
        co_return;
    const QPointer<GridHero> self(this);
    auto preparing = runOffThread([data = *preview->image] {
        const std::optional<QByteArray> hero = LinkPreviewService::heroImageData(data);
        return hero ? DecodedImages::decode(*hero, maximumPictureBytes, maximumPictureSide)
                    : QImage();
    });
    const QImage prepared = co_await std::move(preparing);
    if (!self)
        co_return;
    const std::optional<QImage> picture =
        prepared.isNull() ? std::nullopt : std::optional<QImage>(prepared);
    m_pictures.store(picture, preview);
    setPicture(picture);
}

void GridHero::setPicture(const std::optional<QImage>& picture)
{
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
    const QSize fitted = m_picture->size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect().center());
    painter.drawImage(target, *m_picture);
}

} // namespace pinwell
