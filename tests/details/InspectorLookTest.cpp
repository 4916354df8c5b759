// How the inspector and the details sheet draw what they show: the kind's rounded tile, the
// status as its glyph label, values held to three lines that give way in their middle, a link's
// title held to three lines and the "Copied" glyph.
#include "InspectorFixture.h"

#include "Pinwell/details/ContinuationDetailsView.h"
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "tests/support/PlainToolTips.h"

#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::details;

namespace {

const QString ellipsis(QChar(0x2026));

TEST(LineLimitedLabel, cutsAtTheEndOrInTheMiddleToItsLines)
{
    QFont font;
    font.setPixelSize(12);
    const QString words = QStringLiteral("one two three four five six seven eight nine ten "
                                         "eleven twelve thirteen fourteen fifteen sixteen");
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("three four five"));
    const QStringList whole = LineLimitedLabel::limitedLines(words, font, width, 0, Qt::ElideRight);
    ASSERT_GT(whole.size(), 3);
    EXPECT_FALSE(whole.join(' ').contains(ellipsis)) << "no limit, nothing cut";

    const QStringList end = LineLimitedLabel::limitedLines(words, font, width, 3, Qt::ElideRight);
    ASSERT_EQ(end.size(), 3);
    EXPECT_EQ(end.mid(0, 2), whole.mid(0, 2));
    EXPECT_TRUE(end.last().endsWith(ellipsis));

    const QString path = QStringLiteral("/home/person/Documents/Projects/2026/Quarterly/Reports/"
                                        "Drafts/Final/Really final/summary-for-the-board.pdf");
    const QStringList middle = LineLimitedLabel::limitedLines(path, font, 90, 3, Qt::ElideMiddle);
    ASSERT_EQ(middle.size(), 3);
    const QString joined = middle.join(QString());
    EXPECT_TRUE(joined.startsWith(QStringLiteral("/home/"))) << joined.toStdString();
    EXPECT_TRUE(joined.endsWith(QStringLiteral("board.pdf"))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(ellipsis));
    for (const QString& line : middle)
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), 90) << line.toStdString();
}

TEST_F(InspectorTest, theKindTileIsRounded)
{
    const Continuation cue = cueOf(ContinuationPayload::note("n"));
    t.load({cue});
    show(cue.id);
    auto* tile = inspector->findChild<QWidget*>(QStringLiteral("inspectorKindTile"));
    ASSERT_TRUE(tile);
    const QImage shown = tile->grab().toImage();
    const QRgb fill = shown.pixel(shown.width() / 2, 3);
    EXPECT_EQ(qGray(fill), qGray(PinwellPalette::grey085().rgb()));
    EXPECT_NE(shown.pixel(0, 0), fill) << "the corner is cut round";
    EXPECT_NE(shown.pixel(shown.width() - 1, shown.height() - 1), fill);
}

TEST_F(InspectorTest, theStatusDetailIsItsGlyphLabelAndLongValuesKeepToThreeLines)
{
    const QString path = QStringLiteral("/home/person/Documents/Projects/2026/Quarterly/Reports/"
                                        "Drafts/Final/Really final/For the board/Appendix/"
                                        "Tables and figures/summary-for-the-board-meeting.pdf");
    Continuation cue = cueOf(ContinuationPayload::file("summary.pdf", path, {}));
    cue.snoozedUntil = t.clock.now().addDays(1);
    t.load({cue});
    show(cue.id, {true, true, false, false}); // beside the list: titles beside their values
    QWidget* status = nullptr;
    QWidget* location = nullptr;
    for (QWidget* entry : all<QWidget>()) {
        if (entry->accessibleName() == QStringLiteral("Status") && !status)
            status = entry;
        if (entry->accessibleName() == QStringLiteral("Location") && !location)
            location = entry;
    }
    ASSERT_TRUE(status && location);
    const auto* glyph = status->findChild<HugeiconView*>();
    ASSERT_TRUE(glyph) << "the status is shown with its glyph";
    EXPECT_EQ(glyph->icon(), Hugeicon::later);
    EXPECT_TRUE(labelsIn(status).contains(QStringLiteral("Later")));

    auto* value = location->findChild<LineLimitedLabel*>();
    ASSERT_TRUE(value);
    const QStringList lines = value->text().split('\n');
    EXPECT_LE(lines.size(), 3);
    EXPECT_TRUE(value->text().contains(ellipsis)) << value->text().toStdString();
    EXPECT_TRUE(value->text().startsWith(QStringLiteral("/home/")));
    EXPECT_TRUE(value->text().endsWith(QStringLiteral(".pdf")));

    // Stacked under their titles, values take every line they need.
    show(cue.id, {true, true, false, true});
    for (LineLimitedLabel* shown : all<LineLimitedLabel>()) {
        if (shown->fullText() == path) {
            EXPECT_FALSE(shown->text().contains(ellipsis)) << shown->text().toStdString();
        }
    }
}

