#pragma once

#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/Waiting.h"

#include <QElapsedTimer>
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

// A capture of `area` once it has stayed the same for `still`: on a loaded machine two captures
// in a row can be the same while a fade only waits for its next frame.
inline QImage stillScreen(const PrivateDesktop& desktop, QRect area,
                          std::chrono::milliseconds still = std::chrono::milliseconds(300))
{
    QImage shot;
    QElapsedTimer unchanged;
    waitUntil([&] {
        QImage now = desktop.capture(area);
        if (now != shot || !unchanged.isValid()) {
            shot = std::move(now);
            unchanged.start();
            return false;
        }
        return unchanged.elapsed() >= still.count();
    });
    return shot;
}

} // namespace pinwell::e2e
