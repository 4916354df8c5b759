#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/languages/LanguageCatalogTables.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeClock.h"
#include "tests/support/Ink.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// The banner's message when the cue file cannot be read, as the program puts it together: the
// reason filled into the sentence that says the cues were not loaded, both in the language.
QString unreadCueFileMessage(const LanguageStore& store)
{
    const QString reason =
        store
            .lookup(
                QStringLiteral("Pinwell could not read the file “{0}” and has kept it untouched."))
            .replace(QStringLiteral("{0}"), QStringLiteral("continuations-v1.json"));
    return store.lookup(QStringLiteral("Your cues could not be loaded: {0}"))
        .replace(QStringLiteral("{0}"), reason);
}

// Whether the banner shows its whole message in `width`: its two lines end without an ellipsis.
bool showsWhole(LanguageStore& store, int width)
{
    platform::FakeClock clock;
    CueOperationErrorView banner(store, clock, unreadCueFileMessage(store), {}, [] {});
    banner.resize(width, 60);
    banner.show();
    QCoreApplication::processEvents();
    const QStringList lines = banner.shownLines();
    return !lines.isEmpty() && !lines.last().endsWith(QChar(0x2026));
}

} // namespace

// Where the English banner reads whole, the banner of every language does too: a reader never
// meets the sentence cut off in the middle ("…nicht lesen u…") that an English reader sees whole.
TEST(LoadErrorBanner, EveryLanguageReadsWholeWhereEnglishDoes)
{
    registerBundledFonts();
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    store.setSelection(AppLanguage::en);
    int width = 200;
    while (width < 2000 && !showsWhole(store, width))
        width += 10;
    ASSERT_LT(width, 2000) << "the English message never fits in two lines";
    for (const QString& code : catalogLanguageCodes()) {
        store.setSelection(*appLanguageFromRawValue(code));
        EXPECT_TRUE(showsWhole(store, width))
            << code.toStdString() << " is cut at " << width
            << " px: " << unreadCueFileMessage(store).toStdString();
    }
}

// In Arabic the message starts at the right, beside the warning sign, when it is shorter than
// the banner.
TEST(LoadErrorBanner, InArabicTheMessageStartsAtTheRight)
{
    const test::ApplicationDirection arabicApplication(Qt::RightToLeft);
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    store.setSelection(AppLanguage::ar);
    platform::FakeClock clock;
    const QString message =
        QStringLiteral("An earlier cue could not be saved. Its content is kept for Retry.");
    CueOperationErrorView banner(store, clock, message, {}, [] {});
    banner.resize(900, 60);
    banner.show();
    QCoreApplication::processEvents();
    QWidget* text = nullptr;
    for (QWidget* child : banner.findChildren<QWidget*>())
        if (child->accessibleName().contains(store.lookup(message)))
            text = child;
    ASSERT_TRUE(text);
    const QRect ink = test::inkBounds(test::paintedOnBlack(*text), {}, 100);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), text->width() / 2) << "the message starts at the left";
    EXPECT_GE(ink.right(), text->width() - 4);
}
