#include "QtScreenProvider.h"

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
    Screen s;
    s.frame = space.fromDesktop(QRectF(screen->geometry()));
    s.visibleFrame = space.fromDesktop(QRectF(screen->availableGeometry()));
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
    const auto* primary = QGuiApplication::primaryScreen();
    return {primary ? primary->geometry() : QRect()};
}

} // namespace eavesly::detail
