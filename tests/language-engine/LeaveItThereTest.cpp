/*
 * Pins how LeaveItThere reads sentences that leave a note at a place. parse() gives found, unknown
 * or none, with the range of the place's name; resolve() turns the same sentence into a
 * destination or a reason why there is none; resolvePlace() and exactApplicationMatch() are
 * checked on bare names. Tests pass in the application list and, where files or folders matter, a
 * scripted finder. The closing test follows targets into the contexts made from them.
 */
#include "Pinwell/language-engine/LeaveItThere.h"

#include <gtest/gtest.h>

using namespace pinwell;
using Parsed = LeaveItThere::Parsed;
using Result = LeaveItThereResult;
using Target = LeaveItThereTarget;

namespace {

const LeaveItThereApp figma{"Figma", "com.figma.Desktop"};
const LeaveItThereApp slack{"Slack", "com.tinyspeck.slackmacgap"};
const LeaveItThereApp keynote{"Keynote", "com.apple.iWork.Keynote"};
// The two-word name lets the language table check a place that itself contains a blank.
const LeaveItThereApp docs{"Google Docs", "com.google.Docs"};
const QList<LeaveItThereApp> apps{figma, slack, keynote, docs};

Target application(const LeaveItThereApp& app)
{
    return Target{Target::Application{app.name, app.applicationId}};
}

Target website(const QString& domain)
{
    return Target{Target::Website{domain}};
}

Parsed found(const Target& target, qsizetype location, qsizetype length, const QString& note)
{
    return Parsed{Parsed::Found{target, {location, length}, note}};
}

// The two lists can differ: for a long run of words, tried holds five candidates while phrases
// holds the first three.
Parsed unknown(const QStringList& phrases, const QStringList& tried)
{
    return Parsed{Parsed::Unknown{phrases, tried}};
}

// A scripted item finder that records what it was asked.
struct FakeFinder {
    LeaveItThereItemLookup answer = LeaveItThereItemLookup::none();
    QList<std::pair<QString, LeaveItThereItemKind>> asked;
    // The returned function points back to this object, so the finder must outlive it. In return,
    // a changed answer takes effect on later calls and the questions collect in asked.
    LeaveItThereItemFinder function()
    {
        return [this](const QString& name, LeaveItThereItemKind kind) {
            asked.append({name, kind});
            return answer;
        };
    }
};

TEST(LeaveItThere, leadWithSeparator)
{
    const QString text = QStringLiteral("when I open Figma, check the comments");
    EXPECT_EQ(LeaveItThere::parse(text, apps),
              found(application(figma), 12, 5, "check the comments"));
    EXPECT_EQ(LeaveItThere::resolve(text, apps),
              (Result{Result::Destination{application(figma), "check the comments"}}));
}

TEST(LeaveItThere, leadWithoutSeparatorTriesLongestCandidateFirst)
{
    const QString text = QStringLiteral("when I open Figma check the comments");
    EXPECT_EQ(LeaveItThere::parse(text, apps),
              found(application(figma), 12, 5, "check the comments"));
    // With both applications listed the longer name wins and takes "check" out of the note: "Figma
    // Check" covers 11 characters and leaves "the comments".
    const LeaveItThereApp figmaCheck{"Figma Check", "com.example.check"};
    EXPECT_EQ(LeaveItThere::parse(text, {figma, figmaCheck}),
              found(application(figmaCheck), 12, 11, "the comments"));
}

TEST(LeaveItThere, onlyFiveWordsAfterTheTriggerAreCandidates)
{
    // The application is listed under its full name and still not found, because the sixth word,
    // "Zeta", never joins a candidate.
    const LeaveItThereApp six{"Alpha Beta Gamma Delta Epsilon Zeta", "com.example.six"};
    const QString text = QStringLiteral("when I open Alpha Beta Gamma Delta Epsilon Zeta");
    EXPECT_EQ(LeaveItThere::parse(text, {six}),
              unknown({"Alpha", "Alpha Beta", "Alpha Beta Gamma"},
                      {"Alpha", "Alpha Beta", "Alpha Beta Gamma", "Alpha Beta Gamma Delta",
                       "Alpha Beta Gamma Delta Epsilon"}));
}

TEST(LeaveItThere, curlyApostropheAndDashSeparator)
{
    // The apostrophe is U+2019, as phones and word processors type it. The dot in github.com must
    // not end the name, while the hyphen between blanks must: ten characters from position 12.
    const QString text = QStringLiteral("When I’m on github.com - post the video");
    EXPECT_EQ(LeaveItThere::parse(text, apps),
              found(website("github.com"), 12, 10, "post the video"));
}

TEST(LeaveItThere, noteFirst)
{
    // "remind me to " is dropped from the note along with the trigger. The 13 characters of that
    // opening, 14 for the note and its blank and 12 for the trigger put Keynote at 39.
    const QString text = QStringLiteral("remind me to send the deck when I open Keynote");
    EXPECT_EQ(LeaveItThere::parse(text, apps), found(application(keynote), 39, 7, "send the deck"));
}

TEST(LeaveItThere, missingNoteAndEmptyPlace)
{
    // The place was recognised, so the result keeps its target and reports only the note as
    // missing.
    EXPECT_EQ(LeaveItThere::resolve("when I open Figma", apps),
              (Result{Result::MissingNote{application(figma)}}));
    // The trigger alone already makes a sentence, so the answer is an unknown place with no
    // candidates, not "no sentence". With no name there is nothing to be near to either.
    EXPECT_EQ(LeaveItThere::parse("when I open ", apps), unknown({}, {}));
    EXPECT_EQ(LeaveItThere::resolve("when I open ", apps), Result{Result::UnknownPlace{}});
    EXPECT_FALSE(LeaveItThere::isNearMissPlace("when I open ", apps));
}

TEST(LeaveItThere, nearMisses)
{
    const QString text = QStringLiteral("when I open Fgma, check it");
    // No applications are passed, so the near match tested below has to come from a place the
    // engine knows by itself.
    EXPECT_EQ(LeaveItThere::parse(text, {}), unknown({"Fgma"}, {"Fgma"}));
    EXPECT_EQ(LeaveItThere::resolve(text, {}), Result{Result::UnknownPlace{}});
    EXPECT_TRUE(LeaveItThere::isNearMissPlace(text, {}));
    // "Fgma" is one letter short of Figma and counts as near; "Fgm" is two letters short and does
    // not.
    EXPECT_FALSE(LeaveItThere::isNearMissPlace("when I open Fgm, check it", {}));
    // Here the near match comes from the application list that was passed in.
    EXPECT_TRUE(LeaveItThere::isNearMissPlace("when I open Keynot, check it", {keynote}));
    EXPECT_FALSE(LeaveItThere::isNearMissPlace("when I open Quokka, check it", apps));
    // A place that is recognised exactly is not a near miss.
    EXPECT_FALSE(LeaveItThere::isNearMissPlace("when I open Figma, check it", apps));
}

TEST(LeaveItThere, explicitItemsUseTheFinder)
{
    const QString text = QStringLiteral("when I open the Reports folder, file the receipts");
    FakeFinder finder;
    finder.answer = LeaveItThereItemLookup::several();
    // The flag in UnknownItem tells several matches (true) from no match at all (false).
    EXPECT_EQ(LeaveItThere::resolve(text, apps, finder.function()),
              Result{Result::UnknownItem{true}});
    ASSERT_FALSE(finder.asked.isEmpty());
    // The article and the word "folder" are not part of the name that is looked up; "folder"
    // decides the kind instead.
    EXPECT_EQ(finder.asked.first(),
              std::make_pair(QString("Reports"), LeaveItThereItemKind::folder));
    finder.answer = LeaveItThereItemLookup::none();
    EXPECT_EQ(LeaveItThere::resolve(text, apps, finder.function()),
              Result{Result::UnknownItem{false}});
    // Without a finder, names are never looked up.
    EXPECT_EQ(LeaveItThere::resolve(text, apps), Result{Result::UnknownPlace{}});

    const Target folder{Target::Folder{"Reports", "file:///home/ann/Reports/"}};
    finder.answer = LeaveItThereItemLookup::found(folder);
    // The range leaves out "the " but takes in "folder": "Reports folder" is 14 characters
    // starting at 16.
    EXPECT_EQ(LeaveItThere::parse(text, apps, finder.function()),
              found(folder, 16, 14, "file the receipts"));
}

TEST(LeaveItThere, unmatchedFileNameBecomesAWebsite)
{
    FakeFinder finder;
    // "report.pdf" has the form of a file name and of a host name. The finder is asked first,
    // exactly once, and when it knows no such file the text is taken as a domain.
    EXPECT_EQ(LeaveItThere::resolvePlace("report.pdf", apps, finder.function()),
              website("report.pdf"));
    EXPECT_EQ(finder.asked.size(), 1);
    // A phrase with the word "folder" has no reading as a site, so a failed lookup leaves no
    // place.
    EXPECT_EQ(LeaveItThere::resolvePlace("the Reports folder", apps, finder.function()),
              std::nullopt);
}

TEST(LeaveItThere, placesResolveToApplicationsAndSites)
{
    const LeaveItThereApp code{"Visual Studio Code", "com.microsoft.VSCode"};
    // One whole word of a longer application name is enough, here the last and further down the
    // first ("Firefox" for "Firefox ESR"). Initials such as "vs" are not.
    EXPECT_EQ(LeaveItThere::resolvePlace("code", {code}), application(code));
    EXPECT_EQ(LeaveItThere::resolvePlace("vs", {code}), std::nullopt);
    const LeaveItThereApp firefox{"Firefox ESR", "org.mozilla.firefox"};
    EXPECT_EQ(LeaveItThere::resolvePlace("Firefox", {firefox}), application(firefox));
    EXPECT_EQ(LeaveItThere::resolvePlace("the YouTube website", apps), website("youtube.com"));
    // The Arabic word carries an attached preposition, which has to come off before the site is
    // recognised.
    EXPECT_EQ(LeaveItThere::resolvePlace(QStringLiteral("بالفيسبوك"), apps),
              website("facebook.com"));
    // Words after the application's name, "app again", do not hinder the match.
    EXPECT_EQ(LeaveItThere::resolvePlace("Slack app again", apps), application(slack));
    EXPECT_EQ(LeaveItThere::resolvePlace("https://www.Example.org/a?b#c", apps),
              website("example.org"));
    // An application called like a site wins over the site.
    EXPECT_EQ(LeaveItThere::resolvePlace("Slack", apps), application(slack));
    // The same word becomes the site once no such application is listed.
    EXPECT_EQ(LeaveItThere::resolvePlace("Slack", {}), website("slack.com"));
}

TEST(LeaveItThere, ambiguousApplications)
{
    const LeaveItThereApp a{"Notes", "com.apple.Notes"};
    const LeaveItThereApp b{"notes.app", "COM.APPLE.NOTES"};
    const LeaveItThereApp c{"Notes", "org.example.notes"};
    // Both entries answer to "notes", and their ids differ only in case, so they count as one
    // application and the first is returned.
    EXPECT_EQ(LeaveItThere::exactApplicationMatch("notes", {a, b}), application(a));
    // Two different ids under one name are ambiguous, and no match is better than an arbitrary
    // one.
    EXPECT_EQ(LeaveItThere::exactApplicationMatch("notes", {a, c}), std::nullopt);
}

// The place is the text as it stands in the sentence, not the name of the application it leads to:
// the Arabic case expects فيجما, another expects "Figma app".
struct LanguageCase {
    const char* text;
    const char* place;
    const char* note;
};

class SentenceLanguages : public testing::TestWithParam<LanguageCase> {};

// One sentence per language and pattern family; the place is always Figma (or its alias).
TEST_P(SentenceLanguages, findsPlaceAndNote)
{
    const QString text = QString::fromUtf8(GetParam().text);
    const Parsed parsed = LeaveItThere::parse(text, apps);
    const auto* f = std::get_if<Parsed::Found>(&parsed.value);
    ASSERT_NE(f, nullptr) << GetParam().text;
    // Cutting the range out of the sentence checks its position without counting characters by
    // hand for each language. The target itself is not compared here.
    EXPECT_EQ(text.mid(f->name.location, f->name.length), QString::fromUtf8(GetParam().place));
    EXPECT_EQ(f->note, QString::fromUtf8(GetParam().note));
}

// The cases vary where the trigger stands (before or after the note), what separates the two
// (comma, colon, dash, full-width marks or nothing) and whether blanks surround the name. In
// "下次打开Figma时提醒我检查评论" the words for "remind me" (提醒我) must be left out of the note, although no
// punctuation marks where it begins.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SentenceLanguages,
    testing::Values(
        LanguageCase{"Wenn ich Slack öffne, Bericht schicken", "Slack", "Bericht schicken"},
        LanguageCase{"Wenn ich wieder in Figma bin: Kommentare lesen", "Figma", "Kommentare lesen"},
        LanguageCase{"Sobald ich zu Slack wechsle, Bericht schicken", "Slack", "Bericht schicken"},
        LanguageCase{"Bericht schicken, wenn ich Slack öffne", "Slack", "Bericht schicken"},
        LanguageCase{"beim Öffnen von Figma, Kommentare prüfen", "Figma", "Kommentare prüfen"},
        LanguageCase{"Slackを開いたら、レポートを送る", "Slack", "レポートを送る"},
        LanguageCase{"检查评论，打开Figma时", "Figma", "检查评论"},
        LanguageCase{"下次打开Figma时提醒我检查评论", "Figma", "检查评论"},
        // A Latin name between blanks, as Chinese writers set it.
        LanguageCase{"当我打开 Figma 时，检查评论", "Figma", "检查评论"},
        LanguageCase{"當我打開 Keynote 的時候，修改第三頁", "Keynote", "修改第三頁"},
        LanguageCase{"检查评论，打开 Figma 时", "Figma", "检查评论"},
        LanguageCase{"当我打开 Google Docs 时，写周报", "Google Docs", "写周报"},
        LanguageCase{"cuando abra Figma, revisar los comentarios", "Figma",
                     "revisar los comentarios"},
        LanguageCase{"quand j'ouvre Figma, vérifier les commentaires", "Figma",
                     "vérifier les commentaires"},
        LanguageCase{"la prochaine fois que j’ouvre Slack : envoyer le rapport", "Slack",
                     "envoyer le rapport"},
        LanguageCase{"لما أفتح فيجما، راجع التعليقات", "فيجما", "راجع التعليقات"},
        LanguageCase{"kalau buka Figma, cek komentar", "Figma", "cek komentar"},
        LanguageCase{"next time I'm in Keynote - fix slide 3", "Keynote", "fix slide 3"},
        LanguageCase{"as soon as I open the Figma app, check the comments", "Figma app",
                     "check the comments"}));

