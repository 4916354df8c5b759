#pragma once

#include "Pinwell/dashboard/CueActions.h"

#include <QListView>

class QAbstractButton;

namespace pinwell {

class AnimatedScroll;
class CueCardDelegate;
class CueFileThumbnailCache;
class PaintedControlButton;
class SpringMotion;
class VerifiedFilePreview;
class CueListModel;
class DashboardState;
struct CueViewContext;
namespace platform {
class Clock;
}

// The grid of cue cards: one item view over the shown cues, with cards painted by a delegate in
// equal columns whose count follows the width and the zoom. Ctrl with the wheel zooms (while
// `setZoomEnabled` allows it) instead of scrolling. The cards follow a change of the zoom with the
// dashboard spring, or at once while motion is reduced; they move on `clock`. File pictures come
// from `thumbnails` (none: image files show their type icon).
class CueGridView : public QListView {
    Q_OBJECT
public:
    CueGridView(const CueViewContext& context, CueListModel* model, DashboardState& state,
                CueActions actions, platform::Clock& clock,
                CueFileThumbnailCache* thumbnails = nullptr, QWidget* parent = nullptr);

    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    // The zoom the cards are laid out with now: the chosen zoom once the spring has arrived.
    double shownZoom() const;
    // Columns and the card width for an offered width and a minimum card width.
    struct Geometry {
        int columns = 1;
        double columnWidth = 1;
    };
    static Geometry geometry(double width, double minimumWidth, double spacing = 16);
    // The zoom change a wheel event asks for: none without Ctrl, with Alt, or without a
    // vertical movement.
    static std::optional<double> zoomChange(const QWheelEvent& event);

    // Brings the cue's card to the middle of the view, with the reveal's ease-out when
    // `animated`.
    void scrollToCue(const QUuid& id, bool animated = false);

    // The Preview button laid over the tile of the file card under the pointer (or, with none
    // there, of the selected card); it lives beside the grid, in the grid's parent.
    void setFilePreview(VerifiedFilePreview* preview);
    // Puts the Preview button where the cards now are.
    void placeFilePreview();
    // The delete button of the card under the pointer, as buttons are found and pressed by
    // name: "Delete cue", or "Delete permanently" in Recently Deleted. None while no card is
    // under the pointer.
    QAbstractButton* deleteButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followPointer();
    void relayout();
    void placeDeleteButton();
    void setHovered(int row);
    // The card under the pointer while the button is held on it.
    void followPress(const QPointF& position);
    void updateCard(const QUuid& id);
    // The cards on screen and a row of cards above and below.
    QSet<QUuid> cardsInView() const;
    void keepPicturesInView();
    QUuid cueAt(const QModelIndex& index) const;

    const CueViewContext& m_context;
    CueListModel* m_model;
    DashboardState& m_state;
    CueActions m_actions;
    CueCardDelegate* m_delegate;
    SpringMotion* m_zoom;
    bool m_zoomEnabled = true;
    QPersistentModelIndex m_pressed;
    VerifiedFilePreview* m_filePreview = nullptr;
    PaintedControlButton* m_deleteButton;
    AnimatedScroll* m_reveal;
    // The card of the last click that ended here, and when, so that only a series of clicks
    // that began on that card counts as a double click on it.
    QPersistentModelIndex m_released;
    quint64 m_releasedAt = 0;
};

} // namespace pinwell
