/*
 * Checks the palette's colours and the font that each text role gets in the listed languages.
 * Expected sizes and weights stand in one table, which the font tests walk with a store set to the
 * wanted language. A font is judged by what it asks for (QFont) and, where the bundled faces are
 * registered first, by the face Qt resolves it to (QFontInfo). The last two tests style a live
 * label and then change the language of the shared store, expecting the label to follow without
 * another call.
 */
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Platform/UserDefaults.h"
#include "UiKitTestSupport.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

using namespace pinwell;

namespace {

struct RoleRow {
    PinwellTextStyle style;
    int size;
    // True stands for the Medium weight and face, false for Normal and its Regular face.
    bool medium;
};

// Has to list every role: a test below compares its length with allPinwellTextStyles, so a role
// added there without a row here fails.
const RoleRow roles[] = {
    {PinwellTextStyle::metadata, 12, false},   {PinwellTextStyle::metadataMedium, 12, true},
    {PinwellTextStyle::navigation, 13, false}, {PinwellTextStyle::navigationMedium, 13, true},
    {PinwellTextStyle::body, 13, false},       {PinwellTextStyle::bodyMedium, 13, true},
    {PinwellTextStyle::strong, 14, true},      {PinwellTextStyle::emptyTitle, 16, true},
    {PinwellTextStyle::title, 24, true},
};

// A language store on in-memory defaults, so that a test neither reads nor changes the user's
// settings.
class StoreFor {
public:
    // The preferred languages matter when the selection is AppLanguage::system. The first of them
    // is also passed as the second argument, and is an empty string if the list is empty.
    explicit StoreFor(AppLanguage language, QStringList preferred = {"en-US"})
        : store(*defaults, SystemLanguagePreferences::fixed(preferred, preferred.value(0)))
    {
        store.setSelection(language);
    }
    // Declared before the store because members are built in this order and the store's
    // constructor uses the defaults. They are destroyed in reverse, so the defaults also outlive
    // the store.
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore store;
};

} // namespace

TEST(Palette, GreysAreTheirWhiteLevelsAndTheControlFillsExactBytes)
{
    EXPECT_EQ(PinwellPalette::controlFill(), QColor(42, 42, 42));
    EXPECT_EQ(PinwellPalette::controlFillHover(), QColor(50, 50, 50));
    EXPECT_EQ(PinwellPalette::controlFillPressed(), QColor(36, 36, 36));
    // 0.071 is kept as a fraction, not rounded to the 8-bit 18/255.
    EXPECT_NEAR(PinwellPalette::grey071().redF(), 0.071, 1e-4);
    // 18/255 is about 0.0706. QColor keeps 16 bits for each channel, so the two greys stay
    // distinct although they look alike at 8 bits.
    EXPECT_NE(PinwellPalette::grey071(), QColor(18, 18, 18));
    EXPECT_NEAR(PinwellPalette::grey102().greenF(), 0.102, 1e-4);
    EXPECT_NEAR(PinwellPalette::grey950().blueF(), 0.95, 1e-4);
    EXPECT_EQ(PinwellPalette::grey600().alphaF(), 1.0f);
    EXPECT_NEAR(PinwellPalette::whiteAlpha08().alphaF(), 0.08, 1e-4);
    EXPECT_EQ(PinwellPalette::whiteAlpha16().redF(), 1.0f);
    EXPECT_EQ(PinwellPalette::clear().alpha(), 0);
    // Comparing addresses shows that both calls return the same object.
    EXPECT_EQ(&PinwellPalette::grey500(), &PinwellPalette::grey500()); // made once
}

TEST(TextStyle, EveryRoleHasItsSizeAndWeight)
{
    registerBundledFonts();
    StoreFor english(AppLanguage::en);
    ASSERT_EQ(allPinwellTextStyles().size(), qsizetype(std::size(roles)));
    for (const RoleRow& row : roles) {
        // With no point size given, the role's own size applies.
        const QFont f = font(row.style, std::nullopt, english.store);
        EXPECT_EQ(f.pixelSize(), row.size);
        EXPECT_EQ(f.weight(), row.medium ? QFont::Medium : QFont::Normal);
        // QFontInfo tells which face was really matched. The QFont alone would still report the
        // wanted weight if a substitute were used.
        const QFontInfo info(f);
        EXPECT_EQ(info.family(), "Inter");
        EXPECT_EQ(info.styleName(), row.medium ? "Medium" : "Regular");
    }
}

