// The collapsed pill's faces: the saved confirmation (with the icon of the place a cue was left
// at, beside a camera housing or as a small pill), the hover title, and how each comes and goes.
#include "ComposerTestModel.h"
#include "Pinwell/notch/PinwellCompactView.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "support/FixedReduceMotion.h"
#include "tests/support/notch-model/FakePanelRequests.h"

#include <QAccessible>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;
using Face = PinwellCompactView::Face;

namespace {

const QColor figmaOrange(255, 120, 0);

bool isOrange(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 60 && qGreen(p) < 180 && qBlue(p) < 90;
}

bool isInk(QRgb p)
{
    return qAlpha(p) > 0 && qRed(p) > 110 && qGreen(p) > 110 && qBlue(p) > 110;
}

// The columns of `image` holding pixels that `wanted` picks, as [first, last]; none when empty.
std::optional<std::pair<int, int>> columnsWith(const QImage& image, bool (*wanted)(QRgb))
{
    std::optional<std::pair<int, int>> span;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (wanted(image.pixel(x, y))) {
                span = span ? std::pair{span->first, x} : std::pair{x, x};
                break;
            }
    return span;
}

// Runs of rows holding ink: the lines of text drawn.
int inkLines(const QImage& image)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = isInk(image.pixel(x, y));
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

QImage shot(QWidget& view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

struct CompactViewTest : ::testing::Test {
    CompactViewTest()
    {
        t.applications = {{"Figma", "com.figma.Desktop"}};
        t.preferences->setShowAttachedConfirmation(true);
        t.preferences->setShowNotch(true);
        t.preferences->setContextPeeks(true);
    }

    // Leaves `note` from the composer; the pill then confirms it.
    void leave(const QString& note)
    {
        vm.openComposer(editorPlace(), false);
        vm.drafts().setNoteDraft(note);
        vm.saveNoteDraft();
        t.settle();
    }

    test::FakePanelRequests panel;
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
    ContextApplicationIconCache icons{[](const QString& id) -> std::optional<QIcon> {
                                          if (id != QLatin1String("com.figma.Desktop"))
                                              return std::nullopt;
                                          QPixmap orange(32, 32);
                                          orange.fill(figmaOrange);
                                          return QIcon(orange);
                                      },
                                      t.clock};
};

// "Left · Figma": the application's icon stands before its name, as a small pill on a display
// without a camera housing and in the column right of the housing on one with it.
TEST_F(CompactViewTest, ACueLeftElsewhereShowsThePlacesIconBeforeItsNameInBothLayouts)
{
    struct Case {
        const char* name;
        double housing;
        Face face;
    };
    for (const Case& c : {Case{"pill", 0, Face::saved},
                          Case{"around the housing", 180, Face::savedAroundHousing}}) {
        SCOPED_TRACE(c.name);
        PinwellCompactView view(t.language, vm, false, c.housing);
        view.setApplicationIcons(&icons);
        view.resize(c.housing > 0 ? int(c.housing) + 224 : 300, 35);
        view.show();
        leave(QStringLiteral("when I open Figma, check the comments"));
        ASSERT_EQ(vm.state(), NotchState{NotchState::Attached{"Left · Figma"}});
        EXPECT_EQ(view.face(), c.face);
        ASSERT_TRUE(view.savedLabel().icon);
        EXPECT_EQ(view.savedLabel().before, QString("Left · "));
        EXPECT_EQ(view.savedLabel().after, QString(" Figma"));
        t.advance(500ms); // the face has come in
        const auto orange = columnsWith(shot(view), isOrange);
        ASSERT_TRUE(orange) << "no icon drawn";
        const auto text = columnsWith(shot(view), isInk);
        ASSERT_TRUE(text);
        EXPECT_LT(text->first, orange->first) << "the text before the icon";
        EXPECT_GT(text->second, orange->second) << "the name after the icon";
        if (c.housing > 0) {
            EXPECT_GE(orange->first, 112 + c.housing) << "nothing over the housing";
            EXPECT_LT(orange->second, 112 + c.housing + 96);
        }
        vm.dismiss();
        t.advance(1s);
    }
}

// Beside a camera housing the summary takes a column 96 points wide right of the gap the housing
// leaves, on two lines at most, whatever its length.
TEST_F(CompactViewTest, BesideAHousingTheSummaryStaysInItsColumnOnTwoLinesAtMost)
{
    const double housing = 180;
    PinwellCompactView view(t.language, vm, false, housing);
    view.resize(int(housing) + 224, 38);
    view.show();
    t.preferences->setShowAttachedConfirmation(true);
    vm.composerSave().showSavedConfirmation(
        QStringLiteral("Left here for the next time you open this long place"), 10);
    t.advance(500ms);
    ASSERT_EQ(view.face(), Face::savedAroundHousing);
    const QImage image = shot(view);
    const QImage gap = image.copy(QRect(112, 0, int(housing), image.height()));
    EXPECT_FALSE(columnsWith(gap, isInk)) << "something drawn over the housing";
    const QImage column = image.copy(QRect(112 + int(housing), 0, 96, image.height()));
    const auto text = columnsWith(column, isInk);
    ASSERT_TRUE(text);
    EXPECT_GT(text->second - text->first, 60) << "the column is 96 points wide";
    EXPECT_EQ(inkLines(column), 2);
    EXPECT_FALSE(
        columnsWith(image.copy(QRect(112 + int(housing) + 96, 0, 16, image.height())), isInk))
        << "the padding after the column stays empty";
}

// The title shows only while the pointer is over the peek: it fades in sliding from the leading
// edge when the motion scales, only fades when it does not, and is there at once with reduced
// motion. Either way the row it joins moves with the hover motion: the face goes from the middle
// of the pill to its place before the title.
TEST_F(CompactViewTest, TheHoverTitleComesWithThePeeksMotion)
{
    t.preferences->setCaptureHintEnabled(true);
    vm.setPanelRequests(&panel);
    struct Case {
        const char* name;
        bool reduce;
        double peekScale;
        bool slides;
    };
    for (const Case& c : {Case{"scaling motion", false, 1.04, true},
                          Case{"motion without scale", false, 1.0, false},
                          Case{"reduced motion", true, 1.04, false}}) {
        SCOPED_TRACE(c.name);
        test::FixedReduceMotion reduce(c.reduce);
        PinwellCompactView view(t.language, vm, false, 0);
        eavesly::NotchMotion motion = eavesly::NotchMotion::standard();
        motion.peekScale = c.peekScale;
        motion.hover = eavesly::Animation::easeOut(0.2);
        view.setMotion(motion);
        view.setGeometry(300, 300, 420, 35); // away from the pointer
        view.show();
        ASSERT_TRUE(vm.captureHint().show(true));
        t.advance(600ms);
        ASSERT_EQ(view.face(), Face::peek);
        EXPECT_TRUE(view.shownText().isEmpty()) << "no title before the pointer comes";
        EXPECT_EQ(view.titleProgress(), 0);
        EXPECT_TRUE(view.peekTitleRect().isEmpty());

        vm.pillWaking().setPeekHovered(true);
        if (c.reduce) {
            EXPECT_EQ(view.titleProgress(), 1) << "at once";
        } else {
            EXPECT_LT(view.titleProgress(), 0.05);
            t.advance(100ms);
            EXPECT_GT(view.titleProgress(), 0.3);
            EXPECT_LT(view.titleProgress(), 0.95);
            const QRectF face = view.peekFaceRect();
            EXPECT_LT(face.center().x(), 210 - 1) << "the face is on its way from the middle";
            const double besideFace = face.right() + 11;
            if (c.slides)
                EXPECT_LT(view.peekTitleRect().left(), besideFace - 20) << "slides in";
            else
                EXPECT_NEAR(view.peekTitleRect().left(), besideFace, 0.01) << "stays beside";
        }
        t.advance(300ms);
        EXPECT_EQ(view.titleProgress(), 1);
        EXPECT_FALSE(view.shownText().isEmpty());
        EXPECT_NEAR(view.peekTitleRect().left(), view.peekFaceRect().right() + 11, 0.01);
        EXPECT_TRUE(columnsWith(shot(view).copy(view.peekTitleRect().toAlignedRect()), isInk))
            << "no title drawn";

        vm.pillWaking().setPeekHovered(false);
        t.advance(300ms);
        EXPECT_EQ(view.titleProgress(), 0);
        EXPECT_NEAR(view.peekFaceRect().center().x(), 210, 0.01) << "back in the middle";
        vm.dismiss();
        t.advance(1s);
    }
}

// The peek is one row in the middle of the pill: the face alone, then face and title, padded
// alike on both sides. In a right-to-left language the face leads from the right and the title
// comes in from the right.
TEST_F(CompactViewTest, ThePeekRowStandsInTheMiddleAndReadsFromTheLeadingSide)
{
    t.preferences->setCaptureHintEnabled(true);
    vm.setPanelRequests(&panel);
    test::FixedReduceMotion reduce(false);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        PinwellCompactView view(t.language, vm, false, 0);
        view.setLayoutDirection(direction);
        eavesly::NotchMotion motion = eavesly::NotchMotion::standard();
        motion.peekScale = 1.04;
        motion.hover = eavesly::Animation::easeOut(0.2);
        view.setMotion(motion);
        view.setGeometry(300, 300, 420, 35);
        view.show();
        ASSERT_TRUE(vm.captureHint().show(true));
        t.advance(600ms);
        EXPECT_EQ(view.peekFaceRect(), QRectF(183, 5.5, 54, 24)) << "the face alone, centred";

        vm.pillWaking().setPeekHovered(true);
        t.advance(100ms);
        const QRectF halfway = view.peekTitleRect();
        t.advance(300ms);
        const QRectF face = view.peekFaceRect();
        const QRectF title = view.peekTitleRect();
        ASSERT_FALSE(title.isEmpty());
        if (rtl) {
            EXPECT_NEAR(title.right(), face.left() - 11, 0.01) << "the title left of the face";
            EXPECT_GT(halfway.left(), title.left() + 20) << "it came in from the right";
        } else {
            EXPECT_NEAR(title.left(), face.right() + 11, 0.01) << "the title right of the face";
            EXPECT_LT(halfway.left(), title.left() - 20) << "it came in from the left";
        }
        const double leading = rtl ? 420 - face.right() : face.left();
        const double trailing = rtl ? title.left() : 420 - title.right();
        EXPECT_NEAR(leading - 16, trailing - 16, 1) << "padded alike on both sides";
        vm.pillWaking().setPeekHovered(false);
        vm.dismiss();
        t.advance(1s);
    }
}

// To assistive technology the peek is a button named by the pill's title, with the hint
// "Expands Pinwell", that opens the pill when pressed; the saved confirmation is one text; and
// the empty view is not there at all.
TEST_F(CompactViewTest, ThePeekIsAButtonTheSavedConfirmationATextAndRestNothing)
{
    t.preferences->setCaptureHintEnabled(true);
    vm.setPanelRequests(&panel);
    PinwellCompactView view(t.language, vm, false, 0);
    view.resize(300, 35);
    view.show();
    QAccessibleInterface* peek = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(peek);
    EXPECT_TRUE(peek->state().invisible) << "nothing while the pill rests";
    ASSERT_TRUE(peek->actionInterface());
    EXPECT_FALSE(
        peek->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    ASSERT_TRUE(vm.captureHint().show(true));
    t.advance(600ms);
    EXPECT_FALSE(peek->state().invisible);
    EXPECT_EQ(peek->role(), QAccessible::Button);
    EXPECT_EQ(peek->text(QAccessible::Name), t.language.lookup(vm.pillWaking().sleepingTitle()));
    EXPECT_FALSE(peek->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(peek->text(QAccessible::Description), QString("Expands Pinwell"));
    ASSERT_TRUE(
        peek->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    peek->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(vm.displayState(), NotchDisplayState::expanded) << "pressed, the pill opens";

    vm.dismiss();
    t.advance(1s);
    vm.composerSave().showSavedConfirmation(QStringLiteral("Left here"), 10);
    EXPECT_EQ(peek->role(), QAccessible::StaticText);
    EXPECT_EQ(peek->text(QAccessible::Name), QString("Left here"));
    EXPECT_FALSE(
        peek->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    vm.dismiss();
    t.advance(1s);
}

// A face fades in with the content morph and out again when the peek ends; with reduced motion
// it comes and goes at once.
TEST_F(CompactViewTest, FacesFadeWithTheContentMorphOrChangeAtOnce)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "full motion");
        test::FixedReduceMotion motion(reduce);
        PinwellCompactView view(t.language, vm, false, 0);
        view.resize(300, 35);
        view.show();
        vm.composerSave().showSavedConfirmation(QStringLiteral("Left here"), 10);
        EXPECT_EQ(view.face(), Face::saved);
        if (reduce) {
            EXPECT_EQ(view.faceProgress(), 1);
        } else {
            EXPECT_LT(view.faceProgress(), 0.05);
            t.advance(1s);
            EXPECT_EQ(view.faceProgress(), 1);
        }
        vm.dismiss();
        EXPECT_EQ(view.face(), Face::none);
        if (!reduce) {
            EXPECT_GT(view.faceProgress(), 0.9) << "still fading out";
            EXPECT_TRUE(view.accessibleName().isEmpty()) << "hidden from assistive technology";
            t.advance(1s);
        }
        EXPECT_EQ(view.faceProgress(), 0);
    }
}

} // namespace
