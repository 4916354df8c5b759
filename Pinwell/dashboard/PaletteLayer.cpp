/*
 * Dims the parent widget and centres a panel over it, with a frame around the panel that leaves
 * room for the shadow. setPanel() hands the panel to the frame, and later size changes of the
 * panel or the layer lead back to placePanel(), which places both. Nothing here watches the
 * parent's size, so the owner calls fitToParent() when that changes.
 */
#include "Pinwell/dashboard/PaletteLayer.h"

#include "Eavesly/detail/ShadowCache.h"
#include "Pinwell/dashboard/EntranceEffect.h"
#include "Pinwell/ui-kit/ControlPainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace pinwell {

namespace {

// Room around the panel for its shadow: the blur's reach, and the offset below.
constexpr int sideRoom = int(PaletteLayer::shadowRadius);
// The shadow is shifted down by 12, so the blur of 24 needs 12 above the panel and 36 below it.
constexpr int topRoom = int(PaletteLayer::shadowRadius - PaletteLayer::shadowOffset);
constexpr int bottomRoom = int(PaletteLayer::shadowRadius + PaletteLayer::shadowOffset);

// Holds the panel and draws its shadow behind it.
class PanelFrame : public QWidget {
public:
    explicit PanelFrame(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PalettePanelFrame"));
    }
    QWidget* panel = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!panel)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath outline = controls::continuousRoundedRect(QRectF(panel->geometry()), 16);
        m_shadows.paint(painter, outline, QColor::fromRgbF(0, 0, 0, PaletteLayer::shadowOpacity),
                        PaletteLayer::shadowRadius, PaletteLayer::shadowOffset);
    }

private:
    eavesly::detail::ShadowCache m_shadows;
};

} // namespace

PaletteLayer::PaletteLayer(std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_close(std::move(close)), m_frame(new PanelFrame(this))
{
    setObjectName(QStringLiteral("PaletteLayer"));
}

void PaletteLayer::setPanel(QWidget* panel)
{
    m_panel = panel;
    // The cast holds because the constructor makes m_frame a PanelFrame and nothing replaces it.
    static_cast<PanelFrame*>(m_frame)->panel = panel;
    panel->setParent(m_frame);
    // The panel grows and shrinks with its list; the frame, and with it the shadow, follows.
    panel->installEventFilter(this);
    fitToParent();
}

void PaletteLayer::fitToParent()
{
    // The layer takes its size first, since placePanel() centres the panel by the layer's width.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    if (m_panel)
        m_panel->adjustSize();
    placePanel();
}

void PaletteLayer::placePanel()
{
    if (!m_panel)
        return;
    const QSize size = m_panel->size();
    // The panel itself is centred, not the frame. In a layer 1000 wide, a 600 by 400 panel gives a
    // frame at (176, 60) of 648 by 448, and the panel inside it at (24, 12) lands at (200, 72).
    m_frame->setGeometry((width() - size.width()) / 2 - sideRoom, 72 - topRoom,
                         size.width() + 2 * sideRoom, size.height() + topRoom + bottomRoom);
    m_panel->move(sideRoom, topRoom);
}

void PaletteLayer::playEntrance(platform::Clock& clock)
{
    placePanel();
    // The panel's top edge as a fraction of the frame's height, 12 / 448 in that example, so the
    // growth starts at the panel and not at the shadow's edge.
    const double top = m_frame->height() > 0 ? double(topRoom) / m_frame->height() : 0;
    EntranceEffect::play(m_frame, Entrance{0.96, QPointF(0.5, top), QPointF(0, -8), false}, clock);
}

void PaletteLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

bool PaletteLayer::eventFilter(QObject* watched, QEvent* event)
{
    // placePanel() moves the panel without resizing it, so this does not set itself off again.
    if (watched == m_panel && event->type() == QEvent::Resize)
        placePanel();
    return QWidget::eventFilter(watched, event);
}

void PaletteLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.22f));
}

void PaletteLayer::mousePressEvent(QMouseEvent* event)
{
    // The panel's geometry is relative to the frame and the click to the layer, hence the shift. A
    // click on the shadow's room counts as outside and closes.
    if (!m_panel ||
        !m_panel->geometry().translated(m_frame->pos()).contains(event->position().toPoint()))
        m_close();
    // Accepted in either case, so that the press does not travel on to the dashboard underneath.
    event->accept();
}

} // namespace pinwell
