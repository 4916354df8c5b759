// Every grid card carries a source badge in its footer: the note and checklist glyphs, the file's
// type icon, the link's site icon (its glyph until the icon is decoded). The badge's label is its
// tooltip and the item's accessible description, never drawn.
#include "ControllerFixture.h"
#include "Pinwell/dashboard/CueCardDelegate.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "ShownDashboard.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

// A 32 by 32 PNG built in memory. Its red leads green and blue by 210, far above the 100 that
// reddest() has to exceed before the test takes the icon as shown.
QByteArray redIcon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(230, 20, 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts back from one fixed moment, so a larger minutesAgo makes an older cue: 1 gives 08:59 and
// 5 gives 08:55.
Continuation cueOf(ContinuationPayload payload, int minutesAgo)
{
    Continuation cue;
    cue.payload = std::move(payload);
    cue.createdAt = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC).addSecs(-60 * minutesAgo);
    return cue;
}

struct CardBadges : test::ShownGrid {
    QModelIndex item(int row) const { return grid->model()->index(row, 0); }
    // The rectangle is in viewport coordinates, which both grab() and the help event expect.
    // toAlignedRect() rounds outwards, so a badge with fractional edges is not cut.
    QRect badge(int row) const
    {
        return CueCardDelegate::sourceBadgeRect(grid->visualRect(item(row)), false).toAlignedRect();
    }
    QImage badgeOf(int row) const { return grid->viewport()->grab(badge(row)).toImage(); }
    // sendEvent() delivers at once, so the tooltip can be read on return. Qt hides a tooltip only
    // after a short delay, so over a spot without one this may still return the previous text.
    QString toolTipAt(const QPoint& point) const
    {
        QHelpEvent event(QEvent::ToolTip, point, grid->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(grid->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// The largest lead of red over the stronger of the other two channels, in any one pixel. Greys
// give 0, and (230, 20, 20) gives 210.
int reddest(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            most = std::max(most, c.red() - std::max(c.green(), c.blue()));
        }
    return most;
}

TEST_F(CardBadges, eachKindOfCueShowsItsOwnBadgeAndNamesItsSource)
{
    // Sorted newest first: the rows follow this order.
    const Continuation note = cueOf(ContinuationPayload::note("a thought"), 1);
    const Continuation checklist = cueOf(ContinuationPayload::checklist({}), 2);
    // The tags in the name show that it is handled as plain text: the accessible description must
    // hold them unchanged, and the tooltip must not turn them into bold type.
    const Continuation file =
        cueOf(ContinuationPayload::file("Quarterly <b>Report</b>.pdf", "/tmp/q.pdf"), 3);
    const Continuation bareLink =
        cueOf(ContinuationPayload::link("https://www.plain.example/a"), 4);
    const Continuation iconLink = cueOf(ContinuationPayload::link("https://news.example/b"), 5);
    // Stored under the cue's id before open(). The snapshot has both a host and a site name, and
    // the label expected below is the site name.
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = iconLink.id;
    snapshot.originalURL = iconLink.payload.as<ContinuationPayload::Link>()->url;
    snapshot.host = QStringLiteral("news.example");
    snapshot.siteName = QStringLiteral("The News");
    snapshot.capturedAt = iconLink.createdAt;
    snapshot.favicon = redIcon();
    previews.snapshots.insert(iconLink.id, snapshot);
    open({note, checklist, file, bareLink, iconLink});
    ASSERT_EQ(grid->model()->rowCount(), 5);

    const struct {
        int row;
        QString label;
    } cases[] = {
        {0, QStringLiteral("Note")},
        {1, QStringLiteral("Checklist")},
        {2, QStringLiteral("Quarterly <b>Report</b>.pdf")},
        {3, QStringLiteral("plain.example")},
        {4, QStringLiteral("The News")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(item(c.row).data(Qt::AccessibleDescriptionRole).toString(),
                  c.label + QStringLiteral(". Opens the full cue in Details"));
        EXPECT_EQ(toolTipAt(badge(c.row).center()), plainToolTip(c.label)) << "shown as written";
    }
    // The returned text is ignored because the last badge's tooltip may still be fading; the wait
    // below checks that it goes away.
    toolTipAt(grid->visualRect(item(0)).center());
    EXPECT_TRUE(test::spinUntil([] { return !QToolTip::isVisible(); }))
        << "the rest of the card has no tooltip";

    // The site icon is decoded off the main thread and then replaces the link glyph.
    ASSERT_TRUE(test::spinUntil([&] { return reddest(badgeOf(4)) > 100; }));
    // Grabbed only once the icon has arrived. Earlier, row 4 could still show the link glyph and
    // look the same as row 3.
    const QImage shown[] = {badgeOf(0), badgeOf(1), badgeOf(2), badgeOf(3), badgeOf(4)};
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_NE(shown[a], shown[b]) << "badges " << a << " and " << b << " look alike";
    for (int row = 0; row < 4; ++row)
        EXPECT_LT(reddest(shown[row]), 60) << "only the site icon brings its own colour";
}

TEST_F(CardBadges, theTooltipFollowsTheChosenLanguage)
{
    // The cue is opened before the language changes, so a label fixed at opening would fail here.
    open({cueOf(ContinuationPayload::checklist({}), 1)});
    controller.language.setSelection(AppLanguage::de);
    const QString german = toolTipAt(badge(0).center());
    const QString described = item(0).data(Qt::AccessibleDescriptionRole).toString();
    // Both German texts are already copied, so switching back cannot alter what is compared.
    controller.language.setSelection(AppLanguage::en);
    EXPECT_EQ(german, plainToolTip(QStringLiteral("Checkliste")));
    EXPECT_TRUE(described.startsWith(QStringLiteral("Checkliste. "))) << described.toStdString();
}

} // namespace
} // namespace pinwell
