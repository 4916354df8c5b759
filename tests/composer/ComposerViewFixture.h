/*
 * Shows an AttachmentComposerView over a fake model and fake clock. SetUp opens the model's
 * composer and settles it before the view is built, so a derived test sets language first and
 * calls SetUp when ready.
 */
#pragma once

#include "ComposerTestModel.h"
#include "Pinwell/composer/AttachmentComposerView.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QTest>
#include <gtest/gtest.h>

namespace pinwell::test::composer {

// The composer over a controller of fakes, opened at a text editor on 5 January 2026, 9:00 UTC.
class ComposerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm.openComposer(editorPlace(), false);
        t.settle();
        ComposerClock clock;
        // These lambdas read the fixture when called, so reduceMotion can change after the view
        // exists.
        clock.now = [this] { return t.clock.now(); };
        clock.timeZone = [] { return QTimeZone::utc(); };
        clock.clock = &t.clock;
        clock.reduceMotion = [this] { return reduceMotion; };
        view = std::make_unique<AttachmentComposerView>(store, vm, clock);
        view->resize(420, 180);
        view->show();
        t.settle();
    }

    // view comes last, so it is destroyed before the store and model it was given.
    std::unique_ptr<platform::UserDefaults> storeDefaults = platform::UserDefaults::inMemory();
    LanguageStore store{*storeDefaults};
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
    bool reduceMotion = false;
    std::unique_ptr<AttachmentComposerView> view;
};

} // namespace pinwell::test::composer
