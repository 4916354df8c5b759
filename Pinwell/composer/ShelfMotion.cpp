/*
 * Computes progress from elapsed seconds alone, keeping no state between calls.
 */
#include "Pinwell/composer/ShelfMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pinwell {

double ShelfMotion::progress(double elapsed, bool reduced)
{
    const double total = std::chrono::duration<double>(duration(reduced)).count();
    // Written as a negation so that NaN also gives 0.
    if (!(elapsed > 0))
        return 0;
    // The spring only nears 1, so the end is set exactly.
    if (elapsed >= total)
        return 1;
    if (reduced) {
        const double x = elapsed / total;
        // Halfway, x = 0.5 gives 1 - 0.25 = 0.75.
        return 1 - (1 - x) * (1 - x);
    }
    // A damped spring of unit mass released one unit away from its rest.
    const double natural = 2 * std::numbers::pi / response;
    const double decay = dampingFraction * natural;
    const double damped = natural * std::sqrt(1 - dampingFraction * dampingFraction);
    return 1 - std::exp(-decay * elapsed) *
                   (std::cos(damped * elapsed) + decay / damped * std::sin(damped * elapsed));
}

} // namespace pinwell
