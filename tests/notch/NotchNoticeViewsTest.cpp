/*
 * Drives the pill's notice views and their neighbours directly, without a panel or controller.
 * Each view is built on a language store and then read through its shown texts, its accessible
 * names or its buttons. Changing the store's selection or the notice's state must show in views
 * that already exist, so the tests keep the same objects and read them again after each change.
 */
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/ContinuationHistoryView.h"
#include "Pinwell/notch/NotchExpandedContent.h"
#include "Pinwell/notch/PeekFaceView.h"
#include "Pinwell/notch/UpdateNotchView.h"
#include "Pinwell/notch/WakeIndicatorView.h"
#include "Pinwell/notch/WhatsNewNotchView.h"
#include "Platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Searches at any depth and matches the whole accessible name, so the name must be in the language
// the view shows at that moment. Returns null when no button has it.
QAbstractButton* noticeButtonNamed(QWidget& view, const QString& name)
{
    for (auto* b : view.findChildren<QAbstractButton*>())
        if (b->accessibleName() == name)
            return b;
    return nullptr;
}

} // namespace

TEST(NotchNoticeViews, EscapeRunsEachNoticesExitAction)
{
    test::EnglishLanguage english;
    QStringList calls;
    WhatsNewNotchView whatsNew(english.store, [&] { calls << "dismiss"; });
    UpdateNotchView update(
        english.store, "2.4", [&] { calls << "later"; }, [&] { calls << "update now"; });
    // The key goes straight to each view, which need not be shown. For the update notice Escape
    // must mean "later": it may never start the update.
    QTest::keyClick(&whatsNew, Qt::Key_Escape);
    QTest::keyClick(&update, Qt::Key_Escape);
    EXPECT_EQ(calls, (QStringList{"dismiss", "later"}));

    // Emptied so that the second list holds only what the clicks add, not the two Escape calls.
    calls.clear();
    noticeButtonNamed(whatsNew, "Got it")->click();
    noticeButtonNamed(update, "Later")->click();
    noticeButtonNamed(update, "Update Now")->click();
    EXPECT_EQ(calls, (QStringList{"dismiss", "later", "update now"}));
    EXPECT_EQ(noticeButtonNamed(update, "Update Now")->accessibleDescription(),
              "Open Pinwell’s software updater");
    EXPECT_EQ(update.accessibleName(), "Pinwell update");
}

// A screen reader reads the notice's title and body once, as the one message element: the labels
// beneath it are not offered again.
TEST(NotchNoticeViews, TitleAndBodyAreReadOnceAsTheMessage)
{
    test::EnglishLanguage english;
    WhatsNewNotchView whatsNew(english.store, [] {});
    whatsNew.resize(440, 200);
    // Widgets that are not on screen report themselves as invisible, and the loop skips those;
    // without showing the view it would count no message at all.
    whatsNew.show();
    const QString title = whatsNew.shownTitle();
    const QString body = whatsNew.shownBody();
    int messages = 0;
    // Covers the view's descendants but not the view itself, so the message has to be an element
    // inside it.
    for (QWidget* widget : whatsNew.findChildren<QWidget*>()) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(element);
        if (element->state().invisible)
            continue;
        const QString name = element->text(QAccessible::Name);
        EXPECT_NE(name, title) << "the title is read on its own";
        EXPECT_NE(name, body) << "the body is read on its own";
        // The joined form, title, full stop, space and body, is what marks the message element.
        // Exactly one may carry it: none would leave the notice unread, two would read it twice.
        if (name == title + ". " + body)
            ++messages;
    }
    EXPECT_EQ(messages, 1);
}

// The body is a sentence of the language with the version in it as given.
TEST(NotchNoticeViews, UpdateBodyKeepsTheVersionAsGivenInEveryLanguage)
{
    test::EnglishLanguage language;
    // The angle brackets would be lost or changed if the version were treated as markup or escaped
    // on its way into the sentence.
    UpdateNotchView update(language.store, "2.4 <beta>", {}, {});
    WhatsNewNotchView whatsNew(language.store, {});
    EXPECT_EQ(update.shownBody(), "Pinwell 2.4 <beta> is ready.");
    language.store.setSelection(AppLanguage::ja);
    EXPECT_EQ(update.shownBody(), "Pinwell 2.4 <beta>の準備ができました。");
    language.store.setSelection(AppLanguage::de);
    // The expected text comes from the store's own sentence, so this alone would also hold if the
    // lookup gave back the English one. The check after it rules that out.
    EXPECT_EQ(update.shownBody(),
              filledTemplate(language.store.lookup("Pinwell {0} is ready."), {"2.4 <beta>"}));
    EXPECT_FALSE(update.shownBody().contains("is ready"));
    language.store.setSelection(AppLanguage::ar);
    EXPECT_FALSE(update.shownBody().contains("is ready"));
    EXPECT_TRUE(update.shownBody().contains("2.4 <beta>"));
    EXPECT_NE(update.shownTitle(), "Update available");
    EXPECT_NE(whatsNew.shownTitle(), "What’s New");
    // The direction follows the language too: choosing Arabic turns a view that was built in
    // English.
    EXPECT_EQ(whatsNew.layoutDirection(), Qt::RightToLeft);
}

