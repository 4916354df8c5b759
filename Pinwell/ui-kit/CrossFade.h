#pragma once

#include "Eavesly/Animation.h"
#include "Platform/Clock.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

namespace pinwell {

class AnimatedNumber;

// What a part of a view showed a moment ago, laid over that part and fading out, so that what
// replaced it seems to fade in underneath. It takes no pointer events and goes once faded.
class CrossFade : public QWidget {
    Q_OBJECT
public:
    // The picture of `area` of `host` as it shows now, to be faded out once the host has changed
    // (`begin`). Null when `host` is not on screen or `area` is empty.
    static QPixmap picture(QWidget* host, const QRect& area);
    // Lays `picture` over `area` of `host` and fades it out along `animation`; without an
    // animation or a picture nothing is laid and none is returned.
    static CrossFade* begin(QWidget* host, const QRect& area, const QPixmap& picture,
                            const std::optional<eavesly::Animation>& animation,
                            platform::Clock& clock);

    // How much of the old picture still shows: 1 at first, 0 at the end.
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CrossFade(QWidget* host, const QPixmap& picture, platform::Clock& clock);

    QPixmap m_picture;
    AnimatedNumber* m_opacity;
};

} // namespace pinwell