TEST(LeaveItThere, laterFoundBeatsEarlierUnknown)
{
    // The German pattern reads "Zorblax" (no such place); the note-first pattern then finds Slack.
    const QString text = QStringLiteral("wenn ich Zorblax öffne when I open Slack");
    const Parsed parsed = LeaveItThere::parse(text, apps);
    ASSERT_EQ(parsed.kind(), Parsed::Kind::found);
    EXPECT_EQ(std::get<Parsed::Found>(parsed.value).target, application(slack));
    // With no second trigger to fall back on, the unknown reading is what remains.
    EXPECT_EQ(LeaveItThere::parse("wenn ich Zorblax öffne, x", apps),
              unknown({"Zorblax"}, {"Zorblax"}));
}

TEST(LeaveItThere, ordinaryTextIsNoSentence)
{
    // An opening verb alone is not a trigger: "open the pod bay doors" lacks the "when I" and
    // stays ordinary text.
    for (const char* text : {"buy milk", "", "check the forum 5 times", "open the pod bay doors"}) {
        EXPECT_EQ(LeaveItThere::parse(text, apps), Parsed{}) << text;
        EXPECT_EQ(LeaveItThere::resolve(text, apps), Result{}) << text;
        EXPECT_FALSE(LeaveItThere::matchesSentencePattern(text)) << text;
    }
    // This check takes no application list, so it answers for the form of the sentence and not for
    // whether the place exists.
    EXPECT_TRUE(LeaveItThere::matchesSentencePattern("when I open Figma"));
    EXPECT_TRUE(LeaveItThere::matchesSentencePattern(QStringLiteral("检查评论，打开Figma时")));
}

