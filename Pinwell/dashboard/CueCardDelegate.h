#pragma once

#include "Eavesly/Animation.h"

#include <QSet>
#include <QStyledItemDelegate>
#include <QUuid>
#include <optional>

namespace pinwell {

struct Continuation;
struct CuePreviewImages;
struct LinkPreviewSnapshot;
struct CueViewContext;
class CardMotion;
class CueFileThumbnailCache;
class CuePreviewImageLoader;
namespace platform {
class Clock;
}

// Paints one cue as a card of the grid: the preview tile with the cue's picture area, its kind
// badge, source and status, and under it the place and the date. The hovered card and the
// selected one ease into their hover look; a pressed card shrinks and dims a little. While the
// pointer is over a card its delete button is drawn in the top trailing corner (the view
// hit-tests it with `deleteButtonRect`).
class CueCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Cards are drawn inset by half the grid's 16-point gap on every side of their cell.
    static constexpr int inset = 8;

    // How a pressed card looks, `progress` of the way into its press (0 to 1).
    struct PressLook {
        double scale = 1;
        double opacity = 1;
    };
    static PressLook pressLook(double progress, bool reduceMotion);
    // A press and its release follow a critically damped spring of 0.22 s.
    static eavesly::Animation pressAnimation() { return eavesly::Animation::spring(0.22, 1, 0); }
    // The delete button of the card under the pointer fades in and out over 0.12 s.
    static eavesly::Animation deleteButtonAnimation() { return eavesly::Animation::easeOut(0.12); }

    // Without `thumbnails`, image files show their type icon.
    CueCardDelegate(const CueViewContext& context, platform::Clock& clock,
                    CueFileThumbnailCache* thumbnails, QObject* parent = nullptr);
    ~CueCardDelegate() override;

    // The row under the pointer, or -1, and its cue.
    void setHovered(int row, const QUuid& cue);
    int hoveredRow() const { return m_hoveredRow; }
    // The card held down by the pointer, or none.
    void setPressed(const std::optional<QUuid>& cue);
    // The hovered and the selected card move into their hover look, the others back to rest.
    void followSelection();
    // Only these cards are on screen: the pictures of the others are let go.
    void keepPicturesOf(const QSet<QUuid>& shown);

    const CardMotion& hoverMotion() const { return *m_hover; }
    const CardMotion& pressMotion() const { return *m_press; }
    const CardMotion& deleteButtonMotion() const { return *m_deleteButton; }

    // Where a card's delete button sits in its cell.
    static QRectF deleteButtonRect(const QRect& cell, bool rightToLeft);
    static QRectF cardRect(const QRect& cell);
    // Where a card's source badge (24 points square, in the tile's footer) sits in its cell.
    static QRectF sourceBadgeRect(const QRect& cell, bool rightToLeft);
    // Where the 16-point icon of the place row under the tile sits in its cell.
    static QRectF placeIconRect(const QRect& cell, bool rightToLeft);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Over the source badge, the tooltip names the cue's source.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    // The card's look changed (it moves, or its picture arrived): paint it again.
    void cardChanged(const QUuid& cue);

private:
    void paintTile(QPainter& painter, const QRectF& tile, const Continuation& cue, bool lit,
                   bool rightToLeft) const;
    void paintContent(QPainter& painter, const QRectF& tile, const Continuation& cue,
                      const std::optional<LinkPreviewSnapshot>& preview,
                      const CuePreviewImages& images, bool lit) const;
    void paintPlaceRow(QPainter& painter, const QRectF& row, const Continuation& cue,
                       bool rightToLeft) const;
    bool isReduced() const;
    bool movesAtOnce() const;

    const CueViewContext& m_context;
    CardMotion* m_hover;
    CardMotion* m_press;
    CardMotion* m_deleteButton;
    CuePreviewImageLoader* m_pictures;
    int m_hoveredRow = -1;
    QUuid m_hoveredCue;
    QSet<QUuid> m_lit;
    std::optional<QUuid> m_pressed;
};

} // namespace pinwell
