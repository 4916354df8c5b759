#pragma once

#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/Waiting.h"

#include <QImage>

namespace pinwell::e2e {

// A capture of `area` (the whole screen when empty) once two captures in a row are the same:
// whatever was moving there (a fade, a hover, a window opening) has come to rest.
inline QImage settledScreen(const PrivateDesktop& desktop, QRect area = {})
{
    QImage shot;
    waitUntil([&] {
        const QImage previous = shot;
        shot = desktop.capture(area);
        return shot == previous;
    });
    return shot;
}

} // namespace pinwell::e2e
