// notch-demo: shows a notch surface with sample content on every display, in the phase,
// placement, style, motion and configuration the arguments ask for. Screenshots are taken of the
// real screen by tests/tools/pill-screenshots.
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

int fail(const char* message)
{
    std::fprintf(stderr, "notch-demo: %s\n", message);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Window contents go to the X server over the socket, not through shared memory: with
    // shared memory every repaint of a region painted just before waits for the server's
    // round trip, several wake-ups for each frame of a small animation.
    qputenv("QT_XCB_NO_MITSHM", "1");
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
        {"bars", "pulse or still: the collapsed face's activity bars.", "bars", "pulse"},
        {"bars-label", "The collapsed face's bars' accessible label (none: hidden).", "label"},
        {"backdrop", "Show a stand-in desktop below the surface."},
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
    const QString bars = parser.value("bars");
    if (!configuration || !style || !motion || !placement ||
        !(phase == "collapsed" || phase == "peek" || phase == "expanded") ||
        !(bars == "pulse" || bars == "still"))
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
    pinwell::platform::SystemClock clock;
    X11NotchEnvironment x11;
    std::vector<std::unique_ptr<NotchPresenter>> presenters;
    for (const auto& screen : x11.screens().screenList().screens) {
        auto presenter = std::make_unique<NotchPresenter>(
            *configuration, *motion, *style, notch_stableID(screen), x11.environment(clock));
        presenter->setManagesOwnScreenChanges(true);
        NotchPresenter* p = presenter.get();
        const bool pulsing = bars == "pulse";
        const std::optional<QString> barsLabel =
            parser.isSet("bars-label") ? std::optional(parser.value("bars-label")) : std::nullopt;
        p->install([p, &clock, pulsing,
                    barsLabel] { return demo::makeCollapsedFace(p, clock, pulsing, barsLabel); },
                   [p, &clock] { return demo::makeExpandedFace(p, clock); });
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
    return app.exec();
}
