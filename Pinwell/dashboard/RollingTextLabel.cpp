/*
 * Animates a label from one text to the next by painting both over each other while a frame timer
 * runs. roll() keeps the old text, sets the new one and starts the timer; each tick asks for a
 * repaint, and paintEvent() works out positions and opacity from progress(). The running timer is
 * itself the sign that a roll is under way, so stopping it hands painting back to QLabel.
 */
#include "Pinwell/dashboard/RollingTextLabel.h"

#include "Platform/Clock.h"

#include <QEasingCurve>
#include <QPainter>
#include <algorithm>

namespace pinwell {

namespace {

// The parts of two texts: what both start with, what changed, and what both end with.
struct Change {
    QString head;
    QString before;
    QString after;
    QString tail;
};

// From "109" to "119" the head is "1", the tail "9", and "0" changes to "1". Either changed part
// may be empty when a text only grows or shrinks.
Change changeBetween(const QString& before, const QString& after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head, or a character would count twice: from "11" to "111"
    // the head takes both, the tail stays empty and one "1" is new.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {after.left(head), before.mid(head, before.size() - head - tail),
            after.mid(head, after.size() - head - tail), after.right(tail)};
}

} // namespace

RollingTextLabel::RollingTextLabel(platform::Clock& clock, QWidget* parent)
    : QLabel(parent), m_clock(clock), m_frame(clock.makeTimer())
{
    setTextFormat(Qt::PlainText);
    m_frame->onTimeout = [this] {
        // After the stop one more repaint follows, which draws the finished text the ordinary way.
        if (progress() >= 1)
            m_frame->stop();
        update();
    };
}

RollingTextLabel::~RollingTextLabel() = default;

bool RollingTextLabel::isRolling() const
{
    return m_frame->isActive();
}

double RollingTextLabel::progress() const
{
    if (!isRolling())
        return 1;
    const double elapsed = std::chrono::duration<double>(m_clock.monotonic() - m_start) /
                           std::chrono::duration<double>(duration);
    static const QEasingCurve easeOut(QEasingCurve::OutCubic);
    // Halfway, at 80 ms, this gives 1 - 0.5³ = 0.875, so most of the movement comes early. The
    // clamp holds a late frame at 1.
    return easeOut.valueForProgress(std::clamp(elapsed, 0.0, 1.0));
}

void RollingTextLabel::roll(const QString& text, bool rising, bool animated)
{
    // The same text again leaves a running roll undisturbed.
    if (text == this->text())
        return;
    // A roll under way starts again from the text now shown.
    m_previous = this->text();
    m_rising = rising;
    setText(text);
    // The first text has nothing to roll from, and a hidden label needs no frames. Stopping also
    // ends an earlier roll, so progress() reads 1 at once.
    if (!animated || m_previous.isEmpty() || !isVisible()) {
        m_frame->stop();
        return;
    }
    m_start = m_clock.monotonic();
    m_frame->start(std::chrono::milliseconds(16));
}

void RollingTextLabel::paintEvent(QPaintEvent* event)
{
    const double p = progress();
    // Right-to-left text rolls as a whole: its characters are not laid out one after another.
    const bool whole = text().isRightToLeft() || m_previous.isRightToLeft();
    if (p >= 1) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const Change change =
        whole ? Change{{}, m_previous, text(), {}} : changeBetween(m_previous, text());
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    // Laid out as the new text stands, aligned as the label aligns it.
    const double width = metrics.horizontalAdvance(text());
    double x = area.left();
    if (alignment() & Qt::AlignRight)
        x = area.right() - width;
    else if (alignment() & Qt::AlignHCenter)
        x = area.center().x() - width / 2;
    // Centres the line's height in the area: with an ascent of 12 and a descent of 4 the baseline
    // lies 4 below the middle.
    const double baseline = area.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    // In an area 20 high the travel is 12. At p = 0.5 a rising number has its old part 6 above the
    // baseline and its new part 6 below, each at half opacity.
    const double travel = area.height() * 0.6 * (m_rising ? 1 : -1);
    painter.drawText(QPointF(x, baseline), change.head);
    const double changed = x + metrics.horizontalAdvance(change.head);
    painter.setOpacity(1 - p);
    painter.drawText(QPointF(changed, baseline - travel * p), change.before);
    painter.setOpacity(p);
    painter.drawText(QPointF(changed, baseline + travel * (1 - p)), change.after);
    painter.setOpacity(1);
    // Placed after the new part's width, so the tail stands at its final position from the first
    // frame even when the old part was wider or narrower.
    painter.drawText(QPointF(changed + metrics.horizontalAdvance(change.after), baseline),
                     change.tail);
}

} // namespace pinwell
