#pragma once

#include "Eavesly/NotchContainer.h"
#include "Eavesly/NotchPanel.h"
#include "Eavesly/NotchPresenter.h"
#include "Eavesly/fake/FakeCompositing.h"
#include "Eavesly/fake/FakePointer.h"
#include "Eavesly/fake/FakeScreenProvider.h"
#include "Platform/fake/FakeClock.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace eavesly::test {

using namespace std::chrono_literals;

// A presenter on fake displays with a fake pointer and clock. The standard configuration on
// the notched 1512 x 982 display gives a 660 x 368 panel at (426, 614); the collapsed hit
// rectangle is (608, 950, 296, 32), the peeking one (608, 915, 296, 67) and the expanded one
// (486, 690, 540, 292).
class PresenterTest : public ::testing::Test {
protected:
    static NotchConfiguration syncConfiguration()
    {
        auto config = NotchConfiguration::standard();
        config.pointerSampleInterval = 0; // moves arrive at once
        return config;
    }

    std::unique_ptr<NotchPresenter> make(NotchConfiguration config = syncConfiguration(),
                                         NotchStyle style = NotchStyle::standard(),
                                         std::optional<QString> preferred = std::nullopt)
    {
        return std::make_unique<NotchPresenter>(config, NotchMotion::standard(), style, preferred,
                                                environment);
    }

    void install(NotchPresenter& presenter)
    {
        presenter.install([] { return new QLabel("collapsed"); },
                          [] { return new QLabel("expanded"); });
    }

    void moveTo(Point p) { pointer.moveTo(p); }
    void press(Point p)
    {
        pointer.press(p);
        QCoreApplication::processEvents();
    }

    static constexpr Point pill{756, 966};
    static constexpr Point expandedInside{756, 800};
    static constexpr Point outside{100, 100};

    pinwell::platform::FakeClock clock;
    FakePointer pointer;
    FakeScreenProvider screens{
        ScreenList{{FakeScreenProvider::notchedScreen()}, FakeScreenProvider::notchedScreen()}};
    FakeCompositing compositing;
    NotchEnvironment environment{&screens, &clock, &pointer, &pointer, &compositing};
};

} // namespace eavesly::test
