#include "Pinwell/onboarding/OnboardingDemoButton.h"
#include "tests/support/EnglishLanguage.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

// The mean x of the pixels whose colour is near `colour`, over the whole button.
double meanX(const QImage& image, QRgb colour)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 24 &&
                std::abs(qGreen(p) - qGreen(colour)) < 24 &&
                std::abs(qBlue(p) - qBlue(colour)) < 24) {
                sum += x;
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : -1;
}

// A scope row shows its title at the leading edge and its detail at the trailing edge: on the
// left and right in a left-to-right language, on the right and left in Arabic. In Arabic the
// whole application runs right to left (Qt's own Arabic translation says so), and so do its
// painters.
TEST(OnboardingDemoButton, aRowLeadsWithItsTitleInTheReadingDirection)
{
    test::EnglishLanguage english;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QGuiApplication::setLayoutDirection(direction);
        OnboardingDemoButton row(english.store, OnboardingDemoButton::Shape::row,
                                 QStringLiteral("WWWW"));
        row.setDetail(QStringLiteral("MMMM"));
        row.setLayoutDirection(direction);
        row.resize(400, row.sizeHint().height());
        const QImage image = row.grab().toImage();
        const double title = meanX(image, qRgb(255, 255, 255));
        ASSERT_GE(title, 0);
        if (direction == Qt::LeftToRight)
            EXPECT_LT(title, image.width() / 2.0);
        else
            EXPECT_GT(title, image.width() / 2.0);
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
} // namespace pinwell