// Every language finds a real face of its role's weight: Arabic and CJK text keeps its Medium
// titles instead of falling back to whatever regular face the system offers.
TEST(TextStyle, EveryLanguageGetsAnInstalledFaceOfEachWeight)
{
    registerBundledFonts();
    struct Case {
        AppLanguage language;
        const char* family;
    };
    const Case cases[] = {
        {AppLanguage::en, "Inter"},
        {AppLanguage::de, "Inter"},
        {AppLanguage::id, "Inter"},
        {AppLanguage::es, "Inter"},
        {AppLanguage::fr, "Inter"},
        {AppLanguage::ja, "Noto Sans CJK JP"},
        {AppLanguage::simplified, "Noto Sans CJK SC"},
        {AppLanguage::traditional, "Noto Sans CJK TC"},
        {AppLanguage::ar, "Noto Sans Arabic"},
    };
    for (const Case& c : cases) {
        StoreFor chosen(c.language);
        // Names the language in the message of any check that fails in this round.
        SCOPED_TRACE(rawValue(c.language).toStdString());
        const bool script = QString(c.family) != "Inter";
        EXPECT_EQ(usesScriptFont(chosen.store), script);
        // Script fonts get no tightening. The -0.15 is exact here but not in the font below: it
        // equals -9.6 steps of 1/64, so a whole number of steps can only come close, hence the
        // tolerance there.
        EXPECT_EQ(windowTextKerning(chosen.store), script ? 0.0 : -0.15);
        for (const RoleRow& row : roles) {
            const QFont f = windowTextFont(row.style, std::nullopt, chosen.store);
            // First the family asked for, then the one resolved: a missing face would pass the
            // first check and fail the second.
            EXPECT_EQ(f.families().value(0), c.family);
            const QFontInfo info(f);
            EXPECT_EQ(info.family(), c.family);
            EXPECT_EQ(info.styleName(), row.medium ? "Medium" : "Regular");
            // QFont keeps spacing in 1/64 pixel steps.
            EXPECT_NEAR(f.letterSpacing(), script ? 0.0 : -0.15, 1.0 / 64);
            EXPECT_EQ(f.letterSpacingType(), QFont::AbsoluteSpacing);
        }
    }
}

TEST(TextStyle, FollowingTheDesktopLanguageIntoJapaneseUsesTheJapaneseFaces)
{
    // The selection names no language itself, so the choice comes from ja-JP, the first preferred
    // one.
    StoreFor following(AppLanguage::system, {"ja-JP", "en-US"});
    EXPECT_TRUE(usesScriptFont(following.store));
    EXPECT_EQ(font(PinwellTextStyle::body, std::nullopt, following.store).families().value(0),
              "Noto Sans CJK JP");
}

TEST(TextStyle, APointSizeReplacesTheRoleSizeButKeepsItsWeight)
{
    StoreFor english(AppLanguage::en);
    // The title role is 24 and Medium in the table; 11 replaces the size only.
    const QFont f = font(PinwellTextStyle::title, 11, english.store);
    EXPECT_EQ(f.pixelSize(), 11);
    EXPECT_EQ(f.weight(), QFont::Medium);
}

TEST(TextStyle, RegisteringTheFontsTwiceAddsEachFaceOnce)
{
    registerBundledFonts();
    const QStringList before = QFontDatabase::styles("Inter");
    registerBundledFonts();
    EXPECT_TRUE(bundledFontsRegistered());
    EXPECT_EQ(QFontDatabase::styles("Inter"), before);
    // Without these two checks, the comparison above would also pass if both lists were empty.
    EXPECT_TRUE(before.contains("Regular"));
    EXPECT_TRUE(before.contains("Medium"));
}

// The labels here are styled from LanguageStore::shared(), so `choose` has to act on that same
// store for them to follow.
class WindowText : public test::SharedLanguageTest {};

TEST_F(WindowText, LiveTextSwitchesFontWhenTheLanguageChanges)
{
    QLabel label("Leave a Cue");
    pinwellWindowText(&label, PinwellTextStyle::strong, PinwellPalette::grey950(), std::nullopt,
                      LanguageStore::shared());
    EXPECT_EQ(label.font().family(), "Inter");
    EXPECT_EQ(label.font().pixelSize(), 14);
    // The colour is set for the disabled state as well, so a disabled label is not greyed by the
    // default palette.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), PinwellPalette::grey950());
    EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText),
              PinwellPalette::grey950());

    // The label is not styled again: the new family and spacing come from the language change
    // alone, while size and weight stay those of the role.
    choose(AppLanguage::ar);
    EXPECT_EQ(label.font().families().value(0), "Noto Sans Arabic");
    EXPECT_EQ(label.font().pixelSize(), 14);
    EXPECT_EQ(label.font().weight(), QFont::Medium);
    EXPECT_EQ(label.font().letterSpacing(), 0.0);

    choose(AppLanguage::de);
    EXPECT_EQ(label.font().family(), "Inter");
    EXPECT_NEAR(label.font().letterSpacing(), -0.15, 1.0 / 64);
}

TEST_F(WindowText, ApplyingAgainReplacesTheEarlierStyle)
{
    QLabel label("Done");
    pinwellWindowText(&label, PinwellTextStyle::title, Qt::white, std::nullopt,
                      LanguageStore::shared());
    // Differs from the first style in size, weight and colour, so any trace of the first would
    // show.
    pinwellWindowText(&label, PinwellTextStyle::metadata, PinwellPalette::grey600(), 10,
                      LanguageStore::shared());
    // The language change makes the label take its style anew. If the first call were still
    // listening, it could bring back 24 pixels, Medium and white.
    choose(AppLanguage::ja);
    // Only the second style is reapplied.
    EXPECT_EQ(label.font().pixelSize(), 10);
    EXPECT_EQ(label.font().weight(), QFont::Normal);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), PinwellPalette::grey600());
}
