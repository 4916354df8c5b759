#include "Pinwell/ui-kit/CrossFade.h"

#include "Pinwell/ui-kit/AnimatedNumber.h"

#include <QPainter>

namespace pinwell {

CrossFade::CrossFade(QWidget* host, const QPixmap& picture, platform::Clock& clock)
    : QWidget(host), m_picture(picture), m_opacity(new AnimatedNumber(clock, 1, 0.002, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(m_opacity, &AnimatedNumber::valueChanged, this, [this](double value) {
        if (value > 0) {
            update();
            return;
        }
        hide();
        deleteLater();
    });
}

QPixmap CrossFade::picture(QWidget* host, const QRect& area)
{
    if (!host || !host->isVisible() || area.isEmpty())
        return {};
    return host->grab(area);
}

CrossFade* CrossFade::begin(QWidget* host, const QRect& area, const QPixmap& picture,
                            const std::optional<eavesly::Animation>& animation,
                            platform::Clock& clock)
{
    if (!host || picture.isNull() || !animation)
        return nullptr;
    auto* fade = new CrossFade(host, picture, clock);
    fade->setGeometry(area);
    fade->show();
    fade->raise();
    fade->m_opacity->moveTo(0, animation);
    return fade;
}

double CrossFade::opacity() const
{
    return m_opacity->value();
}

void CrossFade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity->value());
    painter.drawPixmap(rect(), m_picture);
}

} // namespace pinwell
