/*
 * Checks the dashboard's appearance settings, first as plain values and then as drawn pixels. The
 * early tests cover the defaults, the conversion between materials and their raw strings, and how
 * the opacity setter treats repeated, non-finite and out-of-range numbers. The last one gives a
 * DashboardAppearance to a real DashboardView, changes the opacity and reads back the alpha of the
 * painted backdrop, so it covers the path from setter to screen.
 */
#include "Pinwell/dashboard/DashboardAppearance.h"
#include "ControllerFixture.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

TEST(DashboardAppearance, startsSolidAndFullyOpaque)
{
    const DashboardAppearance appearance;
    EXPECT_EQ(appearance.material(), DashboardMaterial::solid);
    EXPECT_EQ(appearance.backgroundOpacity(), 1.0);
}

TEST(DashboardAppearance, aMaterialIsReadOnlyFromItsExactRawValue)
{
    // Letter case and spacing count: "Solid" and "dark glass" give no material rather than a near
    // match.
    const struct {
        QString raw;
        std::optional<DashboardMaterial> material;
    } cases[] = {
        {"solid", DashboardMaterial::solid},
        {"nativeGlass", DashboardMaterial::nativeGlass},
        {"darkGlass", DashboardMaterial::darkGlass},
        {"Solid", std::nullopt},
        {"", std::nullopt},
        {"dark glass", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromRawValue<DashboardMaterial>(c.raw), c.material) << c.raw.toStdString();
    // Goes through allCases(), so a listed material whose raw value does not read back fails
    // without a new table row.
    for (const DashboardMaterial material : allCases<DashboardMaterial>())
        EXPECT_EQ(fromRawValue<DashboardMaterial>(rawValue(material)), material);
}

TEST(DashboardAppearance, theOpacityTellsOnlyRealChangesAndStaysANumberWithinRange)
{
    DashboardAppearance appearance;
    QSignalSpy changed(&appearance, &DashboardAppearance::backgroundOpacityChanged);
    // The steps share one object, and emitted is the running total of signals. Setting 0.8 twice
    // leaves it at 1. NaN and infinity keep 0.65 without a signal, so infinity is not clamped to
    // 1.0, whereas 1.7 becomes 1.0 and -0.2 becomes 0.0.
    const struct {
        double set;
        double expected;
        int emitted;
    } steps[] = {
        {0.8, 0.8, 1},       {0.8, 0.8, 1}, {0.65, 0.65, 2}, {NAN, 0.65, 2},
        {INFINITY, 0.65, 2}, {1.7, 1.0, 3}, {-0.2, 0.0, 4},
    };
    for (const auto& step : steps) {
        appearance.setBackgroundOpacity(step.set);
        EXPECT_EQ(appearance.backgroundOpacity(), step.expected) << step.set;
        EXPECT_EQ(changed.size(), step.emitted) << step.set;
    }
}

TEST(DashboardAppearance, theDashboardBackdropFollowsTheOpacity)
{
    test::controller::Controller controller;
    controller.load({});
    DashboardRouter router;
    DashboardAppearance appearance;
    // As in the program's window, which lets the backdrop's opacity through.
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);
    // The window owns the view. It is declared after the controller, router and appearance, so it
    // is destroyed first and the view never outlives what it refers to.
    auto* view = new DashboardView({.model = controller.model->windowModel(),
                                    .preferences = *controller.preferences,
                                    .router = router,
                                    .language = controller.language,
                                    .clock = controller.clock,
                                    .timeZone = [] { return QTimeZone::utc(); },
                                    .appearance = &appearance},
                                   &window);
    window.resize(900, 600);
    view->resize(900, 600);
    // The image starts transparent and the children are left out of the render, so the alpha read
    // is that of the view's own background.
    const auto backdropAlpha = [view] {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view->render(&painter, {}, {}, QWidget::DrawWindowBackground);
        painter.end();
        return qAlpha(image.pixel(2, image.height() - 2));
    };
    EXPECT_EQ(backdropAlpha(), 255);
    appearance.setBackgroundOpacity(0.65);
    // 0.65 of 255 is 165.75, which rounds to 166; the tolerance of 1 allows for other rounding.
    EXPECT_NEAR(backdropAlpha(), 166, 1);
}

} // namespace
} // namespace pinwell