struct LinkDetails : InspectorTest {
    std::unique_ptr<ContinuationDetailsView> view;
    void open(const QUuid& cueID)
    {
        view = std::make_unique<ContinuationDetailsView>(services(), cueID);
        view->resize(460, 640); // the sheet's width beside the dashboard
        view->show();
        settle();
    }
};

TEST_F(LinkDetails, theTitleKeepsToThreeLinesAndCopiedShowsItsGlyph)
{
    QString host;
    for (const char* label : {"quarterly-reports-and-figures-for-the-whole-team",
                              "archive-of-the-northern-regional-office-in-the-old-building",
                              "documents-and-spreadsheets-shared-with-the-partners",
                              "presentations-and-minutes-of-every-meeting-held-since-last-year",
                              "drafts-reviews-and-final-versions-of-the-annual-budget-plans"})
        host += QString::fromUtf8(label) + QLatin1Char('.');
    host += QStringLiteral("example.com");
    const Continuation cue = cueOf(ContinuationPayload::link("https://" + host + "/page"));
    t.load({cue});
    open(cue.id);
    auto* title = view->findChild<LineLimitedLabel*>(QStringLiteral("linkTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fullText(), host);
    EXPECT_EQ(title->text().split('\n').size(), 3);
    EXPECT_TRUE(title->text().endsWith(ellipsis)) << title->text().toStdString();

    // The host and the address have no spaces: they give way inside the sheet instead of
    // widening it past its edge.
    EXPECT_LE(title->mapTo(view.get(), QPoint(title->width(), 0)).x(), view->width());
    for (auto* label : view->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        const int right = label->mapTo(view.get(), QPoint(label->width(), 0)).x();
        EXPECT_LE(right, view->width()) << label->text().left(40).toStdString();
    }
    auto* address = view->findChild<LineLimitedLabel*>(QStringLiteral("linkAddress"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text().split('\n').size(), 1) << "one line";
    EXPECT_TRUE(address->text().contains(ellipsis)) << address->text().toStdString();
    EXPECT_TRUE(address->text().endsWith(QStringLiteral("/page"))) << "cut in its middle";
    EXPECT_EQ(address->accessibleName(), QStringLiteral("URL"));

    auto* copy = view->findChild<PinwellButton*>(QStringLiteral("copyLink"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->hasLeadingIcon());
    copy->click();
    settle();
    copy = view->findChild<PinwellButton*>(QStringLiteral("copyLink"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), QStringLiteral("Copied"));
    EXPECT_TRUE(copy->hasLeadingIcon()) << "the confirmed glyph before \"Copied\"";
    EXPECT_EQ(copy->accessibleName(), QStringLiteral("Link copied"));
}

// Where a widget stands in the inspector.
QRect areaIn(const QWidget* root, const QWidget* widget)
{
    return QRect(widget->mapTo(root, QPoint()), widget->size());
}

// In the dashboard's 260-point panel every kind's title is read whole, in languages whose titles
// are long: a title wider than its column goes on in a second line, and the menu and the close
// button keep their size and place.
TEST_F(InspectorTest, theKindsTitleIsReadWholeInThePanelsWidth)
{
    const QList<Continuation> cues{
        cueOf(ContinuationPayload::note("n")),
        cueOf(ContinuationPayload::checklist({ChecklistItem{.text = "Passport"}})),
        cueOf(ContinuationPayload::link("https://example.org/pricing")),
        cueOf(ContinuationPayload::file("summary.pdf", "/home/person/summary.pdf", {})),
    };
    t.load(cues);
    for (const AppLanguage chosen :
         {AppLanguage::en, AppLanguage::id, AppLanguage::de, AppLanguage::fr, AppLanguage::es}) {
        for (const Continuation& cue : cues) {
            show(cue.id);
            language.setSelection(chosen);
            inspector->setFixedWidth(260);
            settle();
            const QString whole = language.lookup(cueKindTitle(cue.payload));
            SCOPED_TRACE((rawValue(chosen) + ": " + whole).toStdString());
            auto* title = inspector->findChild<QLabel*>(QStringLiteral("inspectorTitle"));
            auto* menu = inspector->findChild<QWidget*>(QStringLiteral("cueActions"));
            auto* close = inspector->findChild<QWidget*>(QStringLiteral("closeInspector"));
            ASSERT_TRUE(title && menu && close);
            const QString shown = title->text();
            EXPECT_FALSE(shown.contains(ellipsis)) << shown.toStdString();
            EXPECT_EQ(QString(shown).remove('\n').remove(' '), QString(whole).remove(' '))
                << shown.toStdString();
            EXPECT_LE(shown.count('\n'), 1) << shown.toStdString();
            EXPECT_GE(title->height(),
                      (shown.count('\n') + 1) * title->fontMetrics().lineSpacing());
            // Each line is drawn whole in the label's width, not cut short with an ellipsis.
            for (const QString& line : shown.split('\n'))
                EXPECT_EQ(title->fontMetrics().elidedText(line, Qt::ElideRight,
                                                          title->contentsRect().width()),
                          line);
            const QRect titleArea = areaIn(inspector.get(), title);
            const QRect menuArea = areaIn(inspector.get(), menu);
            const QRect closeArea = areaIn(inspector.get(), close);
            EXPECT_EQ(menu->size(), QSize(24, 24));
            EXPECT_EQ(close->size(), QSize(32, 32));
            EXPECT_LT(titleArea.right(), menuArea.left());
            EXPECT_LT(menuArea.right(), closeArea.left());
            EXPECT_EQ(closeArea.right(), inspector->width() - 16 - 1);
        }
    }
    // A title that fits keeps to one line.
    show(cues.first().id);
    inspector->setFixedWidth(260);
    settle();
    EXPECT_EQ(inspector->findChild<QLabel*>(QStringLiteral("inspectorTitle"))->text(),
              QStringLiteral("Note cue"));
}

// The application's name stands after its icon in all the width its row leaves, like the other
// values: a name that fits that width is never broken inside a word.
TEST_F(InspectorTest, theCapturedFromNameTakesTheRowsWidthAndKeepsItsWordsWhole)
{
    Continuation cue = cueOf(ContinuationPayload::note("Call the bank"));
    cue.context = controller::window("org.gnome.Calculator", "Calculator");
    t.load({cue});
    struct Case {
        AppLanguage language;
        bool compact;
        int width;
    };
    for (const Case& c : {Case{AppLanguage::id, true, 260}, Case{AppLanguage::en, true, 260},
                          Case{AppLanguage::id, false, 360}, Case{AppLanguage::de, false, 360}}) {
        SCOPED_TRACE(rawValue(c.language).toStdString() + (c.compact ? " compact" : " beside"));
        show(cue.id, {true, true, false, c.compact});
        language.setSelection(c.language);
        inspector->setFixedWidth(c.width);
        settle();
        QWidget* entry = nullptr;
        for (QWidget* candidate : all<QWidget>())
            if (candidate->accessibleName() == language.lookup("Captured from"))
                entry = candidate;
        ASSERT_TRUE(entry);
        LineLimitedLabel* name = nullptr;
        for (LineLimitedLabel* value : entry->findChildren<LineLimitedLabel*>())
            if (value->fullText() == QStringLiteral("Calculator"))
                name = value;
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), QStringLiteral("Calculator"));
        const QWidget* value = name->parentWidget();
        EXPECT_EQ(areaIn(value, name).right(), value->contentsRect().right())
            << "the name leaves part of its row's width unused";
    }
}

} // namespace

// The cue actions button is a plain grey glyph: under the pointer no plate comes in behind it
// and the glyph keeps its grey, so the dots stay as easy to see as at rest. A press opens the
// cue's menu below it; its tooltip and name stay those of the cue actions.
// Every tooltip of the inspector, for a cue and for one in Recently Deleted, is set the kit's one
// way: shown as written, and read by a screen reader as the same plain words.
TEST_F(InspectorTest, everyTooltipIsPlainWordsForTheEyeAndTheEar)
{
    const Continuation cue = cueOf(ContinuationPayload::link("https://example.com/<b>"));
    t.load({cue});
    show(cue.id);
    EXPECT_EQ(test::toolTipsNotPlain(*inspector), QStringList());
    inspector->setRecoveryMode(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(test::toolTipsNotPlain(*inspector), QStringList());
}

TEST_F(InspectorTest, theCueActionsButtonKeepsItsPlainGlyphUnderThePointerAndOpensTheMenu)
{
    const Continuation cue = cueOf(ContinuationPayload::note("Call the bank"));
    t.load({cue});
    show(cue.id);
    auto* more = inspector->findChild<QWidget*>(QStringLiteral("cueActions"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->size(), QSize(24, 24));
    const QRect area(more->mapTo(inspector.get(), QPoint()), more->size());
    const QImage rest = inspector->grab(area).toImage();
    QTest::mouseMove(more, QPoint(12, 12));
    settle();
    ASSERT_TRUE(more->underMouse());
    const QImage hovered = inspector->grab(area).toImage();
    int largest = 0;
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x)
            largest =
                std::max(largest, std::abs(qGray(hovered.pixel(x, y)) - qGray(rest.pixel(x, y))));
    EXPECT_LE(largest, 1) << "the button looks other under the pointer than at rest";
    EXPECT_EQ(more->toolTip(), plainToolTip(QStringLiteral("Cue actions")));
    EXPECT_EQ(more->accessibleName(), QStringLiteral("Cue actions"));

    QTest::mousePress(more, Qt::LeftButton, {}, QPoint(12, 12));
    QMenu* menu = inspector->actionsMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->geometry().top(), more->mapToGlobal(QPoint(0, more->height() + 2)).y());
    EXPECT_EQ(menuTitles(), (QStringList{"Edit note", "Copy cue", "—", "Delete cue"}));
    menu->close();
}
