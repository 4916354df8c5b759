/*
 * Builds the About and updates pages as real widgets in the test process, acts on them and reads
 * back their text, state and accessible interfaces. The About tests hand in the icon, the function
 * that opens addresses and the home page, so a click lands in a list and no browser starts. The
 * updates tests put a controller behind an UpdateViewModel: an inert one for a build with no
 * update channel, or FakeUpdater, whose values the test changes. A change travels from the updater
 * through onValuesChanged to the page, so the tests run pending events before they look at the
 * controls.
 */
#include "Pinwell/integrations/UpdateViewModel.h"
#include "Pinwell/languages/LanguageCatalogTables.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/AboutSettingsPage.h"
#include "Pinwell/settings/CreatorLinkView.h"
#include "Pinwell/settings/ProgramHomePage.h"
#include "Pinwell/settings/ProgramVersion.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/settings/UpdatesSettingsView.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Platform/UserDefaults.h"
#include "tests/support/EnglishLanguage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace pinwell::test {
namespace {

// An icon like the program's: a coloured rounded tile whose corners are transparent.
QIcon tileIcon()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the corners would have no
    // defined alpha.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 90, 200));
    painter.setPen(Qt::NoPen);
    // The tile spans 8 to 56 on both axes. The pixels sampled below at (1, 1) and (62, 62)
    // therefore lie outside it, and (32, 32) lies well inside.
    painter.drawRoundedRect(QRectF(8, 8, 48, 48), 12, 12);
    // Painting has to end before the image is copied into a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

// Checks the grey conversion by itself first and the page's label second, so a failure tells which
// of the two lost the transparency.
TEST(AboutSettings, theGreyIconKeepsItsTransparentCorners)
{
    const QImage grey = desaturated(tileIcon().pixmap(64, 64).toImage());
    EXPECT_EQ(qAlpha(grey.pixel(1, 1)), 0) << "a corner is transparent, not a black square";
    EXPECT_EQ(qAlpha(grey.pixel(62, 62)), 0);
    // The tile's colour has three different channels (30, 90, 200), so equal channels here can
    // only come from the conversion.
    const QRgb middle = grey.pixel(32, 32);
    EXPECT_EQ(qAlpha(middle), 255);
    EXPECT_EQ(qRed(middle), qGreen(middle));
    EXPECT_EQ(qGreen(middle), qBlue(middle));
    // Plain black has equal channels too and would pass the checks above; this one rules it out.
    EXPECT_GT(qRed(middle), 0) << "the tile keeps its brightness as a grey";

    AboutSettingsPage page(englishLanguage(), {.icon = tileIcon()});
    auto* shown = page.findChild<QLabel*>(QStringLiteral("AboutIcon"));
    ASSERT_NE(shown, nullptr);
    // Reads the label's own pixmap. A grab of the widget would have the page's background behind
    // the corners and could not show their alpha.
    const QImage drawn = shown->pixmap().toImage();
    EXPECT_EQ(qAlpha(drawn.pixel(1, 1)), 0);
    EXPECT_EQ(shown->accessibleName(), "Pinwell app icon");
}

// The credit names the Pinwell contributors as one element. With a home page it is a link that
// opens it, says so in its tooltip, underlines the name under the pointer and shows an arrow that
// points away from the text (mirrored in right-to-left writing); no part is read on its own.
TEST(AboutSettings, withAHomePageTheCreditLinksToIt)
{
    // Declared before the page because the page's openUrl function keeps a reference to it.
    QList<QUrl> opened;
    const QUrl home(QStringLiteral("https://pinwell.example.org/"));
    AboutSettingsPage page(englishLanguage(),
                           {.icon = tileIcon(),
                            .openUrl = [&opened](const QUrl& url) { opened.append(url); },
                            .homePage = home});
    // The version comes from the build's own definition, so a new release does not change this
    // test. The expected text has no build number.
    EXPECT_EQ(page.versionRow().shownValue(),
              QStringLiteral(PINWELL_TEST_VERSION) + " · Build unavailable");
    auto* link = page.findChild<CreatorLinkView*>(QStringLiteral("CreatorLink"));
    ASSERT_NE(link, nullptr);
    // Qt owns the interface it returns here, so the test must not delete it.
    QAccessibleInterface* credit = QAccessible::queryAccessibleInterface(link);
    EXPECT_EQ(credit->role(), QAccessible::Link);
    EXPECT_EQ(credit->text(QAccessible::Name), "Built by the Pinwell contributors");
    EXPECT_EQ(credit->childCount(), 0) << "the parts are read apart from the line";
    EXPECT_EQ(link->toolTip(), plainToolTip("Visit the Pinwell home page"));
    EXPECT_EQ(link->parts(), (QStringList{"Built by", "the Pinwell contributors", "↗"}));
    // The list is read straight after the click with no events run between, so the address has to
    // be opened within the click itself.
    link->click();
    EXPECT_EQ(opened, QList<QUrl>{home});

    // sendEvent delivers at once and needs no real pointer, so the underline can be checked on the
    // next line.
    QEvent enter(QEvent::HoverEnter);
    QCoreApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->nameUnderlined());
    QEvent leave(QEvent::HoverLeave);
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->nameUnderlined());

    // The same widget is turned round after it was built, so the arrow has to follow the current
    // direction. value(2) gives an empty string if there is no third part, which fails the check
    // without stopping the program.
    link->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(link->parts().value(2), "↖")
        << "the arrow points up and away from right-to-left text";
}

