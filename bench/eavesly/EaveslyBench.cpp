// Painting the notch surface in software at a scale of 1: one frame of the expanded surface with
// its two shadow layers, with the shadow masks cached (a still frame) and without (a frame of
// an animation, where the outline changes every frame).
#include "Eavesly/NotchContainer.h"
#include "Eavesly/NotchPanel.h"
#include "Eavesly/NotchPresenter.h"
#include "Eavesly/fake/FakeCompositing.h"
#include "Eavesly/fake/FakePointer.h"
#include "Eavesly/fake/FakeScreenProvider.h"
#include "Platform/fake/FakeClock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

using namespace eavesly;
using namespace std::chrono_literals;

namespace {

// Built without a parent, so whoever calls this takes the widget over. The rows and the chips all
// end up under `face` and are deleted with it.
QWidget* sampleExpandedContent()
{
    auto* face = new QWidget;
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(face);
    column->addWidget(new QLabel("Leave a cue here"));
    column->addWidget(new QLabel("Firefox — Pinwell design notes"));
    column->addWidget(new QLineEdit("Ask Mia about the pill's corner radius"));
    auto* chips = new QHBoxLayout;
    for (const char* text : {"Note", "Checklist", "Link", "File"})
        chips->addWidget(new QPushButton(text));
    column->addLayout(chips);
    column->addWidget(new QLabel("Check the shadow on the warm paper style"));
    // Takes the spare height, so the rows stay together at the top however tall the surface is.
    column->addStretch(1);
    return face;
}

// An expanded presenter on a 1920 x 1080 display whose motion has settled.
struct ExpandedSurface {
    // The order matters: content is installed before the surface expands, the fake clock then
    // jumps two seconds because no real time moves it, and pending events run before the panel's
    // size is read for the image.
    ExpandedSurface()
    {
        presenter = std::make_unique<NotchPresenter>(
            NotchConfiguration::standard(), NotchMotion::standard(), NotchStyle::standard(),
            std::nullopt, NotchEnvironment{&screens, &clock, &pointer, &pointer, &compositing});
        presenter->install([] { return new QLabel("Pinwell"); }, sampleExpandedContent);
        presenter->expand(NotchExpandReason::launch);
        clock.advance(2s);
        QApplication::processEvents();
        frame = QImage(presenter->panel()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    void paint()
    {
        // The same image serves every frame. Without clearing it, the translucent shadows would be
        // blended over those of the frame before and grow darker.
        frame.fill(Qt::transparent);
        presenter->panel()->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    // The presenter holds the addresses of these fakes. They are declared before it, so they are
    // destroyed after it.
    pinwell::platform::FakeClock clock;
    FakePointer pointer;
    FakeCompositing compositing;
    FakeScreenProvider screens{
        ScreenList{{FakeScreenProvider::plainScreen({0, 0, 1920, 1080})}, std::nullopt}};
    std::unique_ptr<NotchPresenter> presenter;
    QImage frame;
};

void expandedFrameWithShadows(benchmark::State& state)
{
    ExpandedSurface surface;
    // This untimed paint fills the shadow cache, so even the first timed frame finds its masks
    // ready.
    surface.paint();
    for (auto _ : state) {
        surface.paint();
        benchmark::DoNotOptimize(surface.frame.constBits());
    }
}
BENCHMARK(expandedFrameWithShadows)->Unit(benchmark::kMillisecond);

void expandedFrameWithFreshShadows(benchmark::State& state)
{
    ExpandedSurface surface;
    for (auto _ : state) {
        // Emptied inside the loop, so each timed paint builds its masks again; the clearing itself
        // is timed too.
        surface.presenter->container()->clearShadowCache();
        surface.paint();
        benchmark::DoNotOptimize(surface.frame.constBits());
    }
}
BENCHMARK(expandedFrameWithFreshShadows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Both variables must be set before QApplication is constructed, which reads them. A platform
    // chosen by the caller is kept, but the scale is always forced to 1.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
