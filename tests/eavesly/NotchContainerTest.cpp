#include "PresenterFixture.h"

using namespace eavesly;
using namespace std::chrono_literals;
using eavesly::test::PresenterTest;

TEST_F(PresenterTest, expandedContentIsMountedOnExpandAndDroppedAfterTheDelay)
{
    auto presenter = make();
    install(*presenter);
    auto* container = presenter->container();
    EXPECT_FALSE(container->isExpandedMounted());
    EXPECT_EQ(container->expandedContent(), nullptr);

    presenter->expand(NotchExpandReason::programmatic);
    ASSERT_TRUE(container->isExpandedMounted());
    QPointer<QWidget> content = container->expandedContent();
    ASSERT_TRUE(content);

    presenter->collapse();
    clock.advance(359ms);
    EXPECT_TRUE(content);
    clock.advance(1ms);
    EXPECT_FALSE(container->isExpandedMounted());
    EXPECT_FALSE(content);
}

TEST_F(PresenterTest, reExpandingWithinTheDelayKeepsTheSameContent)
{
    auto presenter = make();
    install(*presenter);
    auto* container = presenter->container();
    presenter->expand(NotchExpandReason::programmatic);
    QPointer<QWidget> content = container->expandedContent();
    presenter->collapse();
    clock.advance(200ms);
    presenter->expand(NotchExpandReason::programmatic);
    clock.advance(1s);
    EXPECT_EQ(container->expandedContent(), content.data());
    EXPECT_TRUE(content);
}

TEST_F(PresenterTest, containerShownWhileExpandedMountsAtOnce)
{
    auto presenter = make();
    presenter->expand(NotchExpandReason::launch);
    install(*presenter);
    EXPECT_TRUE(presenter->container()->isExpandedMounted());
}

TEST_F(PresenterTest, surfaceAnimatesToTheExpandedFiguresAndStops)
{
    auto presenter = make();
    install(*presenter);
    auto* container = presenter->container();
    EXPECT_EQ(container->presentedFrame().width, 284);
    EXPECT_EQ(container->surfaceRect(), QRectF(188, 0, 284, 32));

    presenter->expand(NotchExpandReason::programmatic);
    EXPECT_TRUE(container->isAnimating());
    clock.advance(100ms);
    const auto midway = container->presentedFrame();
    EXPECT_GT(midway.width, 284);
    EXPECT_LT(midway.width, 540);
    EXPECT_GT(midway.ambientRadius, 0);

    clock.advance(2s);
    EXPECT_FALSE(container->isAnimating());
    EXPECT_EQ(container->presentedFrame(), container->targetLayout().frame);
    EXPECT_EQ(container->surfaceRect(), QRectF(60, 0, 540, 292));
    EXPECT_EQ(container->collapsedLayerOpacity(), 0);
    EXPECT_EQ(container->expandedLayerOpacity(), 1);
    EXPECT_FALSE(container->collapsedContent()->isVisible());
    EXPECT_TRUE(container->collapsedContent()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(container->expandedContent()->isVisible());
}

TEST_F(PresenterTest, contentFadesFollowTheMotion)
{
    auto presenter = make();
    install(*presenter);
    auto* container = presenter->container();
    presenter->expand(NotchExpandReason::programmatic);
    clock.advance(80ms); // the reveal waits 0.08 s; the hide takes 0.12 s
    EXPECT_EQ(container->expandedLayerOpacity(), 0);
    EXPECT_GT(container->collapsedLayerOpacity(), 0);
    clock.advance(48ms);
    EXPECT_EQ(container->collapsedLayerOpacity(), 0);
    EXPECT_GT(container->expandedLayerOpacity(), 0);
    EXPECT_LT(container->expandedLayerOpacity(), 1);
}

TEST_F(PresenterTest, peekScalesFromTheTopEdge)
{
    auto presenter = make();
    install(*presenter);
    presenter->showPeek(true);
    clock.advance(3s);
    const QRectF rect = presenter->container()->surfaceRect();
    EXPECT_NEAR(rect.width(), 284 * 1.04, 1e-6);
    EXPECT_NEAR(rect.height(), 67 * 1.04, 1e-6);
    EXPECT_NEAR(rect.top(), 0, 1e-9);
    EXPECT_NEAR(rect.center().x(), 330, 1e-9);
}

TEST_F(PresenterTest, expandedSizeChangeJumpsUnlessAnimated)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    clock.advance(2s);
    auto config = presenter->configuration();
    config.expandedSize = {500, 260}; // same window? no: narrower, so the window shrinks too
    presenter->setConfiguration(config);
    EXPECT_FALSE(presenter->container()->isAnimating());
    EXPECT_EQ(presenter->container()->presentedFrame().width, 500);

    config.animatesExpandedSize = true;
    config.expandedSize = {540, 260};
    presenter->setConfiguration(config);
    EXPECT_TRUE(presenter->container()->isAnimating());
    clock.advance(2s);
    EXPECT_EQ(presenter->container()->presentedFrame().width, 540);
}