// The credit line is one template, so a language that names the contributors first draws the
// name first and the words after it; the name keeps its place in the line's reading order.
TEST(AboutSettings, theCreditFollowsTheLanguagesOrderOfNameAndWords)
{
    // Each catalog line is the English text, a bar and the translation, with {0} where the name
    // goes. In "{0}が開発" nothing stands before the name, so the parts are the name, "が開発" and the
    // arrow, with no empty part in front. The tables are passed to the store by address and must
    // outlive it.
    LanguageCatalogTables tables;
    mergeCatalogText(QStringLiteral("Built by {0}|{0}が開発\n"
                                    "the Pinwell contributors|Pinwellの貢献者\n"),
                     {QStringLiteral("ja")}, tables);
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore japanese(*defaults, SystemLanguagePreferences::fixed({"ja-JP"}, "ja-JP"),
                           &tables);
    japanese.setSelection(AppLanguage::ja);
    CreatorLinkView credit(japanese, QUrl(QStringLiteral("https://pinwell.example.org/")), {});
    EXPECT_EQ(credit.parts(), (QStringList{"Pinwellの貢献者", "が開発", "↗"}));

    // Merging the same English text again replaces its translation while the widget lives. The
    // credit is not built anew, so its parts have to come from the current table: the words are
    // now before the name.
    mergeCatalogText(QStringLiteral("Built by {0}|開発：{0}\n"), {QStringLiteral("ja")}, tables);
    EXPECT_EQ(credit.parts(), (QStringList{"開発：", "Pinwellの貢献者", "↗"}));
}

// Without a home page the credit is plain text: no arrow, no tooltip, no underline, nothing to
// press.
TEST(AboutSettings, withoutAHomePageTheCreditIsPlainText)
{
    // An opening function is supplied although there is no home page, so an empty list at the end
    // shows that the credit did not call it.
    QList<QUrl> opened;
    AboutSettingsPage page(
        englishLanguage(),
        {.icon = tileIcon(), .openUrl = [&opened](const QUrl& url) { opened.append(url); }});
    auto* credit = page.findChild<CreatorLinkView*>(QStringLiteral("CreatorLink"));
    ASSERT_NE(credit, nullptr);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(credit);
    EXPECT_EQ(line->role(), QAccessible::StaticText);
    EXPECT_EQ(line->text(QAccessible::Name), "Built by the Pinwell contributors");
    EXPECT_TRUE(credit->toolTip().isEmpty());
    EXPECT_EQ(credit->parts(), (QStringList{"Built by", "the Pinwell contributors"}));
    QEvent enter(QEvent::HoverEnter);
    QCoreApplication::sendEvent(credit, &enter);
    EXPECT_FALSE(credit->nameUnderlined());
    credit->click();
    EXPECT_TRUE(opened.isEmpty());
    // Tab passes over the line, since there is nothing to press.
    EXPECT_EQ(credit->focusPolicy(), Qt::NoFocus);
}

