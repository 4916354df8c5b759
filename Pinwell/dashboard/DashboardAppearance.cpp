/*
 * Holds the shared look in memory and signals a change only when a stored value really differs.
 */
#include "Pinwell/dashboard/DashboardAppearance.h"

#include <algorithm>
#include <cmath>

namespace pinwell {

DashboardAppearance::DashboardAppearance(QObject* parent) : QObject(parent)
{
}

void DashboardAppearance::setMaterial(DashboardMaterial material)
{
    if (material == m_material)
        return;
    m_material = material;
    emit materialChanged();
}

void DashboardAppearance::setBackgroundOpacity(double opacity)
{
    if (!std::isfinite(opacity))
        return;
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Compared after clamping, so setting 1.5 while the opacity is already 1 emits nothing.
    if (opacity == m_backgroundOpacity)
        return;
    m_backgroundOpacity = opacity;
    emit backgroundOpacityChanged();
}

} // namespace pinwell
