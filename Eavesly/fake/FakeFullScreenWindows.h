#pragma once

#include "Eavesly/FullScreenWindows.h"

#include <vector>

namespace eavesly {

// Full-screen windows a test shows and takes away: each covers its area.
class FakeFullScreenWindows final : public FullScreenWindows {
public:
    bool inFrontAt(const QRect& area) const override
    {
        for (const QRect& window : m_windows)
            if (window.intersects(area))
                return true;
        return false;
    }
    void show(const QRect& window)
    {
        m_windows.push_back(window);
        emit changed();
    }
    void clear()
    {
        m_windows.clear();
        emit changed();
    }

private:
    std::vector<QRect> m_windows;
};

} // namespace eavesly
