#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "tests/support/EnglishLanguage.h"

#include <QAccessible>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace pinwell;

namespace {

// A control of the kit as assistive technology sees it, with what it says set by the test.
class FakeControl : public QWidget, public AccessibleControl {
public:
    FakeControl() { installControlAccessibility(); }

    QAccessible::Role accessibleRole() const override { return role; }
    bool accessibleHidden() const override { return hidden; }
    QString accessibleValue() const override { return value; }
    const LanguageStore* accessibleLanguage() const override { return language; }
    std::optional<Range> accessibleRange() const override { return range; }
    void setAccessibleCurrent(double number) override { set.push_back(number); }

    QAccessible::Role role = QAccessible::Button;
    bool hidden = false;
    QString value;
    const LanguageStore* language = nullptr;
    std::optional<Range> range;
    std::vector<double> set;
};

QAccessibleInterface* interfaceOf(QWidget& widget)
{
    return QAccessible::queryAccessibleInterface(&widget);
}

} // namespace

// The bus carries a control's description but not its value text, so the value is said first in
// the description, ahead of the hint, and never twice, joined the way the control's language
// joins a name and its detail (English when the control has no language).
TEST(ControlAccessibility, theDescriptionSaysTheValueBeforeTheHint)
{
    const struct {
        const char* value;
        const char* hint;
        const char* tooltip;
        const char* described;
        std::optional<AppLanguage> language = std::nullopt;
    } cases[] = {
        {"", "", "", ""},
        {"13 pt", "", "", "13 pt"},
        {"", "Choose a sound", "", "Choose a sound"},
        {"Ready", "Plays a sample here", "", "Ready, Plays a sample here"},
        {"Crystal, Bright", "Choose a sound", "", "Crystal, Bright, Choose a sound"},
        // A drop-down whose tooltip repeats the value says it once.
        {"Arabic", "", "Arabic", "Arabic"},
        {"Playing", "", "Previews the animation", "Playing, Previews the animation"},
        {"Ready", "Plays a sample here", "", "Ready, Plays a sample here", AppLanguage::en},
        {"جاهز", "يشغّل عيّنة", "", "جاهز، يشغّل عيّنة", AppLanguage::ar},
        {"٠", "فتح رف الملفات", "", "٠، فتح رف الملفات", AppLanguage::ar},
        {"٠", "", "", "٠", AppLanguage::ar},
        {"再生中", "サンプルを再生", "", "再生中、サンプルを再生", AppLanguage::ja},
        {"就绪", "播放示例", "", "就绪，播放示例", AppLanguage::simplified},
    };
    for (const auto& c : cases) {
        test::EnglishLanguage shown;
        FakeControl control;
        if (c.language) {
            shown.store.setSelection(*c.language);
            control.language = &shown.store;
        }
        control.value = QString::fromUtf8(c.value);
        control.setAccessibleDescription(QString::fromUtf8(c.hint));
        control.setToolTip(QString::fromUtf8(c.tooltip));
        QAccessibleInterface* accessible = interfaceOf(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(c.described))
            << c.value << " / " << c.hint;
        EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromUtf8(c.value));
    }
}

TEST(ControlAccessibility, aHiddenControlSaysNothing)
{
    FakeControl control;
    control.hidden = true;
    control.value = QStringLiteral("13 pt");
    control.range = AccessibleControl::Range{13, 9, 28, 1};
    control.setAccessibleDescription(QStringLiteral("Card text size"));
    QAccessibleInterface* accessible = interfaceOf(control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(accessible->valueInterface(), nullptr);
    EXPECT_TRUE(accessible->state().invisible);
}

// A control with a range offers the number, its bounds and step, and takes a number an assistive
// tool sets; one without a range has no value interface at all.
TEST(ControlAccessibility, aRangedControlOffersItsNumberAndTakesOneSet)
{
    FakeControl plain;
    ASSERT_NE(interfaceOf(plain), nullptr);
    EXPECT_EQ(interfaceOf(plain)->valueInterface(), nullptr);

    FakeControl slider;
    slider.role = QAccessible::Slider;
    slider.range = AccessibleControl::Range{0.18, 0, 2, 0.01};
    QAccessibleValueInterface* value = interfaceOf(slider)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 0.18);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 2);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 0.01);

    value->setCurrentValue(1.5);
    value->setCurrentValue(std::numeric_limits<double>::quiet_NaN());
    value->setCurrentValue(QStringLiteral("not a number"));
    EXPECT_EQ(slider.set, std::vector<double>{1.5});
    slider.setEnabled(false);
    value->setCurrentValue(0.5);
    EXPECT_EQ(slider.set, std::vector<double>{1.5}) << "a disabled control took a number";
}
