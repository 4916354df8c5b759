#include "Pinwell/details/VerifiedFilePreview.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pinwell {

QSize PreviewOverlayButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 2 * 12, 32};
}

void PreviewOverlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    QPainterPath shape;
    shape.addRoundedRect(plate, 10, 10);
    const double opacity = isDown() ? 0.82 : m_hovering ? 0.75 : 0.65;
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, opacity));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.16), 0.75));
    painter.drawPath(shape);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.95));
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter, text());
}

void PreviewOverlayButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QPushButton::enterEvent(event);
}

void PreviewOverlayButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QPushButton::leaveEvent(event);
}

VerifiedFilePreview::VerifiedFilePreview(ContinuationPayload payload, QString buttonTitle,
                                         bool usesOverlayStyle, QWidget* parent,
                                         FilePreviewWindow* panel,
                                         const platform::FileBookmarks& files,
                                         const LanguageStore& language, platform::Clock& clock)
    : QWidget(parent), m_payload(std::move(payload)), m_language(language),
      m_buttonTitle(std::move(buttonTitle))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignTop);
    const QString title = m_language.lookup(m_buttonTitle);
    m_button =
        usesOverlayStyle ? new PreviewOverlayButton(title, this) : new QPushButton(title, this);
    m_button->setAccessibleDescription(
        m_language.lookup(QStringLiteral("Opens the attachment in a preview window")));
    m_errorLabel = new QLabel(this);
    m_errorLabel->setStyleSheet("color: rgba(255, 255, 255, 60%);");
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_errorLabel->hide();
    layout->addWidget(m_button, 0, Qt::AlignLeading);
    // The whole width: a wrapped text laid out narrower than the room it was measured for would
    // need more lines than it is given.
    layout->addWidget(m_errorLabel);
    m_host = new FilePreviewPanelHost(this, panel, files, clock);
    connect(m_button, &QPushButton::clicked, this, &VerifiedFilePreview::press);
    updateHost();
}

void VerifiedFilePreview::setPayload(const ContinuationPayload& payload)
{
    if (payload == m_payload)
        return;
    m_payload = payload;
    m_request = 0;
    setError(std::nullopt);
    updateHost();
}

void VerifiedFilePreview::press()
{
    setError(std::nullopt);
    ++m_request;
    updateHost();
}

void VerifiedFilePreview::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_errorLabel->setText(m_error ? m_language.lookup(*m_error) : QString());
    m_errorLabel->setVisible(m_error.has_value());
    if (m_error)
        emit errorShown();
}

void VerifiedFilePreview::updateHost()
{
    const QPointer<VerifiedFilePreview> self(this);
    m_host->update(m_payload, m_request, [self](const QString& text) {
        if (self)
            self->setError(text);
    });
}

} // namespace pinwell
