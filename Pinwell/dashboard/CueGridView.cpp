#include "Pinwell/dashboard/CueGridView.h"

#include "Pinwell/dashboard/AnimatedScroll.h"
#include "Pinwell/dashboard/CueCardDelegate.h"
#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardMotion.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/PaintedControlButton.h"
#include "Pinwell/dashboard/SpringMotion.h"
#include "Pinwell/details/VerifiedFilePreview.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <cmath>

namespace pinwell {

CueGridView::CueGridView(const CueViewContext& context, CueListModel* model, DashboardState& state,
                         CueActions actions, platform::Clock& clock,
                         CueFileThumbnailCache* thumbnails, QWidget* parent)
    : QListView(parent), m_context(context), m_model(model), m_state(state),
      m_actions(std::move(actions)),
      m_delegate(new CueCardDelegate(context, clock, thumbnails, this)),
      m_zoom(new SpringMotion(clock, SpringMotion::dashboard, state.gridZoom(), 0.0005, this)),
      m_deleteButton(new PaintedControlButton(itemControlHost(*this))),
      m_reveal(new AnimatedScroll(verticalScrollBar(), clock, this))
{
    setObjectName(QStringLiteral("DashboardGrid"));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setViewportMargins(20, 16, 20, 16); // with the cards' own inset: 28 and 24 points
    setItemDelegate(m_delegate);
    setModel(model);
    verticalScrollBar()->setSingleStep(24);
    // Zoom steps follow only the desktop's reduce-motion setting: the router's reduced-motion
    // experiment leaves them animated.
    connect(&state, &DashboardState::gridZoomChanged, this,
            [this] { m_zoom->moveTo(m_state.gridZoom(), isVisible() && !systemReducesMotion()); });
    connect(m_zoom, &SpringMotion::valueChanged, this, &CueGridView::relayout);
    connect(&state, &DashboardState::gridDetailIDChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(m_delegate, &CueCardDelegate::cardChanged, this, &CueGridView::updateCard);
    connect(&m_context.router, &DashboardRouter::selectedContinuationIDChanged, m_delegate,
            &CueCardDelegate::followSelection);
    // Pictures are kept for the cards in view only.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CueGridView::keepPicturesInView);
    connect(model, &QAbstractItemModel::modelReset, this, &CueGridView::keepPicturesInView);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CueGridView::keepPicturesInView);
    m_deleteButton->installEventFilter(this);
    connect(m_deleteButton, &QAbstractButton::clicked, this, [this] {
        const int row = m_delegate->hoveredRow();
        if (row >= 0 && row < m_model->rowCount())
            m_actions.remove(m_model->cue(row).id);
    });
    connect(model, &QAbstractItemModel::modelReset, this, &CueGridView::placeDeleteButton);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CueGridView::placeDeleteButton);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CueGridView::placeDeleteButton);
    connect(&state, &DashboardState::gridDetailIDChanged, this, &CueGridView::placeDeleteButton);
    relayout();
}

QAbstractButton* CueGridView::deleteButton() const
{
    return m_deleteButton->isVisible() ? m_deleteButton : nullptr;
}

void CueGridView::placeDeleteButton()
{
    const int row = m_delegate->hoveredRow();
    if (row < 0 || row >= m_model->rowCount() || m_state.gridDetailID() == m_model->cue(row).id) {
        m_deleteButton->hide();
        return;
    }
    const QUuid id = m_model->cue(row).id;
    const LanguageStore& language = m_context.language;
    const QString label =
        language.lookup(m_context.list.recoveryDeletedAt(id) ? QStringLiteral("Delete permanently")
                                                             : QStringLiteral("Delete cue"));
    m_deleteButton->setAccessibleName(label);
    setPlainToolTip(m_deleteButton, label);
    placeOverItems(m_deleteButton, *this,
                   CueCardDelegate::deleteButtonRect(visualRect(m_model->index(row)),
                                                     layoutDirection() == Qt::RightToLeft)
                       .toAlignedRect());
}

