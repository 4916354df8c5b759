/*
 * Fades widgets in through a temporary opacity effect and tells whether motion should be reduced.
 * fadeIn doesn't ask isReduced itself; a duration of zero or less skips the fade.
 */
#include "Pinwell/dashboard/DashboardMotion.h"

#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/ui-kit/MotionPreference.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace pinwell::dashboard_motion {

bool isReduced(const DashboardRouter& router)
{
    return router.experimentalReducedMotion() || systemReducesMotion();
}

void fadeIn(QWidget* widget, int milliseconds)
{
    if (milliseconds <= 0) {
        if (qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
            widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect); // deletes an earlier fade's effect
    // The animation is the effect's child, so replacing the effect also ends the fade that drove
    // it.
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(milliseconds);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(fade, &QPropertyAnimation::finished, widget,
                     [target = QPointer<QWidget>(widget), effect = QPointer(effect)] {
                         // Only the effect this fade installed is removed; one set since then
                         // stays.
                         if (target && effect && target->graphicsEffect() == effect)
                             target->setGraphicsEffect(nullptr);
                     });
    fade->start();
}

} // namespace pinwell::dashboard_motion