TEST(LeaveItThere, oddInputNeverBreaks)
{
    QString longText = QStringLiteral("when I open ");
    // The name stands right after the trigger, so it must still be found however much text
    // follows.
    while (longText.size() < 10000)
        longText += QStringLiteral("Figma 😀 ");
    EXPECT_EQ(LeaveItThere::parse(longText, apps).kind(), Parsed::Kind::found);
    // The trigger was read, so a name made of emoji is an unknown place, not ordinary text. The
    // lone surrogate at the end of this test follows the same rule.
    EXPECT_EQ(LeaveItThere::parse(QStringLiteral("when I open 😀😀"), apps).kind(),
              Parsed::Kind::unknown);
    // Thousands of verb characters without punctuation keep the Chinese pattern backtracking; the
    // search gives up at its step limit and the text reads as no sentence.
    EXPECT_EQ(LeaveItThere::parse(QString(10000, QChar(0x770B)), apps).kind(), Parsed::Kind::none);
    EXPECT_EQ(LeaveItThere::parse(QString(40, QChar(0x0301)), apps).kind(), Parsed::Kind::none);
    EXPECT_EQ(LeaveItThere::parse(QStringLiteral("when I open \xD800, x"), apps).kind(),
              Parsed::Kind::unknown);
}

// An application named by another of its names (its desktop-file id, say) is left under its
// own name, the first one listed for it (its desktop entry's), so one application is one place.
TEST(LeaveItThere, anApplicationNamedByItsIdIsLeftUnderItsDesktopName)
{
    // The three entries are one application, as their ids differ only in case. "chromium" matches
    // the names of the second and third, yet the first entry must supply both the name and the id.
    const QList<LeaveItThereApp> installed{{"Chromium Web Browser", "org.chromium.Chromium"},
                                           {"chromium", "org.chromium.chromium"},
                                           {"Chromium", "org.chromium.Chromium"}};
    const Result result =
        LeaveItThere::resolve(QStringLiteral("when I open chromium, check the tabs"), installed);
    const auto* destination = std::get_if<Result::Destination>(&result.value);
    ASSERT_TRUE(destination);
    // The context is what a note is left under, so the name and id are compared there instead of
    // on the target.
    const PinwellContext place = destination->target.context(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(place.applicationName, QStringLiteral("Chromium Web Browser"));
    EXPECT_EQ(place.applicationId, QStringLiteral("org.chromium.Chromium"));
}

TEST(LeaveItThereTarget, contexts)
{
    const QDateTime created(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);
    const PinwellContext app = application(figma).context(created);
    EXPECT_EQ(app.applicationId, figma.applicationId);
    EXPECT_EQ(app.applicationName, figma.name);
    EXPECT_EQ(app.createdAt, created);
    // The place has been named but not visited, so no time of last sight is set.
    EXPECT_FALSE(app.lastSeenAt.has_value());

    const PinwellContext site = website("figma.com").context(created);
    EXPECT_EQ(site.windowTitle, QString("figma.com"));
    EXPECT_EQ(site.urlString, QString("https://figma.com"));
    EXPECT_FALSE(site.applicationId.has_value());

    const PinwellContext folder =
        Target{Target::Folder{"Reports", "file:///home/ann/Reports/"}}.context(created);
    // The id is the freedesktop D-Bus name shared by file managers, which keeps the folder
    // independent of the one installed.
    EXPECT_EQ(folder.applicationId, QString("org.freedesktop.FileManager1"));
    EXPECT_EQ(folder.applicationName, QString("File Manager"));
    ASSERT_TRUE(folder.fileManagerFolder.has_value());
    EXPECT_EQ(folder.fileManagerFolder->displayName, QString("Reports"));
    // A folder target needs a file URL. With a web address the context is still made, but without
    // a folder in it.
    const Target notAFolder{Target::Folder{"Bad", "https://example.com/"}};
    EXPECT_FALSE(notAFolder.context(created).fileManagerFolder.has_value());

    FileIdentity identity;
    identity.documentIdentifier = 42;
    identity.volumeUUID = "0B6E6F2C-5C1A-4C1E-9F51-1D2C3B4A5F60";
    const Target file{Target::File{"Plan.key", "file:///home/ann/Plan.key", keynote, identity}};
    const PinwellContext doc = file.context(created);
    // The application comes from the target, which names the one the file belongs to, and the
    // file's identity passes through unchanged.
    EXPECT_EQ(doc.applicationId, keynote.applicationId);
    ASSERT_TRUE(doc.documentContext.has_value());
    EXPECT_EQ(doc.documentContext->identity, identity);
    EXPECT_EQ(doc.documentContext->displayName, QString("Plan.key"));
}

} // namespace
