// A message kept as catalog keys reads in the language asked for when it is shown: each key,
// template and sentence looked up on its own, outside text left as it is.
#include "Pinwell/languages/LocalizedMessage.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

QString in(AppLanguage language, const QString& english)
{
    static const auto defaults = platform::UserDefaults::inMemory();
    static LanguageStore store(*defaults);
    store.setSelection(language);
    return store.lookup(english);
}

TEST(LocalizedMessage, EachPartIsLookedUpWhenShownAndOutsideTextStaysAsItIs)
{
    const QString done = QStringLiteral("Pinwell could not mark this cue Done.");
    const QString kept = QStringLiteral("Your previous cue is still saved.");
    const QString open = QStringLiteral("Pinwell could not open {0}. {1}");
    const QString missing =
        QStringLiteral("This file is no longer available. It may have been moved or deleted.");
    // A name that looks like a placeholder is still shown as it is.
    const QString name = QStringLiteral("{1} plan.txt");
    struct Case {
        const char* name;
        LocalizedMessage message;
        std::function<QString(AppLanguage)> shown;
    };
    const QList<Case> cases = {
        {"one text", LocalizedMessage(done), [&](AppLanguage l) { return in(l, done); }},
        {"two sentences", LocalizedMessage::sentences({done, kept}),
         [&](AppLanguage l) { return in(l, done) + " " + in(l, kept); }},
        {"a template with a name and a reason",
         LocalizedMessage::filled(open, {LocalizedMessage::verbatim(name), missing}),
         [&](AppLanguage l) {
             return filledTemplate(in(l, open), {name, in(l, missing)});
         }},
        {"outside text", LocalizedMessage::verbatim(done), [&](AppLanguage) { return done; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ar}) {
            const auto defaults = platform::UserDefaults::inMemory();
            LanguageStore store(*defaults);
            store.setSelection(language);
            EXPECT_EQ(c.message.text(store), c.shown(language)) << rawValue(language).toStdString();
        }
        EXPECT_EQ(c.message.english(), c.shown(AppLanguage::en));
        EXPECT_TRUE(c.message == c.shown(AppLanguage::en)) << "it reads so in English";
    }
    EXPECT_NE(in(AppLanguage::de, done), done) << "the catalog lacks the sentence";
}

} // namespace
