#include "QtScreenProvider.h"

#include "Eavesly/x11/X11Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

namespace eavesly::detail {

namespace {

// Namespace of the name-based identities derived from a display's EDID.
const QUuid displayNamespace("{6f3c2a8e-5b1d-4c7e-9a40-2d8f1e6b7c35}");

std::optional<QString> hardwareIdentity(const QScreen* screen)
{
    if (screen->serialNumber().trimmed().isEmpty())
        return std::nullopt;
    const QString name =
        screen->manufacturer() + '\n' + screen->model() + '\n' + screen->serialNumber();
    return QUuid::createUuidV5(displayNamespace, name).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QtScreenProvider::QtScreenProvider()
{
    for (auto* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit screenParametersChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            &ScreenProvider::screenParametersChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
            &ScreenProvider::screenParametersChanged);
}

void QtScreenProvider::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenProvider::screenParametersChanged);
    connect(screen, &QScreen::availableGeometryChanged, this,
            &ScreenProvider::screenParametersChanged);
}

Screen QtScreenProvider::describe(const QScreen* screen, const DesktopSpace& space)
{
    const QPoint offset =
        space.separateScreens.empty() ? QPoint() : space.offsetOf(x11ScreenNumber(screen));
    Screen s;
    s.frame = space.fromDesktop(QRectF(screen->geometry().translated(offset)));
    s.visibleFrame = space.fromDesktop(QRectF(screen->availableGeometry().translated(offset)));
    s.backingScaleFactor = screen->devicePixelRatio();
    s.localizedName = screen->name();
    s.displayUUID = hardwareIdentity(screen);
    return s;
}

ScreenList QtScreenProvider::screenList() const
{
    const auto space = desktopSpace();
    ScreenList list;
    for (const auto* screen : QGuiApplication::screens())
        list.screens.push_back(describe(screen, space));
    if (const auto* primary = QGuiApplication::primaryScreen())
        list.main = describe(primary, space);
    return list;
}

DesktopSpace QtScreenProvider::desktopSpace() const
{
    DesktopSpace space;
    const int count = x11ScreenCount();
    if (count > 1) {
        // Separate X screens all start at 0, 0: each is laid out right of the ones before it.
        std::vector<QRect> own(static_cast<std::size_t>(count));
        for (const auto* screen : QGuiApplication::screens())
            own[std::size_t(x11ScreenNumber(screen))] |= screen->geometry();
        int right = 0;
        for (int n = 0; n < count; ++n) {
            const QRect area = own[std::size_t(n)];
            const QPoint offset = n == 0 ? QPoint() : QPoint(right - area.left(), 0);
            space.separateScreens.push_back({area.translated(offset), offset});
            if (!area.isEmpty())
                right = std::max(right, area.translated(offset).right() + 1);
        }
    }
    if (const auto* primary = QGuiApplication::primaryScreen())
        space.mainDisplay = primary->geometry().translated(
            space.separateScreens.empty() ? QPoint() : space.offsetOf(x11ScreenNumber(primary)));
    return space;
}

} // namespace eavesly::detail