// The build's setting gives the home page; anything but an absolute web address gives none.
TEST(AboutSettings, theHomePageIsAnAbsoluteWebAddressOrNone)
{
    // A null page means that the text gives none. Spaces around an address are dropped; an address
    // without a scheme, with a scheme other than http or https, without a host or with a space
    // inside its host is refused.
    const struct {
        const char* text;
        const char* page;
    } rows[] = {
        {"", nullptr},
        {"https://pinwell.example.org/", "https://pinwell.example.org/"},
        {"http://example.org/pinwell", "http://example.org/pinwell"},
        {"  https://example.org  ", "https://example.org"},
        {"example.org", nullptr},
        {"/usr/share/doc/pinwell", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"https://", nullptr},
        {"https://exa mple.org", nullptr},
    };
    for (const auto& row : rows) {
        const std::optional<QUrl> page = homePageFrom(QString::fromUtf8(row.text));
        // An empty optional is unequal to any address, so the first comparison checks both that
        // there is a page and which one it is.
        if (row.page)
            EXPECT_EQ(page, QUrl(QString::fromUtf8(row.page))) << row.text;
        else
            EXPECT_EQ(page, std::nullopt) << row.text;
    }
    // Compares with the same function applied to the build's setting, so this holds for a build
    // with a home page and for one without.
    EXPECT_EQ(programHomePage(), homePageFrom(QStringLiteral(PINWELL_TEST_HOMEPAGE_URL)));
}

// A build without a number says so inside the line, in the line's own words, never with the word
// written to stand alone ("Build Nicht verfügbar").
TEST(AboutSettings, aMissingBuildNumberIsSaidInsideTheLine)
{
    // The null build is what makes lineTemplate choose the wording for a missing number. Its
    // argument decides whether the line starts with the word "Version": false gives "1.4.2 · …",
    // true gives "Version 1.4.2 · …".
    ProgramVersion version{QStringLiteral("1.4.2"), QString()};
    EnglishLanguage shown;
    const struct {
        AppLanguage language;
        const char* line;
    } rows[] = {
        {AppLanguage::en, "1.4.2 · Build unavailable"},
        {AppLanguage::de, "1.4.2 · Build nicht verfügbar"},
        {AppLanguage::fr, "1.4.2 · Compilation indisponible"},
    };
    for (const auto& row : rows) {
        shown.store.setSelection(row.language);
        // Only the version is filled in, because the absence of a build is part of the translated
        // template.
        EXPECT_EQ(shown.store.lookupFilled(version.lineTemplate(false), {version.version}),
                  QString::fromUtf8(row.line));
    }
    // The template is chosen at each call, so giving the same object a build is enough to get the
    // line with two values, 1.4.2 and 512.
    version.build = QStringLiteral("512");
    shown.store.setSelection(AppLanguage::de);
    EXPECT_EQ(
        shown.store.lookupFilled(version.lineTemplate(true), {version.version, version.build}),
        QStringLiteral("Version 1.4.2 · Build 512"));
}

// Updater and controller in one object, so that the model can own it while a test keeps a
// reference and sets its fields directly. The setters announce their change; a field set from a
// test announces nothing until changed() is called.
struct FakeUpdater final : Updater, UpdaterController {
    bool canCheck = true;
    bool checks = false;
    bool downloads = false;
    bool allowsAutomatic = false;
    int userChecks = 0;

    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return checks; }
    // The value is stored before the change is announced, so a listener that reads it back sees
    // the new one.
    void setAutomaticallyChecksForUpdates(bool on) override { checks = on, changed(); }
    bool automaticallyDownloadsUpdates() const override { return downloads; }
    void setAutomaticallyDownloadsUpdates(bool on) override { downloads = on, changed(); }
    bool allowsAutomaticUpdates() const override { return allowsAutomatic; }
    bool sessionInProgress() const override { return false; }
    void startBackgroundCheck() override {}
    Updater& updater() override { return *this; }
    void setDelegate(UpdaterDelegate*) override {}
    void startUpdater() override {}
    void checkForUpdates() override { ++userChecks; }
    void changed()
    {
        if (onValuesChanged)
            onValuesChanged();
    }
};