void CueGridView::updateCard(const QUuid& id)
{
    const qsizetype row = m_context.list.visibleRow(id);
    if (row >= 0 && row < m_model->rowCount())
        viewport()->update(visualRect(m_model->index(int(row))));
}

QSet<QUuid> CueGridView::cardsInView() const
{
    QSet<QUuid> shown;
    const QSize cell = gridSize();
    const int count = m_model->rowCount();
    if (count == 0 || cell.width() < 1 || cell.height() < 1)
        return shown;
    const int columns = std::max(1, viewport()->width() / cell.width());
    const int top = std::max(0, verticalOffset() / cell.height() - 1);
    const int lines = viewport()->height() / cell.height() + 3;
    const int last = std::min(count, (top + lines) * columns);
    for (int row = top * columns; row < last; ++row)
        shown.insert(m_model->cue(row).id);
    return shown;
}

void CueGridView::keepPicturesInView()
{
    m_delegate->keepPicturesOf(cardsInView());
}

CueGridView::Geometry CueGridView::geometry(double width, double minimumWidth, double spacing)
{
    const double w = std::isfinite(width) ? std::max(width, 1.0) : 760;
    const double m = std::isfinite(minimumWidth) ? std::max(minimumWidth, 1.0) : 230;
    const double count = std::floor((spacing + w) / (spacing + m));
    const int columns = std::isnan(count) ? 1 : int(std::clamp(count, 1.0, 10000.0));
    return {columns, std::max((w - spacing * (columns - 1)) / columns, 1.0)};
}

double CueGridView::shownZoom() const
{
    return m_zoom->value();
}

std::optional<double> CueGridView::zoomChange(const QWheelEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!(mods & Qt::ControlModifier) || (mods & Qt::AltModifier))
        return std::nullopt;
    if (!event.pixelDelta().isNull() && event.pixelDelta().y() != 0)
        return event.pixelDelta().y() * 0.0015;
    if (event.angleDelta().y() == 0)
        return std::nullopt;
    return event.angleDelta().y() / 120.0 * 0.02;
}

void CueGridView::relayout()
{
    // Cells are one gap wider than cards and cards sit half a gap in from their cell, so the
    // cards' row is the viewport less one gap. The item view starts a new row when a cell would
    // reach the viewport's last pixel, so the cells leave that pixel free.
    const double width = viewport()->width() - 16;
    const Geometry g = geometry(width, grid_zoom::minimumCardWidth(m_zoom->value()));
    const int cellWidth = int(std::floor((width + 16 - 1) / g.columns));
    const int cardWidth = cellWidth - 16;
    const int cellHeight = int(std::ceil(cardWidth / 1.08 + 52)) + 16;
    if (gridSize() != QSize(cellWidth, cellHeight))
        setGridSize(QSize(std::max(cellWidth, 1), cellHeight));
    placeFilePreview();
    placeDeleteButton();
    keepPicturesInView();
    // The cards moved under a pointer that may not have: the one under it is the hovered one.
    if (isVisible())
        followPointer();
}

void CueGridView::setFilePreview(VerifiedFilePreview* preview)
{
    m_filePreview = preview;
    preview->setParent(itemControlHost(*this));
    preview->hide();
    preview->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CueGridView::placeFilePreview);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CueGridView::placeFilePreview);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &CueGridView::placeFilePreview);
    connect(&m_state, &DashboardState::gridDetailIDChanged, this, &CueGridView::placeFilePreview);
    connect(&m_context.router, &DashboardRouter::selectedContinuationIDChanged, this,
            &CueGridView::placeFilePreview);
    placeFilePreview();
}

