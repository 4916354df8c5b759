#pragma once

#include <QObject>

class QAbstractItemView;
class QModelIndex;
class QScrollBar;

namespace pinwell {

class SpringMotion;
namespace platform {
class Clock;
}

// Scrolls a list to a place with an ease-out of 0.16 s on the program's clock, or at once: the
// reveal of a cue in the grid and the table. Scrolling by other means meanwhile takes over.
class AnimatedScroll : public QObject {
    Q_OBJECT
public:
    AnimatedScroll(QScrollBar* bar, platform::Clock& clock, QObject* parent = nullptr);

    void scrollTo(int value, bool animated);
    // Scrolls `view` (whose bar this is) so that the item `index` is in its middle.
    void reveal(QAbstractItemView& view, const QModelIndex& index, bool animated);
    bool isMoving() const;

private:
    QScrollBar* m_bar;
    SpringMotion* m_motion;
    bool m_setting = false;
};

} // namespace pinwell
