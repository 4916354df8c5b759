#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "tests/support/EnglishLanguage.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace pinwell::test {

// Delivers queued calls and events.
void settle();

// Paints the widget (and its children) over opaque black, the way the dark windows show it, at
// the given device pixel ratio. Coordinates of the result are device pixels.
QImage renderOnBlack(QWidget* widget, qreal devicePixelRatio = 1.0);

// The grey level (0 to 255) of a pixel; the test images are greys, so the green channel will do.
int greyAt(const QImage& image, int x, int y);
// The white level a colour of the palette shows as over black, 0 to 255.
int levelOverBlack(const QColor& color, qreal opacity = 1.0);

// A shown, exposed top-level window holding `widget` at its natural size at (20, 20).
class Host {
public:
    explicit Host(QWidget* widget, QSize size = {});
    QWidget* window() const { return m_window.get(); }

private:
    std::unique_ptr<QWidget> m_window;
};

// Tests that show texts in a language: a store of their own, in English until `choose` picks
// another.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void choose(AppLanguage language);

    EnglishLanguage english;
    LanguageStore& store = english.store;
};

} // namespace pinwell::test