TEST(NotchNoticeViews, WakeIndicatorShowsTheNameAndNoButtons)
{
    WakeIndicatorView indicator(test::englishLanguage());
    EXPECT_EQ(indicator.shownName(), "Pinwell");
    EXPECT_EQ(indicator.accessibleName(), "Pinwell is opening");
    EXPECT_TRUE(indicator.findChildren<QAbstractButton*>().isEmpty());
}

TEST(NotchExpandedContent, FollowsTheNoticeLive)
{
    const auto defaults = platform::UserDefaults::inMemory();
    UpdateNotchNotice notice(*defaults);
    test::EnglishLanguage english;
    // The content is declared after the store and the notice it is given, so it is destroyed
    // before them.
    NotchExpandedContent content(english.store, &notice,
                                 [](QWidget* parent) { return new QWidget(parent); });
    QWidget* root = content.rootView();
    EXPECT_FALSE(content.noticeView());
    // The content is never shown, so plain visibility would be false throughout. This asks whether
    // the root would appear if the content did.
    EXPECT_TRUE(root->isVisibleTo(&content));

    notice.setRendered(UpdateNotchNotice::whatsNewUpdate());
    EXPECT_TRUE(qobject_cast<WhatsNewNotchView*>(content.noticeView()));
    EXPECT_FALSE(root->isVisibleTo(&content));

    // One notice replaces another directly, and the view changes its type with it.
    notice.setRendered(UpdateNotchNotice::Update{"245", "2.4.5", false});
    EXPECT_TRUE(qobject_cast<UpdateNotchView*>(content.noticeView()));

    // The notice gives way to a cue: nothing shows until the cue's expansion.
    notice.deferForCueExpansion();
    // Between the notice and the cue's expansion there is a third state in which both the notice
    // and the root are hidden. Taking the missing notice as a reason to show the root would break
    // it.
    EXPECT_FALSE(content.noticeView());
    EXPECT_FALSE(root->isVisibleTo(&content));
    notice.setAwaitsCueExpansion(false);
    EXPECT_TRUE(root->isVisibleTo(&content));
    // The root is hidden and shown again, not rebuilt, so it is the same widget as at the start.
    EXPECT_EQ(content.rootView(), root);
}

// Each view of the pill reads the store it was handed: a choice in another store leaves it in
// English, and a choice in its own relabels it at once.
TEST(NotchNoticeViews, EachPillViewFollowsTheStoreItWasHanded)
{
    test::EnglishLanguage mine;
    test::EnglishLanguage other;
    WakeIndicatorView waking(mine.store);
    PeekFaceView peek(mine.store);
    ContinuationHistoryView history(mine.store, {}, nullptr);
    WhatsNewNotchView whatsNew(mine.store, {});
    struct Case {
        const char* name;
        // A function rather than a stored text, because each case is read twice, before and after
        // its own store changes.
        std::function<QString()> shown;
        QString english;
        QString german;
    };
    const std::vector<Case> cases = {
        {"waking", [&] { return waking.accessibleName(); }, "Pinwell is opening",
         "Pinwell wird geöffnet"},
        {"peek", [&] { return peek.accessibleName(); }, "Pinwell is ready", "Pinwell ist bereit"},
        {"history", [&] { return history.findChild<QLabel*>()->text(); }, "Recent cues",
         "Neueste Hinweise"},
        {"notice", [&] { return whatsNew.accessibleName(); }, "What’s New", "Neuigkeiten"},
    };
    // The other store changes first, while the views are still in English. After `mine` turned
    // German, a view that wrongly followed `other` could no longer be told apart.
    other.store.setSelection(AppLanguage::de);
    for (const Case& c : cases)
        EXPECT_EQ(c.shown(), c.english) << c.name;
    mine.store.setSelection(AppLanguage::de);
    for (const Case& c : cases)
        EXPECT_EQ(c.shown(), c.german) << c.name;
}
