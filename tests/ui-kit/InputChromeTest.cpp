#include "Pinwell/ui-kit/PinwellInputChrome.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "UiKitTestSupport.h"

#include <QLineEdit>
#include <QTest>

using namespace pinwell;
using test::greyAt;
using test::levelOverBlack;

TEST(InputChrome, FramesItsContentWithPaddingOnADarkFill)
{
    auto* content = new QLineEdit;
    auto* chrome = new PinwellInputChrome(content);
    test::Host host(chrome, QSize(300, 80));
    chrome->resize(240, chrome->sizeHint().height());
    test::settle();
    EXPECT_EQ(chrome->height(), 32);
    EXPECT_EQ(content->parentWidget(), chrome);
    EXPECT_EQ(content->geometry().left(), 10);
    EXPECT_EQ(content->geometry().right(), chrome->width() - 11);
    content->hide();
    const QImage image = test::renderOnBlack(chrome);
    EXPECT_EQ(greyAt(image, 120, 16), levelOverBlack(PinwellPalette::grey085()));
    EXPECT_EQ(greyAt(image, 0, 0), 0);
}

TEST(InputChrome, RingColourFollowsFocusThenHover)
{
    auto* chrome = new PinwellInputChrome;
    test::Host host(chrome, QSize(300, 80));
    chrome->resize(240, 32);
    EXPECT_EQ(chrome->strokeColor(), PinwellPalette::whiteAlpha10());
    QTest::mouseMove(chrome, QPoint(30, 16));
    test::settle();
    EXPECT_TRUE(chrome->isHovering());
    EXPECT_EQ(chrome->strokeColor(), PinwellPalette::whiteAlpha16());
    chrome->setFocused(true);
    EXPECT_EQ(chrome->strokeColor(), PinwellPalette::grey500());
    const QImage focused = test::renderOnBlack(chrome);
    EXPECT_GT(greyAt(focused, chrome->width() / 2, 0),
              levelOverBlack(PinwellPalette::grey085()) + 30);
}

TEST(InputChrome, DisabledShowsTheRestRingAndDimsEverything)
{
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(QPalette(Qt::white));
    content->setFixedSize(20, 10);
    auto* chrome = new PinwellInputChrome(content);
    test::Host host(chrome, QSize(300, 80));
    chrome->resize(240, 32);
    test::settle();
    chrome->setFocused(true);
    QTest::mouseMove(chrome, QPoint(30, 16));
    chrome->setEnabled(false);
    EXPECT_EQ(chrome->strokeColor(), PinwellPalette::whiteAlpha10());
    EXPECT_FALSE(content->isEnabled());
    const QImage image = test::renderOnBlack(chrome);
    EXPECT_NEAR(greyAt(image, 120, 4), levelOverBlack(PinwellPalette::grey085(), 0.55), 1);
    const QPoint inside = content->geometry().center();
    // The content at 0.55 over the dimmed fill.
    EXPECT_NEAR(greyAt(image, inside.x(), inside.y()),
                0.55 * 255 + 0.45 * levelOverBlack(PinwellPalette::grey085(), 0.55), 3);
}
