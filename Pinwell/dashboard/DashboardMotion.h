#pragma once

class QWidget;

namespace pinwell {

class DashboardRouter;

// The dashboard's motion: the shared spring (a response of 0.36 s with little bounce, played as
// an ease-out of the same length) and the fades that show its panels and layers.
namespace dashboard_motion {

constexpr int springMilliseconds = 360;

// Motion is reduced when the desktop asks for it or the router's reduced-motion flag is set.
bool isReduced(const DashboardRouter& router);

// Lets `widget` appear by fading in over `milliseconds`; at once for zero. The fade's effect is
// removed when it ends, so a shown widget paints as usual.
void fadeIn(QWidget* widget, int milliseconds);

} // namespace dashboard_motion

} // namespace pinwell
