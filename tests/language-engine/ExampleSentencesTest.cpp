// The example sentences the program teaches, as each catalog writes them, read by the engine
// they teach: typed as shown, each must leave its note at its place.
#include "Pinwell/language-engine/LeaveItThere.h"
#include "Pinwell/languages/LanguageCatalogTables.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pinwell;
using Parsed = LeaveItThere::Parsed;
using Target = LeaveItThereTarget;

namespace {

// This text and siteExample are the keys shownIn() looks up, so they must match the catalogs' keys
// character for character. A changed wording finds no translation, and the test then stops at its
// check for an empty sentence.
const QString folderExample = QStringLiteral(
    "Pinwell looks in these folders only when you name a folder or file, like “when I open the "
    "Reports folder”. It reads names and locations, never what is inside your files.");
const QString siteExample = QStringLiteral(
    "Leave a cue for another place without opening it. Type “when I open YouTube, post the "
    "video”. Works with apps, websites, folders and files.");

// The sentence between the first pair of quotes of `text`, in any language's quotes.
QString quotedSentence(const QString& text)
{
    // Each quoting style has its own alternative and capture group. German closes with the mark
    // that opens an English quotation, so one shared character class could not tell start from
    // end.
    static const QRegularExpression quoted(
        QStringLiteral("“([^”]+)”|「([^」]+)」|„([^“]+)“|«([^»]+)»|‘([^’]+)’|\"([^\"]+)\""));
    const QRegularExpressionMatch match = quoted.match(text);
    // Groups of alternatives that did not match are empty. For 「…」 group 1 is empty and group 2
    // holds the sentence, so the first group with text is the wanted one.
    for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
        if (!match.captured(i).isEmpty())
            return match.captured(i).trimmed();
    }
    return {};
}

struct Example {
    const char* language; // a catalog code, or "en" for the key itself
    const char* folder;   // the folder the first example names
    const char* note;     // the note the second example leaves on YouTube
};

const Example examples[] = {
    {"en", "Reports", "post the video"},    {"ja", "レポート", "動画を投稿する"},
    {"zh-Hans", "报告", "发布视频"},        {"zh-Hant", "報告", "發佈影片"},
    {"ar", "التقارير", "انشر الفيديو"},     {"es", "Informes", "publicar el vídeo"},
    {"de", "Berichte", "das Video posten"}, {"fr", "Rapports", "publier la vidéo"},
    {"id", "Laporan", "unggah videonya"},
};

// English has no translation to look up, as the key is itself the English text. A missing
// translation becomes an empty string, which quotedSentence() passes on as empty.
QString shownIn(const QString& language, const QString& key)
{
    if (language == QLatin1String("en"))
        return key;
    const QString* translation = languageCatalogTables().at(language).find(key);
    return translation ? *translation : QString();
}

void PrintTo(const Example& example, std::ostream* os)
{
    *os << example.language;
}

class ExampleSentences : public testing::TestWithParam<Example> {};

TEST_P(ExampleSentences, LeaveTheirNoteAtTheirPlace)
{
    const QString language = QString::fromUtf8(GetParam().language);
    const QString folder = QString::fromUtf8(GetParam().folder);
    const Target folderTarget{Target::Folder{folder, "file:///home/ann/" + folder + "/"}};
    QStringList asked;
    // Answers for the exact folder name asked as a folder and for nothing else, so a parse that
    // cuts the name wrongly or asks for a file fails. The names asked are kept for the failure
    // message.
    const LeaveItThereItemFinder finder = [&](const QString& name, LeaveItThereItemKind kind) {
        asked.append(name);
        return name == folder && kind == LeaveItThereItemKind::folder
                   ? LeaveItThereItemLookup::found(folderTarget)
                   : LeaveItThereItemLookup::none();
    };

    const QString namingAFolder = quotedSentence(shownIn(language, folderExample));
    ASSERT_FALSE(namingAFolder.isEmpty());
    // The application list is empty, so the folder has to come from the finder.
    const Parsed inFolder = LeaveItThere::parse(namingAFolder, {}, finder);
    const auto* found = std::get_if<Parsed::Found>(&inFolder.value);
    ASSERT_NE(found, nullptr) << namingAFolder.toStdString()
                              << " asked: " << asked.join(", ").toStdString();
    EXPECT_EQ(found->target, folderTarget) << namingAFolder.toStdString();
    // The first example names a place but no task, so it must be found with an empty note.
    EXPECT_EQ(found->note, QString()) << namingAFolder.toStdString();

    const QString onASite = quotedSentence(shownIn(language, siteExample));
    ASSERT_FALSE(onASite.isEmpty());
    const Parsed onSite = LeaveItThere::parse(onASite, {}, finder);
    found = std::get_if<Parsed::Found>(&onSite.value);
    ASSERT_NE(found, nullptr) << onASite.toStdString();
    EXPECT_EQ(found->target, Target{Target::Website{"youtube.com"}}) << onASite.toStdString();
    EXPECT_EQ(found->note, QString::fromUtf8(GetParam().note)) << onASite.toStdString();
    // The range must cut exactly the site's name out of the sentence, without particles or verbs
    // written directly against it, as Japanese does.
    EXPECT_EQ(onASite.mid(found->name.location, found->name.length), QStringLiteral("YouTube"))
        << onASite.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryCatalog, ExampleSentences, testing::ValuesIn(examples),
    [](const testing::TestParamInfo<Example>& info) {
        // gtest allows no hyphen in a test name, so "zh-Hans" becomes "zhHans".
        return QString::fromUtf8(info.param.language).remove('-').toStdString();
    });

// A catalog without a row in examples fails here; the parameterised test alone would pass without
// ever reading it.
TEST(ExampleSentences, EveryCatalogIsRead)
{
    for (const QString& code : catalogLanguageCodes()) {
        const bool listed = std::any_of(std::begin(examples), std::end(examples),
                                        [&](const Example& e) { return code == e.language; });
        EXPECT_TRUE(listed) << code.toStdString();
    }
}

} // namespace
