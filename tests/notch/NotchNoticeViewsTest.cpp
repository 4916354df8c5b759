#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/NotchExpandedContent.h"
#include "Pinwell/notch/UpdateNotchView.h"
#include "Pinwell/notch/WakeIndicatorView.h"
#include "Pinwell/notch/WhatsNewNotchView.h"
#include "Platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

struct NoticeLanguageGuard {
    ~NoticeLanguageGuard() { LanguageStore::shared().setSelection(AppLanguage::en); }
};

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
    QStringList calls;
    WhatsNewNotchView whatsNew([&] { calls << "dismiss"; });
    UpdateNotchView update(
        "2.4", [&] { calls << "later"; }, [&] { calls << "update now"; });
    QTest::keyClick(&whatsNew, Qt::Key_Escape);
    QTest::keyClick(&update, Qt::Key_Escape);
    EXPECT_EQ(calls, (QStringList{"dismiss", "later"}));

    calls.clear();
    noticeButtonNamed(whatsNew, "Got it")->click();
    noticeButtonNamed(update, "Later")->click();
    noticeButtonNamed(update, "Update Now")->click();
    EXPECT_EQ(calls, (QStringList{"dismiss", "later", "update now"}));
    EXPECT_EQ(noticeButtonNamed(update, "Update Now")->accessibleDescription(),
              "Open Pinwell’s software updater");
    EXPECT_EQ(update.accessibleName(), "Pinwell update");
}

// The body is a sentence of the language with the version in it as given.
TEST(NotchNoticeViews, UpdateBodyKeepsTheVersionAsGivenInEveryLanguage)
{
    NoticeLanguageGuard guard;
    UpdateNotchView update("2.4 <beta>", {}, {});
    WhatsNewNotchView whatsNew({});
    EXPECT_EQ(update.shownBody(), "Pinwell 2.4 <beta> is ready.");
    LanguageStore::shared().setSelection(AppLanguage::ja);
    EXPECT_EQ(update.shownBody(), "Pinwell 2.4 <beta>の準備ができました。");
    LanguageStore::shared().setSelection(AppLanguage::de);
    EXPECT_EQ(
        update.shownBody(),
        filledTemplate(LanguageStore::shared().lookup("Pinwell {0} is ready."), {"2.4 <beta>"}));
    EXPECT_FALSE(update.shownBody().contains("is ready"));
    LanguageStore::shared().setSelection(AppLanguage::ar);
    EXPECT_FALSE(update.shownBody().contains("is ready"));
    EXPECT_TRUE(update.shownBody().contains("2.4 <beta>"));
    EXPECT_NE(update.shownTitle(), "Update available");
    EXPECT_NE(whatsNew.shownTitle(), "What’s New");
    EXPECT_EQ(whatsNew.layoutDirection(), Qt::RightToLeft);
}

TEST(NotchNoticeViews, WakeIndicatorShowsTheNameAndNoButtons)
{
    WakeIndicatorView indicator;
    EXPECT_EQ(indicator.shownName(), "Pinwell");
    EXPECT_EQ(indicator.accessibleName(), "Pinwell is opening");
    EXPECT_TRUE(indicator.findChildren<QAbstractButton*>().isEmpty());
}

TEST(NotchExpandedContent, FollowsTheNoticeLive)
{
    const auto defaults = platform::UserDefaults::inMemory();
    UpdateNotchNotice notice(*defaults);
    NotchExpandedContent content(&notice, [](QWidget* parent) { return new QWidget(parent); });
    QWidget* root = content.rootView();
    EXPECT_FALSE(content.noticeView());
    EXPECT_TRUE(root->isVisibleTo(&content));

    notice.setRendered(UpdateNotchNotice::whatsNewUpdate());
    EXPECT_TRUE(qobject_cast<WhatsNewNotchView*>(content.noticeView()));
    EXPECT_FALSE(root->isVisibleTo(&content));

    notice.setRendered(UpdateNotchNotice::Update{"245", "2.4.5", false});
    EXPECT_TRUE(qobject_cast<UpdateNotchView*>(content.noticeView()));

    // The notice gives way to a cue: nothing shows until the cue's expansion.
    notice.deferForCueExpansion();
    EXPECT_FALSE(content.noticeView());
    EXPECT_FALSE(root->isVisibleTo(&content));
    notice.setAwaitsCueExpansion(false);
    EXPECT_TRUE(root->isVisibleTo(&content));
    EXPECT_EQ(content.rootView(), root);
}
