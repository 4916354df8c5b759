/*
 * Gives the tests one way to show a widget, let its events run and read its pixels. Host and
 * `choose` both end by settling, so layout and text are up to date when they return.
 */
#include "UiKitTestSupport.h"

#include "Pinwell/ui-kit/BundledFonts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QTest>

namespace pinwell::test {

void settle()
{
    // Handling one event can post another, so a single round might leave work behind.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QImage renderOnBlack(QWidget* widget, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(widget->size()) * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::black);
    // Without DrawWindowBackground the widget's own backdrop is left out and the black fill shows
    // through.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int greyAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).green();
}

int levelOverBlack(const QColor& color, qreal opacity)
{
    // Over black, only the colour's own share remains: white at 0.42 gives 107.1, rounded to 107.
    return qRound(color.greenF() * color.alphaF() * opacity * 255.0);
}

Host::Host(QWidget* widget, QSize size) : m_window(std::make_unique<QWidget>())
{
    registerBundledFonts();
    m_window->setAttribute(Qt::WA_DontShowOnScreen, false);
    // Without a valid size the window leaves 20 pixels on each side.
    m_window->resize(size.isValid() ? size : widget->sizeHint() + QSize(40, 40));
    widget->setParent(m_window.get());
    widget->move(20, 20);
    widget->resize(widget->sizeHint().expandedTo(widget->minimumSizeHint()));
    widget->show();
    // The pointer starts away from every window, so no widget begins under it.
    QCursor::setPos(-50, -50);
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    settle();
}

void LanguageTest::SetUp()
{
    registerBundledFonts();
}

void LanguageTest::choose(AppLanguage language)
{
    store.setSelection(language);
    settle();
}

} // namespace pinwell::test
