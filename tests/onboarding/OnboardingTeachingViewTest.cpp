#include "Pinwell/onboarding/OnboardingTeachingView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/onboarding/OnboardingDemoButton.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Platform/fake/FakeClock.h"
#include "tests/support/EnglishLanguage.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using namespace std::chrono_literals;
using Phase = OnboardingTeachingModel::Phase;
using Destination = OnboardingTeachingModel::Destination;

struct TeachingDemo : ::testing::Test {
    platform::FakeClock clock;
    OnboardingTeachingModel model;
    test::EnglishLanguage english;
    LanguageStore& language = english.store;
    std::unique_ptr<OnboardingTeachingView> view;

    void TearDown() override { view.reset(); }
    void open(bool reduceMotion = false)
    {
        view = std::make_unique<OnboardingTeachingView>(language, model, clock, reduceMotion);
        view->show();
        QCoreApplication::processEvents();
    }
    template <typename T> T* shown(const QString& objectName) const
    {
        for (T* found : view->findChildren<T*>(objectName))
            if (found->isVisibleTo(view.get()))
                return found;
        return nullptr;
    }
    QString status() const
    {
        const QLabel* label = shown<QLabel>(QStringLiteral("TeachingStatus"));
        return label ? label->text() : QString();
    }
    // Plays the demo up to the choice of `destination`, as a person clicks through it.
    void leaveAt(Destination destination)
    {
        shown<QAbstractButton>(QStringLiteral("leave"))->click();
        QCoreApplication::processEvents();
        shown<QAbstractButton>(OnboardingTeachingModel::rawValue(destination))->click();
        QCoreApplication::processEvents();
    }
};

TEST_F(TeachingDemo, TheCueComesBackAtTheChosenPlaceSixHundredFiftyMillisecondsLater)
{
    const std::pair<Destination, QString> cases[] = {{Destination::page, "Back at /pricing"},
                                                     {Destination::website, "Back at example.com"},
                                                     {Destination::app, "Back at Firefox"}};
    open();
    for (const auto& [destination, shownText] : cases) {
        SCOPED_TRACE(shownText.toStdString());
        leaveAt(destination);
        EXPECT_EQ(model.phase(), Phase::leaving);
        EXPECT_EQ(status(), "Left here");
        EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("replay")));
        clock.advance(649ms);
        EXPECT_EQ(model.phase(), Phase::leaving);
        EXPECT_TRUE(view->isCueTucked());
        clock.advance(1ms);
        QCoreApplication::processEvents();
        EXPECT_EQ(model.phase(), Phase::returned);
        EXPECT_EQ(status(), shownText);
        shown<QAbstractButton>(QStringLiteral("replay"))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(model.phase(), Phase::draft);
    }
}

// In right-to-left text the example path stays one left-to-right run: "/pricing", not
// "pricing/".
TEST_F(TeachingDemo, TheExamplePathReadsLeftToRightInArabic)
{
    language.setSelection(AppLanguage::ar);
    open();
    leaveAt(Destination::page);
    clock.advance(650ms);
    QCoreApplication::processEvents();
    const QString isolatedPath = QChar(0x2066) + QStringLiteral("/pricing") + QChar(0x2069);
    EXPECT_TRUE(status().contains(isolatedPath)) << status().toStdString();
    EXPECT_FALSE(status().contains(QStringLiteral("Back at")));
}

TEST_F(TeachingDemo, TheChosenKindIsSelectedAndTryAgainStartsFromANote)
{
    open();
    auto* checklist = shown<OnboardingDemoButton>(QStringLiteral("checklist"));
    ASSERT_TRUE(checklist);
    EXPECT_EQ(checklist->accessibleName(), "Example checklist");
    checklist->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown<OnboardingDemoButton>(QStringLiteral("checklist"))->isSelected());
    EXPECT_FALSE(shown<OnboardingDemoButton>(QStringLiteral("note"))->isSelected());
    leaveAt(Destination::page);
    clock.advance(650ms);
    ASSERT_EQ(model.phase(), Phase::returned);
    auto* replay = shown<QAbstractButton>(QStringLiteral("replay"));
    ASSERT_TRUE(replay);
    replay->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown<OnboardingDemoButton>(QStringLiteral("note"))->isSelected());
}

TEST_F(TeachingDemo, ScopeRowsNameTheirPlaceAndTheFirstTakesTheFocus)
{
    open();
    view->activateWindow();
    shown<QAbstractButton>(QStringLiteral("leave"))->click();
    QCoreApplication::processEvents();
    auto* page = shown<OnboardingDemoButton>(QStringLiteral("page"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->accessibleName(), "This page, /pricing");
    EXPECT_EQ(page->accessibleDescription(), "Leave the example here and demonstrate its return.");
    EXPECT_EQ(view->focusWidget(), page);
}

TEST_F(TeachingDemo, LeavingTheScreenCancelsTheReturnAndComingBackStartsItOver)
{
    open();
    leaveAt(Destination::website);
    clock.advance(400ms);
    view->hide();
    clock.advance(1s);
    EXPECT_EQ(model.phase(), Phase::leaving);
    view->show();
    clock.advance(649ms);
    EXPECT_EQ(model.phase(), Phase::leaving);
    clock.advance(1ms);
    EXPECT_EQ(model.phase(), Phase::returned);
}

TEST_F(TeachingDemo, ArrowsPointTheWayTheLanguageReads)
{
    open();
    const auto arrows = [this] {
        QStringList found;
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->text() == "→" || label->text() == "←")
                found.append(label->text());
        return found;
    };
    EXPECT_EQ(arrows(), (QStringList{"→", "→"}));
    language.setSelection(AppLanguage::ar);
    QCoreApplication::processEvents();
    EXPECT_EQ(arrows(), (QStringList{"←", "←"}));
    // They are drawn, not read: a screen reader finds them invisible and nameless.
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (label->text() != "←")
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().invisible);
    }
}

} // namespace
} // namespace pinwell
