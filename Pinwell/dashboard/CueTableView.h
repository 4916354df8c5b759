#pragma once

#include "Pinwell/dashboard/CueActions.h"
#include "Pinwell/dashboard/CueDateColumn.h"

#include <QListView>
#include <QWidget>

class QAbstractButton;

namespace pinwell {

class AnimatedScroll;
class CueListModel;
class CueRowDelegate;
class PaintedControlButton;
class SortHeaderButton;
struct CueViewContext;
namespace platform {
class Clock;
}

// The table's header: "Cue", "Place", "Reminder" (wide tables), "Status", and the date column's
// sort button, which turns the order between newest and oldest first.
class CueTableHeader : public QWidget {
    Q_OBJECT
public:
    CueTableHeader(const CueViewContext& context, std::function<void()> toggleSort,
                   QWidget* parent = nullptr);
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString dateLabel() const;
    void placeSortButton();
    // The sort column's button: as wide as the dates below it, or as its title and glyph.
    int sortButtonWidth() const;

    const CueViewContext& m_context;
    SortHeaderButton* m_sort;
    CueDateColumn m_dates;
};

// The table of cue rows: one item view over the shown cues with rows painted by a delegate.
// The actions button of the row under the pointer (or, with none there, of the focused row) is
// a real button named for its row ("Cue actions: <title>").
class CueTableView : public QListView {
    Q_OBJECT
public:
    CueTableView(const CueViewContext& context, CueListModel* model, CueActions actions,
                 platform::Clock& clock, QWidget* parent = nullptr);
    // Brings the cue's row to the middle of the view, with the reveal's ease-out when
    // `animated`.
    void scrollToCue(const QUuid& id, bool animated = false);
    QAbstractButton* actionsButton() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QModelIndex& index, const QPoint& globalPos);
    void placeActionsButton();
    void followPointer();

    const CueViewContext& m_context;
    CueListModel* m_model;
    CueActions m_actions;
    PaintedControlButton* m_actionsButton;
    AnimatedScroll* m_reveal;
    QPersistentModelIndex m_hovered;
    QPersistentModelIndex m_buttonRow;
};

} // namespace pinwell
