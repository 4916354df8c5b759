#pragma once

#include <QGraphicsEffect>
#include <QPointF>

class QWidget;

namespace pinwell {

namespace platform {
class Clock;
}

// Where a layer starts when it comes in: at `scale` of its size about `anchor` (a point given as
// fractions of the layer's width and height), moved by `offset` points, and transparent when it
// `fades`. It then grows, moves and clears into place.
struct Entrance {
    double scale = 1;
    QPointF anchor{0.5, 0.5};
    QPointF offset;
    bool fades = true;
};

// Draws a widget part of the way through its entrance: `progress` 0 is the entrance's start, 1
// the widget in place (drawn as it is). A spring may carry the progress a little past 1.
class EntranceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    EntranceEffect(const Entrance& entrance, QObject* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    // What the widget looks like now.
    double scale() const;
    double opacity() const;
    QPointF offset() const;

    // Lets `widget` come in as `entrance` says, moved by the dashboard spring on `clock`; the
    // effect goes when the widget is in place. A widget that is entering starts again.
    static void play(QWidget* widget, const Entrance& entrance, platform::Clock& clock);
    // Lets a layer that has just gone leave as it came: `picture`, what it showed at `area` of
    // `parent`, shrinks and fades back to the entrance's start with the dashboard spring, over
    // what took its place, and is then removed. It takes no clicks and no screen reader reads it.
    static void playLeaving(QWidget* parent, const QPixmap& picture, const QRect& area,
                            const Entrance& entrance, platform::Clock& clock);

protected:
    void draw(QPainter* painter) override;

private:
    Entrance m_entrance;
    double m_progress = 0;
};

} // namespace pinwell