TEST(UpdatesSettings, aBuildWithoutAnUpdateChannelSaysSoAndOffersNothing)
{
    const auto defaults = platform::UserDefaults::inMemory();
    // The empty map gives the model neither a feed address nor a key, which is what a build
    // without an update channel has.
    UpdateViewModel model({}, std::make_unique<InertUpdaterController>(), *defaults);
    UpdatesSettingsView page(englishLanguage(), model, tileIcon());
    // isVisible() is true only for a widget whose window is shown. Without this the status row
    // would pass as hidden for the wrong reason and the problem row could not be visible.
    page.show();
    const QString sentence = "This build does not include a signed update channel.";
    EXPECT_FALSE(page.checkButton().isEnabled());
    EXPECT_EQ(page.checkButton().toolTip(), plainToolTip(sentence));
    EXPECT_FALSE(page.automaticChecks().isEnabled());
    EXPECT_FALSE(page.automaticDownloads().isEnabled());
    EXPECT_FALSE(page.status().isVisible());
    auto* problem = page.findChild<SettingsStatusRow*>(QStringLiteral("UpdatesProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), sentence);
    auto* version = page.findChild<QLabel*>(QStringLiteral("UpdatesVersion"));
    EXPECT_EQ(version->text(),
              "Version " + QStringLiteral(PINWELL_TEST_VERSION) + " · Build unavailable");
    // The program's icon beside it is a picture only: hidden from screen readers.
    bool iconFound = false;
    // Labels without a picture are passed over. The flag keeps the test from succeeding when no
    // label has one and the loop checks nothing.
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->pixmap().isNull())
            continue;
        iconFound = true;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().invisible);
    }
    EXPECT_TRUE(iconFound);
}

TEST(UpdatesSettings, theControlsFollowTheUpdatersValues)
{
    auto owned = std::make_unique<FakeUpdater>();
    // Taken before ownership moves to the model. Moving the pointer leaves the object where it is,
    // so the reference is good for as long as the model lives.
    FakeUpdater& updater = *owned;
    // With a feed address and a 32-byte key in Base64 the check button becomes usable, unlike with
    // the empty map in the test above.
    const QVariantMap info{
        {UpdateFeedConfiguration::feedURLKey, "https://updates.example.com/appcast.xml"},
        {UpdateFeedConfiguration::publicEDKeyKey, QString(QByteArray(32, 'k').toBase64())}};
    const auto defaults = platform::UserDefaults::inMemory();
    UpdateViewModel model(info, std::move(owned), *defaults);
    UpdatesSettingsView page(englishLanguage(), model, tileIcon());
    page.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.status().isVisible());
    EXPECT_TRUE(page.checkButton().isEnabled());
    EXPECT_EQ(page.checkButton().toolTip(), plainToolTip("Check for a new version of Pinwell"));
    EXPECT_TRUE(page.automaticChecks().isEnabled());
    EXPECT_FALSE(page.automaticDownloads().isEnabled()) << "automatic updates are not allowed";

    // The click has to reach the updater's setter, whose announcement then comes back to the page;
    // the two checks below look at both ends of that path.
    page.automaticChecks().click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(updater.checks);
    EXPECT_TRUE(page.automaticChecks().isChecked()) << "the switch follows the updater's value";

    // Two values change in opposite directions under a single announcement, so the page has to
    // read both again: downloads become available while the check button is disabled.
    updater.allowsAutomatic = true;
    updater.canCheck = false;
    updater.changed();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.automaticDownloads().isEnabled());
    EXPECT_FALSE(page.checkButton().isEnabled());
}

} // namespace
} // namespace pinwell::test