// A configuration stored with an animation moves its new expanded size with that animation; a
// size the configuration animates itself keeps the content morph even then.
TEST_F(PresenterTest, aConfigurationStoredWithAnAnimationMovesWithIt)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    clock.advance(2s);
    auto config = presenter->configuration();
    config.expandedSize = {540, 280};
    presenter->setConfiguration(config, Animation::easeOut(0.1));
    EXPECT_FALSE(presenter->configurationAnimation()) << "only while the change is told";
    auto* container = presenter->container();
    EXPECT_TRUE(container->isAnimating());
    clock.advance(112ms);
    EXPECT_EQ(container->presentedFrame().height, container->targetLayout().frame.height)
        << "done in the animation's 0.1 s";

    config.animatesExpandedSize = true;
    config.expandedSize = {540, 260};
    presenter->setConfiguration(config, Animation::easeOut(0.1));
    clock.advance(112ms);
    EXPECT_TRUE(container->isAnimating()) << "the content morph takes longer";
    clock.advance(2s);
    EXPECT_EQ(container->presentedFrame().height, container->targetLayout().frame.height);
}

TEST_F(PresenterTest, hiddenIdleSurfaceIsTransparentButKeepsItsContent)
{
    auto config = syncConfiguration();
    config.hidesIdleSurface = true;
    auto presenter = make(config);
    install(*presenter);
    auto* container = presenter->container();
    EXPECT_EQ(container->presentedFrame().opacity, 0);
    EXPECT_NE(container->collapsedContent(), nullptr);
    presenter->showPeek(false);
    clock.advance(2s);
    EXPECT_EQ(container->presentedFrame().opacity, 1);
}

TEST_F(PresenterTest, contentTakesTheStyleForegroundAndColourScheme)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    auto* container = presenter->container();
    for (auto* content : {container->collapsedContent(), container->expandedContent()}) {
        EXPECT_EQ(content->palette().color(QPalette::WindowText),
                  NotchStyle::standard().foreground);
        EXPECT_LT(content->palette().color(QPalette::Base).lightness(), 64); // dark scheme
    }
    presenter->setStyle(NotchStyle::warmPaper());
    EXPECT_EQ(container->collapsedContent()->palette().color(QPalette::Text),
              NotchStyle::warmPaper().foreground);
}

// Content inside the surface (pulsing bars, a caret) repaints small parts of it: each part must
// look as it does when the whole surface is drawn, edges and corners included.
TEST_F(PresenterTest, aRepaintOfPartOfTheSurfaceDrawsWhatAWholePaintDraws)
{
    auto presenter = make();
    install(*presenter);
    auto* container = presenter->container();
    ASSERT_EQ(container->surfaceRect(), QRectF(188, 0, 284, 32));
    auto render = [&](const QRegion& region) {
        QImage image(container->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        container->render(&image, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
        return image;
    };
    const QImage whole = render(QRegion(container->rect()));
    const QRect parts[] = {
        {300, 10, 20, 12}, // well inside
        {180, 0, 30, 32},  // the left ear and side
        {300, 20, 20, 14}, // across the bottom edge
        {440, 10, 40, 24}, // the bottom right corner
        {186, 0, 290, 40}, // all of it
    };
    for (const QRect& part : parts) {
        SCOPED_TRACE(part.x());
        const QImage partial = render(QRegion(part));
        EXPECT_EQ(partial.copy(part), whole.copy(part));
    }
}
