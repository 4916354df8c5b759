#include "Pinwell/notch/PinwellCompactView.h"

#include "Pinwell/composer/CaptureHintVideo.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/PeekFaceView.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pinwell {

namespace {

constexpr double peekButtonHeight = 35;
constexpr double savedPillHeight = 28;
constexpr double peekSpacing = 11;
constexpr double peekPadding = 16;

void drawCheckmark(QPainter& painter, QPointF centre, double size)
{
    QPainterPath path;
    path.moveTo(centre + QPointF(-size * 0.45, 0));
    path.lineTo(centre + QPointF(-size * 0.1, size * 0.35));
    path.lineTo(centre + QPointF(size * 0.45, -size * 0.4));
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

PinwellCompactView::PinwellCompactView(NotchViewModel& model, bool bottomAttached,
                                       double housingWidth, QWidget* parent)
    : QWidget(parent), m_model(model), m_peekFace(new PeekFaceView(this)),
      m_bottomAttached(bottomAttached), m_housingWidth(housingWidth)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    const auto follow = [this] { refresh(); };
    connect(&model, &NotchViewModel::displayStateChanged, this, follow);
    connect(&model, &NotchViewModel::stateChanged, this, follow);
    connect(&model, &NotchViewModel::isCaptureHintChanged, this, follow);
    connect(&model, &NotchViewModel::isPeekHoveredChanged, this, follow);
    connect(&model, &NotchViewModel::leaveItThereConfirmationChanged, this, follow);
    connect(&LanguageStore::shared(), &LanguageStore::selectionChanged, this, follow);
    refresh();
}

void PinwellCompactView::setBottomAttached(bool bottomAttached)
{
    m_bottomAttached = bottomAttached;
    refresh();
}

void PinwellCompactView::setHousingWidth(double width)
{
    m_housingWidth = width;
    refresh();
}

QString PinwellCompactView::summary() const
{
    const auto* attached = std::get_if<NotchState::Attached>(&m_model.state().value);
    return attached ? LanguageStore::localized(attached->summary) : QString();
}

QString PinwellCompactView::shownText() const
{
    switch (m_face) {
    case Face::none:
        return {};
    case Face::peek:
        return m_model.isPeekHovered() ? LanguageStore::localized(m_model.sleepingTitle())
                                       : QString();
    case Face::saved:
    case Face::savedAroundHousing:
        return summary();
    }
    return {};
}

void PinwellCompactView::refresh()
{
    const bool peeking = m_model.displayState() == NotchDisplayState::peeking;
    const bool attached = m_model.state().kind() == NotchState::Kind::attached;
    if (!peeking)
        m_face = Face::none;
    else if (attached)
        m_face = m_housingWidth > 0 ? Face::savedAroundHousing : Face::saved;
    else
        m_face = Face::peek;

    // A capture hint shows the clip, 34 by 24 in the face's 54 by 24 place; each new hint
    // plays it from the start. With reduced motion the face stays.
    const bool clip = m_face == Face::peek && m_model.isCaptureHint() && !systemReducesMotion();
    if (!clip && m_hintVideo) {
        m_hintVideo->hide();
        m_hintVideo->deleteLater();
        m_hintVideo = nullptr;
    }
    if (clip && !m_hintVideo) {
        m_hintVideo = new CaptureHintVideo(false, this);
        m_hintVideo->resize(34, 24);
        m_hintVideo->show();
    }
    m_peekFace->setVisible(m_face == Face::peek && !clip);
    const QRectF content = contentRect(peekButtonHeight);
    m_peekFace->move(int(content.x() + peekPadding),
                     int(content.y() + (content.height() - 24) / 2));
    if (m_hintVideo)
        m_hintVideo->move(int(content.x() + peekPadding + 10),
                          int(content.y() + (content.height() - 24) / 2));

    switch (m_face) {
    case Face::none:
        setAccessibleName({});
        setAccessibleDescription({});
        break;
    case Face::peek:
        setAccessibleName(LanguageStore::localized(m_model.sleepingTitle()));
        setAccessibleDescription(LanguageStore::localized(QStringLiteral("Expands Pinwell")));
        break;
    case Face::saved:
    case Face::savedAroundHousing: {
        // Read out verbatim, as the view model wrote it.
        const auto* a = std::get_if<NotchState::Attached>(&m_model.state().value);
        setAccessibleName(a ? a->summary : QString());
        setAccessibleDescription({});
        break;
    }
    }
    update();
}

QRectF PinwellCompactView::contentRect(double height) const
{
    // The content sits at the bottom edge of a top pill and at the top of a bottom one.
    const double y = m_bottomAttached ? 0 : std::max(0.0, this->height() - height);
    return {0, y, double(width()), height};
}

void PinwellCompactView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void PinwellCompactView::paintEvent(QPaintEvent*)
{
    if (m_face == Face::none)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Qt::LayoutDirection direction = layoutDirection();

    if (m_face == Face::savedAroundHousing) {
        const QRectF row(0, 0, width(), height());
        drawCheckmark(painter, QPointF(56, row.center().y()), 11);
        const QRectF text(112 + m_housingWidth, 0, 96 - 16, row.height());
        painter.setFont(windowTextFont(PinwellTextStyle::metadata));
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.95));
        painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, summary());
        return;
    }

    if (m_face == Face::saved) {
        const QRectF row = contentRect(savedPillHeight).adjusted(10, 0, -10, 0);
        QFont font = windowTextFont(PinwellTextStyle::navigationMedium);
        const QString text = summary();
        const double available = row.width() - 17;
        QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) > available) {
            // Shrink to at most 0.85 of the size before the text is cut.
            const double scale = std::max(0.85, available / metrics.horizontalAdvance(text));
            font.setPointSizeF(font.pointSizeF() * scale);
            metrics = QFontMetricsF(font);
        }
        const QString shown = metrics.elidedText(text, Qt::ElideRight, available);
        const double total = 11 + 6 + metrics.horizontalAdvance(shown);
        double x = row.center().x() - total / 2;
        const double checkX =
            direction == Qt::RightToLeft ? row.center().x() + total / 2 - 5.5 : x + 5.5;
        drawCheckmark(painter, QPointF(checkX, row.center().y()), 11);
        const QRectF textRect(direction == Qt::RightToLeft ? x : x + 17, row.y(), total - 17,
                              row.height());
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
        return;
    }

    if (!m_model.isPeekHovered())
        return;
    const QRectF row = contentRect(peekButtonHeight);
    const double titleX = row.x() + peekPadding + 54 + peekSpacing;
    const QRectF title(titleX, row.y(), std::max(0.0, row.right() - peekPadding - titleX),
                       row.height());
    const QFont font = windowTextFont(PinwellTextStyle::navigationMedium);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.95));
    const QString text = QFontMetricsF(font).elidedText(
        LanguageStore::localized(m_model.sleepingTitle()), Qt::ElideRight, title.width());
    painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft, text);
}

void PinwellCompactView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_face != Face::none)
        m_model.setPeekHovered(true);
}

void PinwellCompactView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_face != Face::none)
        m_model.setPeekHovered(false);
}

void PinwellCompactView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_face == Face::peek && event->button() == Qt::LeftButton &&
        contentRect(peekButtonHeight).contains(event->position()))
        m_model.openComposerFromCaptureHint();
}

} // namespace pinwell
