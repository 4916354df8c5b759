/*
 * Draws a row of dots for the onboarding steps and offers the same position as text for assistive
 * technology. setStep changes the shown step, then schedules a repaint and announces the new name.
 * Painting and label both work out the position from allOnboardingSteps, so the order of that list
 * decides what is seen and heard.
 */
#include "Pinwell/onboarding/OnboardingStepCounter.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>
#include <algorithm>

namespace pinwell {

OnboardingStepCounter::OnboardingStepCounter(const LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    installControlAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingStepCounter::setStep(OnboardingStep step)
{
    if (step == m_step)
        return;
    m_step = step;
    update();
    // The label is computed from m_step on request, so the event must follow the assignment.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QSize OnboardingStepCounter::sizeHint() const
{
    // Gaps lie only between dots: four steps give 4 * 5 + 3 * 7 = 41 pixels.
    const int count = int(allOnboardingSteps.size());
    return {count * dotSize + (count - 1) * spacing, dotSize};
}

QString OnboardingStepCounter::accessibleLabel() const
{
    const auto found = std::find(allOnboardingSteps.begin(), allOnboardingSteps.end(), m_step);
    const qint64 position =
        found == allOnboardingSteps.end() ? 1 : (found - allOnboardingSteps.begin()) + 1;
    return m_language.lookup(QStringLiteral("Step {0} of {1}"))
        .replace(QStringLiteral("{0}"), localizedDigits(position, 1, m_language))
        .replace(QStringLiteral("{1}"),
                 localizedDigits(qint64(allOnboardingSteps.size()), 1, m_language));
}

void OnboardingStepCounter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int count = int(allOnboardingSteps.size());
    for (int i = 0; i < count; ++i) {
        // Right to left mirrors the row: step 0 lands in slot 3, at x = 36.
        const int slot = rtl ? count - 1 - i : i;
        const bool current = allOnboardingSteps.at(std::size_t(i)) == m_step;
        painter.setBrush(current ? QColor(Qt::white) : PinwellPalette::white(0.22));
        painter.drawEllipse(QRectF(slot * (dotSize + spacing), 0, dotSize, dotSize));
    }
}

} // namespace pinwell
