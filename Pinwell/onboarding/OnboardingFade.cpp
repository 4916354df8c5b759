/*
 * Fades widgets by animating the opacity of a graphics effect attached to them. The widget owns
 * the effect and the effect owns its animations, so removing the effect also ends a fade under
 * way. Both entry points share the effect lookup and the animation setup.
 */
#include "Pinwell/onboarding/OnboardingFade.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace pinwell {

namespace {

// Reuses the widget's opacity effect if it has one, so that a new fade can continue from the
// current opacity. An effect of another kind is replaced, and Qt deletes it.
QGraphicsOpacityEffect* opacityEffect(QWidget* widget)
{
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
        return effect;
    auto* effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
    return effect;
}

QPropertyAnimation* animate(QGraphicsOpacityEffect* effect, double from, double to)
{
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(onboardingFadeMilliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace

void fadeIn(QWidget* widget, bool reduceMotion)
{
    if (reduceMotion)
        return;
    QGraphicsOpacityEffect* effect = opacityEffect(widget);
    QPropertyAnimation* animation = animate(effect, 0, 1);
    // Removed once the animation, a child of the effect, has finished with it.
    QObject::connect(
        animation, &QAbstractAnimation::finished, widget,
        [widget, effect = QPointer<QGraphicsOpacityEffect>(effect)] {
            // Runs queued, after the signal has returned, because removing the effect deletes the
            // animation that sent it. If the effect has been deleted or replaced meanwhile, the
            // widget is left alone.
            if (effect && widget->graphicsEffect() == effect)
                widget->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
}

void fadeTo(QWidget* widget, double opacity, bool reduceMotion)
{
    // Fully shown needs no effect (an effect inside a fading parent would not be drawn).
    if (!widget->graphicsEffect() && qFuzzyCompare(opacity, 1.0))
        return;
    QGraphicsOpacityEffect* effect = opacityEffect(widget);
    const auto running = effect->findChildren<QPropertyAnimation*>();
    // Two animations on one effect would overwrite each other's opacity. Stopping deletes them
    // later, from the event loop, so the list stays valid here.
    for (QPropertyAnimation* animation : running)
        animation->stop();
    if (reduceMotion || qFuzzyCompare(effect->opacity(), opacity)) {
        effect->setOpacity(opacity);
        return;
    }
    // Starts from the opacity reached so far: a fade stopped at 0.4 and sent back to 1 runs from
    // 0.4 without a jump.
    animate(effect, effect->opacity(), opacity);
}

} // namespace pinwell
