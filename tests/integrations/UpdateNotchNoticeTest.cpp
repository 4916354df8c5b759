/*
 * Checks the life of one notice on the notch: offered, drawn and presented, then accepted,
 * dismissed or put off. present() does the panel's part, because offering alone does not present a
 * notice, and updateNow() acts only on a presented one. The fixture counts change calls and
 * updater windows, and its in-memory defaults show whether the what's-new notice was marked as
 * seen.
 */
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Platform/UserDefaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;
using Update = UpdateNotchNotice::Update;

namespace {

struct NoticeFixture {
    NoticeFixture()
    {
        notice.onChange = [this] { ++changes; };
        notice.showStandardUpdater = [this] { ++updaterWindows; };
    }

    // The panel puts the pending notice on the notch.
    void present()
    {
        notice.setRendered(notice.pending());
        notice.setIsPresented(true);
    }

    // The defaults are declared first because the notice is built from them and must be destroyed
    // before them.
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    UpdateNotchNotice notice{*defaults};
    int changes = 0;
    int updaterWindows = 0;
};

const Update update{"142", "1.4.2", false};

} // namespace

TEST(UpdateNotchNotice, aBuildIsOfferedOncePerProcess)
{
    NoticeFixture f;
    QSignalSpy pending(&f.notice, &UpdateNotchNotice::pendingChanged);
    f.notice.offer(update);
    // Offering the build that is already pending is ignored: one change call and one signal, not
    // two.
    f.notice.offer(update);
    EXPECT_EQ(f.notice.pending(), update);
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(pending.count(), 1);

    f.present();
    f.notice.dismiss();
    f.notice.offer(update);
    EXPECT_EQ(f.notice.pending(), std::nullopt) << "a build dismissed once is not offered again";
}

TEST(UpdateNotchNotice, updateNowOpensTheUpdaterOnlyForAPresentedUpdate)
{
    NoticeFixture f;
    f.notice.offer(update);
    f.notice.updateNow();
    EXPECT_EQ(f.updaterWindows, 0) << "not presented yet";
    EXPECT_EQ(f.notice.pending(), update);

    f.present();
    f.notice.updateNow();
    EXPECT_EQ(f.updaterWindows, 1);
    EXPECT_EQ(f.notice.pending(), std::nullopt);
    EXPECT_FALSE(f.notice.isPresented());
    EXPECT_EQ(f.notice.rendered(), update) << "the drawing stays until the next notice";
    // An ordinary update leaves the what's-new mark alone.
    EXPECT_FALSE(f.defaults->contains(UpdateNotchNotice::whatsNewSeenKey));
}

TEST(UpdateNotchNotice, theWhatsNewNoticeIsMarkedSeenOnlyOnceThePersonSawIt)
{
    NoticeFixture f;
    f.notice.offer(UpdateNotchNotice::whatsNewUpdate());
    f.notice.dismiss();
    EXPECT_FALSE(f.defaults->contains(UpdateNotchNotice::whatsNewSeenKey))
        << "dismissed before it was ever shown";

    NoticeFixture shown;
    shown.notice.offer(UpdateNotchNotice::whatsNewUpdate());
    shown.present();
    shown.notice.updateNow();
    // The what's-new notice has no update behind it, so accepting it opens no updater window; it
    // is cleared and marked as seen.
    EXPECT_EQ(shown.updaterWindows, 0);
    EXPECT_EQ(shown.notice.pending(), std::nullopt);
    EXPECT_EQ(shown.defaults->boolValue(UpdateNotchNotice::whatsNewSeenKey), true);
}

TEST(UpdateNotchNotice, aCueTakesTheNotchAndTheNoticeWaits)
{
    NoticeFixture f;
    f.notice.offer(update);
    f.present();
    f.notice.deferForCueExpansion();
    EXPECT_EQ(f.notice.pending(), update);
    EXPECT_FALSE(f.notice.isPresented());
    EXPECT_TRUE(f.notice.awaitsCueExpansion());
    // Deferring clears the drawing but keeps the update pending, unlike updateNow(), which does
    // the opposite. The change count stays at 1 from the offer.
    EXPECT_EQ(f.notice.rendered(), std::nullopt);
    EXPECT_EQ(f.changes, 1);
}