void CueGridView::placeFilePreview()
{
    if (!m_filePreview)
        return;
    int row = m_delegate->hoveredRow();
    if (row < 0 || row >= m_model->rowCount()) {
        const std::optional<QUuid> selected = m_context.router.selectedContinuationID();
        row = selected ? int(m_context.list.visibleRow(*selected)) : -1;
    }
    const Continuation* cue = row >= 0 && row < m_model->rowCount() ? &m_model->cue(row) : nullptr;
    if (!cue || !cue->payload.as<ContinuationPayload::File>() ||
        m_state.gridDetailID() == cue->id) {
        m_filePreview->hide();
        return;
    }
    // Centred on the card's tile, at most the card's width less 32 points wide.
    const QRectF card = CueCardDelegate::cardRect(visualRect(m_model->index(row)));
    const QRectF tile(card.left(), card.top(), card.width(), card.width() / 1.08);
    m_filePreview->setPayload(cue->payload);
    const QSize hint = m_filePreview->sizeHint();
    QRect place(QPoint(), QSize(std::min(hint.width(), int(card.width()) - 32), hint.height()));
    place.moveCenter(tile.center().toPoint());
    const bool hidden = m_filePreview->isHidden();
    placeOverItems(m_filePreview, *this, place);
    if (hidden && m_filePreview->isVisible())
        dashboard_motion::fadeIn(m_filePreview,
                                 dashboard_motion::isReduced(m_context.router) ? 0 : 120);
}

void CueGridView::scrollToCue(const QUuid& id, bool animated)
{
    const qsizetype row = m_context.list.visibleRow(id);
    if (row >= 0)
        m_reveal->reveal(*this, m_model->index(int(row)), animated);
}

void CueGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout();
}

void CueGridView::hideEvent(QHideEvent* event)
{
    QListView::hideEvent(event);
    m_zoom->finish();
    // The card's controls live beside the grid: they go with it.
    m_deleteButton->hide();
    if (m_filePreview)
        m_filePreview->hide();
    setHovered(-1);
}

void CueGridView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    window()->installEventFilter(this);
    placeDeleteButton();
    placeFilePreview();
    followPointer();
}

void CueGridView::wheelEvent(QWheelEvent* event)
{
    if (m_zoomEnabled) {
        if (const std::optional<double> change = zoomChange(*event)) {
            m_state.setGridZoom(m_state.gridZoom() + *change);
            event->accept();
            return;
        }
    }
    QListView::wheelEvent(event);
}

void CueGridView::setHovered(int row)
{
    if (m_delegate->hoveredRow() == row)
        return;
    m_delegate->setHovered(row,
                           row >= 0 && row < m_model->rowCount() ? m_model->cue(row).id : QUuid());
    viewport()->update();
    placeFilePreview();
    placeDeleteButton();
}

QUuid CueGridView::cueAt(const QModelIndex& index) const
{
    return index.isValid() ? m_model->cue(index.row()).id : QUuid();
}

void CueGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool onCard =
        index.isValid() && CueCardDelegate::cardRect(visualRect(index)).contains(event->position());
    setHovered(onCard ? index.row() : -1);
    if (event->buttons() & Qt::LeftButton)
        followPress(event->position());
    QListView::mouseMoveEvent(event);
}

void CueGridView::followPress(const QPointF& position)
{
    if (!m_pressed.isValid()) {
        m_delegate->setPressed(std::nullopt);
        return;
    }
    const QRect cell = visualRect(m_pressed);
    const bool onButton =
        m_pressed.row() == m_delegate->hoveredRow() &&
        CueCardDelegate::deleteButtonRect(cell, layoutDirection() == Qt::RightToLeft)
            .contains(position);
    const bool held = !onButton && CueCardDelegate::cardRect(cell).contains(position);
    m_delegate->setPressed(held ? std::optional(cueAt(m_pressed)) : std::nullopt);
}

void CueGridView::leaveEvent(QEvent* event)
{
    // Left for another program's window (one that came up over the grid under a still pointer)
    // or while the pointer still lies over the grid itself: the hover ends. Left for a control
    // laid over a card (its delete button, its preview) or for elsewhere in the window: the
    // hover follows the pointer.
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    if (!under || under == viewport() || under == this)
        setHovered(-1);
    else
        followPointer();
    QListView::leaveEvent(event);
}

