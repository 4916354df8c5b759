// The icon of a cue's place, as the cards, the table's rows and the place menu show it: a site's
// icon legible on the dark surface (a black ring on its light plate), the link glyph for a site
// whose icon is not known, and the desktop's generic application icon for an application without
// an icon of its own.
#include "Pinwell/dashboard/CueCardDelegate.h"
#include "Pinwell/dashboard/CueRowDelegate.h"
#include "Pinwell/dashboard/CueTableView.h"
#include "Pinwell/integrations/PlaceIconCache.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/DesktopApplicationIcons.h"
#include "ShownDashboard.h"
#include "support/SiteIcons.h"
#include "support/TextRunRecorder.h"

#include <QBuffer>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

// Site icons as the program keeps them, by host.
class StoredIcons final : public PlaceIconCaching {
public:
    QHash<QString, QByteArray> icons;
    QCoro::Task<std::optional<QByteArray>> iconData(QString key) override
    {
        const auto found = icons.constFind(key);
        co_return found == icons.cend() ? std::nullopt : std::optional(*found);
    }
    QCoro::Task<void> storeIconData(QByteArray, QString) override { co_return; }
};

Continuation siteCue(const QString& address, const QDateTime& created)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(QStringLiteral("Read it"));
    cue.createdAt = created;
    cue.wakeScope = PinWellScope::website;
    cue.context.urlString = address;
    return cue;
}

int lightPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    return count;
}

// Grey pixels, as the link glyph is drawn (white level 0.6, its edges smoothed).
int greyPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qGray(p) > 60 && qGray(p) < 200 && qRed(p) == qBlue(p) ? 1 : 0;
        }
    return count;
}

// The average colour of a picture, to compare icons drawn at slightly different offsets.
QColor average(const QImage& image)
{
    qint64 r = 0, g = 0, b = 0;
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb p = opaque.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    const qint64 n = std::max<qint64>(1, qint64(opaque.width()) * opaque.height());
    return QColor(int(r / n), int(g / n), int(b / n));
}

// Whether two icons look alike: the same average colour, give or take the smoothing.
bool alike(const QImage& a, const QImage& b)
{
    const QColor x = average(a), y = average(b);
    return qAbs(x.red() - y.red()) + qAbs(x.green() - y.green()) + qAbs(x.blue() - y.blue()) < 24;
}

// The generic application icon as every view draws it, on the dashboard's black.
QImage genericIcon(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintApplicationIcon(painter, QRectF(QPointF(), QSizeF(size)), std::nullopt);
    return image;
}

// What `widget` draws, on the dashboard's black.
QImage onBlack(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

struct PlaceIcons : test::ShownDashboard {
    StoredIcons stored;
    QList<Continuation> cues;

    void SetUp() override
    {
        // The desktop's icon theme, as the program finds it on the desktop (the offscreen
        // platform of the tests knows no theme of its own).
        QStringList themes;
        for (const QString& folder : xdgDataFolders())
            themes.append(folder + QStringLiteral("/icons"));
        QIcon::setThemeSearchPaths(themes);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        ASSERT_TRUE(genericApplicationIconOnce()) << "the icon theme has a generic icon";
        const QDateTime now = controller.clock.now();
        cues = {siteCue(QStringLiteral("https://ring.example/a"), now.addSecs(-60)),
                siteCue(QStringLiteral("https://unknown.example/b"), now.addSecs(-120)),
                test::noteCue(QStringLiteral("Tidy the folder"), now.addSecs(-180))};
        cues[2].context.applicationName = QStringLiteral("Thunar");
        cues[2].context.applicationId = QStringLiteral("thunar");
        stored.icons.insert(QStringLiteral("ring.example"), test::blackRingPng());
        controller.model->previews().setPlaceIconCache(&stored);
        open(cues);
        // The icons are read and decoded off the main thread.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !controller.model->previews().placeIcons().isEmpty(); }));
        QTest::qWait(100);
        QCoreApplication::processEvents();
    }
};

TEST_F(PlaceIcons, cardsShowTheSameIconsAsEveryOtherView)
{
    auto* grid = view->findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    const auto iconOf = [&](int row) {
        const QImage shown = onBlack(grid->viewport());
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        return shown.copy(CueCardDelegate::placeIconRect(cell, false).toRect());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lightPixels(iconOf(0)) > 40; }))
        << "the black ring stands on its light plate";
    EXPECT_GT(greyPixels(iconOf(1)), 4) << "a site without its icon shows the link glyph";
    EXPECT_TRUE(alike(iconOf(2), genericIcon(iconOf(2).size())))
        << "an application without an icon shows the generic one";
}

// A site with an international name: its icon is kept under the host's ASCII form, and its card
// names it as the site writes it.
struct InternationalSite : test::ShownDashboard {};

TEST_F(InternationalSite, theCardNamesTheSiteAsItIsWritten)
{
    open({siteCue(QStringLiteral("https://www.münchen.de/rathaus"), controller.clock.now())});
    auto* grid = view->findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    test::TextRunRecorder drawn;
    grid->viewport()->render(&drawn);
    QStringList texts;
    for (const test::TextRun& run : drawn.runs)
        texts.append(run.text);
    EXPECT_TRUE(texts.contains(QStringLiteral("münchen.de"))) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("xn--")));
}

TEST_F(PlaceIcons, tableRowsShowTheSameIconsAsEveryOtherView)
{
    view->state().setPresentation(DashboardPresentation::table);
    QCoreApplication::processEvents();
    auto* table = view->findChild<CueTableView*>();
    ASSERT_TRUE(table);
    auto* rows = qobject_cast<CueRowDelegate*>(table->itemDelegate());
    ASSERT_TRUE(rows);
    const auto iconOf = [&](int row) {
        const QImage shown = onBlack(table->viewport());
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        const auto place = rows->placeIconRect(cell, false, cues[row]);
        return place ? shown.copy(place->toRect()) : QImage();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lightPixels(iconOf(0)) > 30; }));
    EXPECT_GT(greyPixels(iconOf(1)), 4);
    const QImage application = iconOf(2);
    ASSERT_FALSE(application.isNull());
    EXPECT_TRUE(alike(application, genericIcon(application.size())));
}

TEST_F(PlaceIcons, thePlaceMenuShowsTheGenericIconAndTheLegibleSiteIcon)
{
    QMenu* places = nullptr;
    for (QMenu* menu : view->findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Thunar"))
                places = menu;
    }
    ASSERT_TRUE(places);
    const auto iconOf = [&](const QString& title) {
        for (QAction* action : places->actions())
            if (action->text() == title) {
                QImage image(16, 16, QImage::Format_RGB32);
                image.fill(Qt::black);
                QPainter painter(&image);
                action->icon().paint(&painter, image.rect());
                return image;
            }
        return QImage();
    };
    EXPECT_TRUE(alike(iconOf(QStringLiteral("Thunar")), genericIcon({16, 16})));
    EXPECT_GT(greyPixels(iconOf(QStringLiteral("unknown.example"))), 4);
}

} // namespace
} // namespace pinwell
