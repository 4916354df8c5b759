// The collapsed pill plays the capture-hint clip while a capture hint peeks, and shows the peek
// face instead with reduced motion.
#include "ComposerTestModel.h"
#include "Pinwell/composer/CaptureHintVideo.h"
#include "Pinwell/notch/PinwellCompactView.h"
#include "support/FixedReduceMotion.h"
#include "tests/support/notch-model/FakePanelRequests.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

TEST(CompactCaptureHintTest, AHintPeekPlaysTheClipUnlessMotionIsReduced)
{
    for (const bool reduce : {false, true}) {
        // Set before the view is built, so each pass runs wholly under one motion setting, with
        // its own model and view.
        test::FixedReduceMotion motion(reduce);
        test::FakePanelRequests panel;
        ComposerTestModel t;
        t.preferences->setCaptureHintEnabled(true);
        t.preferences->setShowNotch(true);
        t.preferences->setContextPeeks(true);
        NotchViewModel& vm = *t.model;
        // The model is given a bare pointer; the panel is declared before the model and so is
        // destroyed after it.
        vm.setPanelRequests(&panel);
        PinwellCompactView view(t.language, vm, false, 0);
        view.resize(220, 38);
        view.show();
        EXPECT_EQ(view.hintVideo(), nullptr);
        // Without a hint on show the checks below would prove nothing, so a refusal ends the test.
        ASSERT_TRUE(vm.captureHint().show(true));
        t.settle();
        EXPECT_EQ(view.face(), PinwellCompactView::Face::peek);
        // Both passes reach the peek face, so only the clip tells them apart: it exists when
        // reduce is false and is null when true.
        EXPECT_EQ(view.hintVideo() != nullptr, !reduce) << "reduced motion: " << reduce;
        vm.dismiss();
        t.settle();
        // Only the full-motion pass tests removal here, since with reduced motion there was no
        // clip to begin with.
        EXPECT_EQ(view.hintVideo(), nullptr) << "the clip goes with the peek";
    }
}

} // namespace