void CueGridView::followPointer()
{
    // The pointer may have left the grid for a control laid over the card it is on: that card
    // stays the one under the pointer. Anything else over the grid (the cue preview, a sheet,
    // a window the grid's window waits on) takes the pointer from the cards.
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    const auto holds = [under](const QWidget* widget) {
        return widget && under && (widget == under || widget->isAncestorOf(under));
    };
    const QWidget* modal = QApplication::activeModalWidget();
    const bool reachable = isVisible() && (!modal || modal == window()) &&
                           (holds(viewport()) || holds(m_deleteButton) || holds(m_filePreview));
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex index =
        reachable && viewport()->rect().contains(at) ? indexAt(at) : QModelIndex();
    const bool onCard =
        index.isValid() && CueCardDelegate::cardRect(visualRect(index)).contains(QPointF(at));
    setHovered(onCard ? index.row() : -1);
}

void CueGridView::enterEvent(QEnterEvent* event)
{
    // Also sent when what covered the grid goes away under a pointer that stays put.
    followPointer();
    QListView::enterEvent(event);
}

void CueGridView::changeEvent(QEvent* event)
{
    // A sheet the window waited on came or went: the pointer may have left the window
    // meanwhile, with no leave delivered to the grid.
    if (event->type() == QEvent::ActivationChange)
        followPointer();
    QListView::changeEvent(event);
}

bool CueGridView::eventFilter(QObject* watched, QEvent* event)
{
    // A sheet the window waits on takes the pointer from the cards, however it came up (from a
    // card's menu no leave reaches the grid); when it goes the hover is where the pointer is.
    if (watched == window() && event->type() == QEvent::WindowBlocked)
        setHovered(-1);
    if (watched == window() && event->type() == QEvent::WindowUnblocked)
        followPointer();
    // Leaving a card's control for somewhere else.
    if (event->type() == QEvent::Leave &&
        (watched == m_deleteButton || (m_filePreview && watched == m_filePreview)))
        followPointer();
    return QListView::eventFilter(watched, event);
}

void CueGridView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        followPress(event->position());
    QListView::mousePressEvent(event);
}

void CueGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_delegate->setPressed(std::nullopt);
    if (event->button() != Qt::LeftButton || !index.isValid() || index != m_pressed)
        return;
    m_pressed = QPersistentModelIndex();
    m_released = index;
    m_releasedAt = event->timestamp();
    const QRect cell = visualRect(index);
    const QUuid id = cueAt(index);
    if (index.row() == m_delegate->hoveredRow() &&
        CueCardDelegate::deleteButtonRect(cell, layoutDirection() == Qt::RightToLeft)
            .contains(event->position())) {
        m_actions.remove(id);
        return;
    }
    if (CueCardDelegate::cardRect(cell).contains(event->position()))
        m_actions.select(id);
}

void CueGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick series that began somewhere else (on a button that went away
    // under the pointer, such as Undo on the deletion bar) is no click on a card: taken as one, it
    // could delete a cue the person never pointed at.
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool series = index.isValid() && index == m_released &&
                        event->timestamp() - m_releasedAt <=
                            quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    m_released = QPersistentModelIndex();
    if (!series) {
        m_pressed = QPersistentModelIndex();
        event->accept();
        return;
    }
    m_pressed = index;
    QListView::mouseDoubleClickEvent(event);
}

void CueGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu is the focused card's, at the card.
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = keyboard ? currentIndex() : indexAt(event->pos());
    if (keyboard && index.isValid()) {
        const QUuid id = cueAt(index);
        cueActionsMenu(this, m_context.language, m_context.list.recoveryDeletedAt(id).has_value(),
                       id, m_actions)
            ->popup(viewport()->mapToGlobal(visualRect(index).center()));
        return;
    }
    if (!index.isValid())
        return;
    const QUuid id = cueAt(index);
    const bool deleted = m_context.list.recoveryDeletedAt(id).has_value();
    cueActionsMenu(this, m_context.language, deleted, id, m_actions)->popup(event->globalPos());
}

void CueGridView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_End || event->key() == Qt::Key_Home) && m_model->rowCount() > 0) {
        const QModelIndex target =
            m_model->index(event->key() == Qt::Key_End ? m_model->rowCount() - 1 : 0);
        setCurrentIndex(target);
        scrollTo(target, QAbstractItemView::PositionAtBottom);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        m_actions.select(cueAt(currentIndex()));
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pinwell
