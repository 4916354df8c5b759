// A place's icon in a label and beside a returned cue.
#include "Pinwell/composer/PlaceIconText.h"
#include "Pinwell/composer/CurrentContextBreadcrumb.h"
#include "Pinwell/composer/ReturnedPlaceIcon.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "Platform/UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Encodes a 16 by 16 square of one flat colour as PNG bytes, the form in which the tests hand over
// place icons, keyed by host. A flat colour lets a test recognise its own icon from a single
// pixel.
QByteArray pngOf(const QColor& colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

TEST(PlaceIconTextTest, TheIconStandsBeforeTheLastMention)
{
    // The name occurs twice, so the split shows which mention gets the icon. The text up to the
    // second one goes to `before`, its trailing space included; `after` therefore begins with a
    // gap of its own, which keeps the icon off the name.
    const LeaveItThereTarget site{LeaveItThereTarget::Website{"github.com"}};
    const PlaceIconText twice = placeIconText("github.com notes for github.com", site,
                                              {{"github.com", pngOf(Qt::red)}}, nullptr);
    ASSERT_TRUE(twice.icon);
    EXPECT_EQ(twice.before, QString("github.com notes for "));
    EXPECT_EQ(twice.after, QString(" github.com"));

    // The grey link glyph stands in while the site's icon is not known.
    EXPECT_TRUE(placeIconText("Left at github.com", site, {}, nullptr).icon);
}

// A site typed with its international name shows the icon kept under the name's ASCII form.
TEST(PlaceIconTextTest, AnInternationalSiteShowsTheIconKeptForIt)
{
    const LeaveItThereTarget site{LeaveItThereTarget::Website{"münchen.de"}};
    const PlaceIconText label =
        placeIconText("Left at münchen.de", site, {{"xn--mnchen-3ya.de", pngOf(Qt::red)}}, nullptr);
    ASSERT_TRUE(label.icon);
    // The centre pixel is sampled so that neither the icon's size nor the way its edges are drawn
    // matters. QColor built from a pixel value ignores alpha, so only the colour is compared.
    const QImage icon = label.icon->convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(QColor(icon.pixel(icon.width() / 2, icon.height() / 2)), QColor(Qt::red))
        << "the grey link glyph shows instead";
}

TEST(PlaceIconTextTest, WithoutTheNameOrAnIconTheLabelIsPlain)
{
    const LeaveItThereTarget site{LeaveItThereTarget::Website{"github.com"}};
    const LeaveItThereTarget app{LeaveItThereTarget::Application{"Figma", "com.figma.Desktop"}};
    struct Case {
        const char* text;
        LeaveItThereTarget target;
    };
    const Case cases[] = {
        {"Left for later", site},      // the name is not in the label
        {"Left in <b>Figma</b>", app}, // no icon cache, so no icon
    };
    for (const Case& c : cases) {
        const PlaceIconText label = placeIconText(c.text, c.target, {}, nullptr);
        EXPECT_FALSE(label.icon) << c.text;
        // The text must come back character for character: in the second case the tags are
        // ordinary characters of the label, not markup to be dropped.
        EXPECT_EQ(label.plainText(), QString(c.text));
    }
}

TEST(ReturnedPlaceIconTest, ThePlaceDecidesWhichIconShows)
{
    Continuation byName;
    byName.wakeScope = PinWellScope::website;
    byName.context.urlString = QStringLiteral("https://www.github.com/x");
    // Copied before the application is set, so the two cues share scope and address and differ
    // only in the application. That difference alone moves the source from website to application.
    Continuation fromBrowser = byName;
    fromBrowser.context.applicationId = QStringLiteral("org.mozilla.firefox");
    Continuation folder;
    folder.context.applicationId = fileManagerApplicationId();
    folder.context.fileManagerFolder =
        FileManagerFolderContext::validated(QStringLiteral("file:///home/ann/Docs/"), "Docs");
    Continuation nowhere;

    struct Case {
        const char* what;
        Continuation cue;
        ReturnedPlaceIcon::Source source;
    };
    const Case cases[] = {
        {"a website left by name", byName, ReturnedPlaceIcon::Source::website},
        {"a website left from a browser", fromBrowser, ReturnedPlaceIcon::Source::application},
        {"nothing known", nowhere, ReturnedPlaceIcon::Source::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReturnedPlaceIcon(c.cue, {}, nullptr).source(), c.source) << c.what;

    ReturnedPlaceIcon site(byName, {}, nullptr);
    EXPECT_FALSE(site.image());
    site.setPlaceIcons({{"github.com", pngOf(Qt::blue)}});
    EXPECT_TRUE(site.image());

    // Kept out of the table because the result depends on the icon theme of the machine running
    // the test, so two sources are accepted.
    const auto folderSource = ReturnedPlaceIcon(folder, {}, nullptr).source();
    EXPECT_TRUE(folderSource == ReturnedPlaceIcon::Source::folder ||
                folderSource == ReturnedPlaceIcon::Source::application); // no folder icon themed
}

// What a widget draws, as an image of `side` by `side` pixels.
QImage drawn(QWidget& widget, int side)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and whatever the widget leaves unpainted must count as
    // transparent.
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background that render() paints by default;
    // with it, an empty widget would no longer come out blank.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Averages the absolute differences of alpha, red, green and blue over the pixels, from 0 for
// equal images to 1. An opaque black pixel against a transparent one differs in alpha only and
// counts 1 / 4 = 0.25; an opaque white one counts 1. The loops follow the size of `a`, so `b` must
// be at least as large and `a` not empty.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.alphaF() - q.alphaF()) + std::abs(p.redF() - q.redF()) +
                   std::abs(p.greenF() - q.greenF()) + std::abs(p.blueF() - q.blueF());
        }
    return sum / (4.0 * a.width() * a.height());
}

