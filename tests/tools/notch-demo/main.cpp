// notch-demo: shows a notch surface with sample content on every display, in the phase,
// placement, style, motion and configuration the arguments ask for. With --screenshot it waits
// until the motion has settled, writes a PNG of the screen (the surface composited over what is
// below it, as a compositing window manager shows it) and quits.
#include "Backdrop.h"
#include "DemoContent.h"

#include "Eavesly/NotchContainer.h"
#include "Eavesly/NotchPanel.h"
#include "Eavesly/NotchPresenter.h"
#include "Eavesly/ScreenProvider.h"
#include "Eavesly/x11/X11NotchEnvironment.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace eavesly;

namespace {

template <typename T>
std::optional<T> pick(const QString& name, const std::map<QString, std::function<T()>>& options)
{
    auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second();
}

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

QRect virtualDesktop()
{
    QRect all;
    for (auto* screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    return all;
}

// What the displays show now, in one image of the whole desktop.
QImage grabDesktop(const QRect& desktop)
{
    QImage image(desktop.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (auto* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        painter.drawPixmap(g.topLeft() - desktop.topLeft(),
                           screen->grabWindow(0, g.x(), g.y(), g.width(), g.height()));
    }
    return image;
}

int fail(const char* message)
{
    std::fprintf(stderr, "notch-demo: %s\n", message);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("notch-demo");
    for (const char* font : {":/Fonts/Inter-Regular.otf", ":/Fonts/Inter-Medium.otf"})
        QFontDatabase::addApplicationFont(font);
    QApplication::setFont(QFont("Inter"));

    QCommandLineParser parser;
    parser.setApplicationDescription("Shows a notch surface with sample content on every display.");
    parser.addHelpOption();
    parser.addOptions({
        {"phase", "collapsed, peek or expanded.", "phase", "collapsed"},
        {"placement", "top, bottom, left, right or floating.", "placement", "top"},
        {"notch-style", "standard, warmPaper, contrast or translucent.", "style", "standard"},
        {"motion", "standard, crisp, playful or reduced.", "motion", "standard"},
        {"configuration", "standard, clickOnly, statusOnly, canvas or standalone.", "configuration",
         "standard"},
        {"backdrop", "Show a stand-in desktop below the surface."},
        {"screenshot", "Write a PNG of the screen once the motion has settled, then quit.", "file"},
        {"crop", "Crop the screenshot to the surfaces and their surroundings."},
    });
    parser.process(app);

    auto configuration = pick<NotchConfiguration>(
        parser.value("configuration"),
        {{"standard", [] { return NotchConfiguration::standard(); }},
         {"clickOnly", [] { return NotchConfiguration::clickOnly(); }},
         {"statusOnly", [] { return NotchConfiguration::statusOnly(); }},
         {"canvas", [] { return NotchConfiguration::canvas(); }},
         {"standalone", [] { return NotchConfiguration::standalone(320); }}});
    auto style = pick<NotchStyle>(parser.value("notch-style"),
                                  {{"standard", [] { return NotchStyle::standard(); }},
                                   {"warmPaper", [] { return NotchStyle::warmPaper(); }},
                                   {"contrast", [] { return NotchStyle::contrast(); }},
                                   {"translucent", [] { return NotchStyle::translucent(); }}});
    auto motion = pick<NotchMotion>(parser.value("motion"),
                                    {{"standard", [] { return NotchMotion::standard(); }},
                                     {"crisp", [] { return NotchMotion::crisp(); }},
                                     {"playful", [] { return NotchMotion::playful(); }},
                                     {"reduced", [] { return NotchMotion::reduced(); }}});
    const auto placement = notchPlacementFromRawValue(parser.value("placement"));
    const QString phase = parser.value("phase");
    if (!configuration || !style || !motion || !placement ||
        !(phase == "collapsed" || phase == "peek" || phase == "expanded"))
        return fail("unknown value; see --help");
    configuration->placement = *placement;

    std::vector<std::unique_ptr<demo::Backdrop>> backdrops;
    if (parser.isSet("backdrop")) {
        for (auto* screen : QGuiApplication::screens()) {
            backdrops.push_back(std::make_unique<demo::Backdrop>(screen));
            backdrops.back()->show();
        }
        waitFor(
            [&] {
                for (const auto& b : backdrops)
                    if (!b->windowHandle() || !b->windowHandle()->isExposed())
                        return false;
                return true;
            },
            5000);
    }
    const QRect desktop = virtualDesktop();
    const bool screenshot = parser.isSet("screenshot");
    // The desktop as it is before the surfaces appear: the surfaces are composited onto it.
    const QImage below = screenshot ? grabDesktop(desktop) : QImage();

    pinwell::platform::SystemClock clock;
    X11NotchEnvironment x11;
    std::vector<std::unique_ptr<NotchPresenter>> presenters;
    for (const auto& screen : x11.screens().screenList().screens) {
        auto presenter = std::make_unique<NotchPresenter>(
            *configuration, *motion, *style, notch_stableID(screen), x11.environment(clock));
        presenter->setManagesOwnScreenChanges(true);
        NotchPresenter* p = presenter.get();
        p->install([p] { return demo::makeCollapsedFace(p); },
                   [p] { return demo::makeExpandedFace(p); });
        if (phase == "peek")
            p->showPeek(true);
        else if (phase == "expanded")
            p->expand(NotchExpandReason::launch);
        presenters.push_back(std::move(presenter));
    }
    QObject::connect(&x11.screens(), &ScreenProvider::screenParametersChanged, [&] {
        for (auto& p : presenters)
            p->refreshPlacement();
    });
    if (!screenshot)
        return app.exec();

    const bool settled = waitFor(
        [&] {
            for (const auto& p : presenters)
                if (!p->isPresentationVisible() || p->container()->isAnimating())
                    return false;
            return true;
        },
        10000);
    if (!settled)
        return fail("the surfaces did not settle");

    QImage image = below;
    QRect surfaces;
    {
        QPainter painter(&image);
        for (const auto& p : presenters) {
            NotchPanel* panel = p->panel();
            QImage layer(panel->size(), QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            panel->render(&layer, QPoint(), QRegion(), QWidget::DrawChildren);
            const QPoint at = panel->geometry().topLeft() - desktop.topLeft();
            painter.drawImage(at, layer);
            surfaces = surfaces.united(QRect(at, panel->size()));
        }
    }
    if (parser.isSet("crop"))
        image = image.copy(surfaces.adjusted(-60, 0, 60, 60).intersected(image.rect()));
    if (!image.save(parser.value("screenshot"), "PNG"))
        return fail("could not write the screenshot");
    return 0;
}
