#include "FakeScreenProvider.h"

namespace eavesly {

FakeScreenProvider::FakeScreenProvider(ScreenList list) : m_list(std::move(list))
{
}

DesktopSpace FakeScreenProvider::desktopSpace() const
{
    const Screen* main =
        m_list.main ? &*m_list.main : (m_list.screens.empty() ? nullptr : &m_list.screens[0]);
    if (!main)
        return {};
    // The main display sits at the desktop's origin.
    return {QRect(0, 0, int(main->frame.width), int(main->frame.height))};
}

void FakeScreenProvider::setScreens(ScreenList list)
{
    m_list = std::move(list);
    emit screenParametersChanged();
}

Screen FakeScreenProvider::plainScreen(Rect frame, const QString& name, double topPanelHeight)
{
    Screen s;
    s.frame = frame;
    s.visibleFrame = Rect(frame.x, frame.y, frame.width, frame.height - topPanelHeight);
    s.localizedName = name;
    return s;
}

Screen FakeScreenProvider::notchedScreen(Rect frame, const QString& name)
{
    Screen s = plainScreen(frame, name, 33);
    s.safeAreaTop = 32;
    s.auxiliaryTopLeftArea = Rect(frame.minX(), frame.maxY() - 32, 660, 32);
    s.auxiliaryTopRightArea = Rect(frame.maxX() - 660, frame.maxY() - 32, 660, 32);
    s.backingScaleFactor = 2;
    return s;
}

} // namespace eavesly