// An application without an icon of its own looks the same beside a woken cue as in the
// composer's place breadcrumb, and is not left blank in either.
TEST(ReturnedPlaceIconTest, AnApplicationWithoutAnIconLooksAsInTheComposer)
{
    // The cache is present but its lookup finds no icon for any application, which is a different
    // case from passing no cache at all. Both widgets below use it, so they start from the same
    // knowledge.
    ContextApplicationIconCache noIcons([](const QString&) { return std::optional<QIcon>(); },
                                        platform::Clock::system());
    PinwellContext place;
    place.applicationId = QStringLiteral("Tasks");
    place.applicationName = QStringLiteral("Tasks");
    Continuation cue;
    cue.context = place;

    ReturnedPlaceIcon card(cue, {}, &noIcons);
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    CurrentContextBreadcrumb composer(language, &noIcons, platform::Clock::system());
    composer.setContext(place);
    // Only the icon inside the breadcrumb is drawn, since the place's name beside it would spoil
    // the comparison with the card.
    auto* composerIcon = composer.findChild<ContextApplicationIcon*>();
    ASSERT_TRUE(composerIcon);

    const int side = ReturnedPlaceIcon::side;
    const QImage onCard = drawn(card, side);
    const QImage inComposer = drawn(*composerIcon, side);
    QImage blank(side, side, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // Needed before the comparison below: two blank images would differ by 0 and pass it. The
    // limit of 0.02 there leaves room for small differences from drawing and scaling.
    EXPECT_GT(meanDifference(onCard, blank), 0.01) << "the card shows nothing";
    EXPECT_LT(meanDifference(onCard, inComposer), 0.02);
}

// Beside a woken cue a website's icon shows as in every other view: a dark, thin icon on its
// light plate, and the link glyph while the site's icon is not known.
TEST(ReturnedPlaceIconTest, AWebsitesIconShowsAsInEveryOtherView)
{
    Continuation site;
    site.wakeScope = PinWellScope::website;
    site.context.urlString = QStringLiteral("https://ring.example/x");
    QImage ring(32, 32, QImage::Format_ARGB32);
    ring.fill(Qt::transparent);
    {
        // The block ends the painter before the image is saved, so the drawing is finished by
        // then.
        QPainter painter(&ring);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(QRectF(4, 4, 24, 24));
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ring.save(&buffer, "PNG");
    // Counts pixels that are both nearly opaque and fairly light. The black ring has a grey value
    // of 0 and its surroundings an alpha of 0, so neither adds to the count; each comparison
    // result is added as 0 or 1.
    const auto litPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 200 && qGray(image.pixel(x, y)) > 100;
        return count;
    };
    ReturnedPlaceIcon unknown(site, {}, nullptr);
    EXPECT_GT(litPixels(drawn(unknown, ReturnedPlaceIcon::side)), 0) << "the link glyph";
    ReturnedPlaceIcon known(site, {{QStringLiteral("ring.example"), data}}, nullptr);
    // Drawn without a plate, the black ring would give a count near 0, so passing 60 takes a light
    // area behind it. For the glyph above, one light pixel is enough to show that something was
    // drawn.
    EXPECT_GT(litPixels(drawn(known, ReturnedPlaceIcon::side)), 60) << "on its light plate";
}

} // namespace
