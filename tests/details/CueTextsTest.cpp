// The texts the details views show: the plain copy of a cue, link titles and addresses, checklist
// progress, file kinds, place names and summaries, in English and in other languages.
#include "DetailsCues.h"

#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/CuePlainText.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/details/LinkCueText.h"
#include "Platform/UserDefaults.h"

#include <QTextLayout>
#include <gtest/gtest.h>

using namespace pinwell;
using pinwell::test::details::step;

namespace {

// Members are built in the order they are declared, and the store is built from *defaults, so
// defaults has to stay first.
struct Texts : ::testing::Test {
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore store{*defaults};
    // The exact English strings below rest on this. A new fixture is made for each test, so a test
    // that switches the language leaves the next one unaffected.
    void SetUp() override { store.setSelection(AppLanguage::en); }
};

// Only the payload is set. Messages and further attachments keep their defaults, and a test that
// needs them adds them to the returned cue.
Continuation cueWith(ContinuationPayload payload)
{
    Continuation cue;
    cue.payload = std::move(payload);
    return cue;
}

// A missing title or site name (nullopt) and a blank one ("   ") are different inputs, and the
// tests below pass both, so the arguments stay optional here.
LinkPreviewSnapshot snapshot(std::optional<QString> title, QString host,
                             std::optional<QString> site = {})
{
    LinkPreviewSnapshot preview;
    preview.title = std::move(title);
    preview.host = std::move(host);
    preview.siteName = std::move(site);
    return preview;
}

} // namespace

TEST_F(Texts, plainCopyTextFollowsTheKindOfCue)
{
    // The blanks around the address are deliberate: the expected texts keep them, which shows that
    // the address is copied untrimmed even when the message above it is trimmed.
    Continuation link = cueWith(ContinuationPayload::link(" https://a.example/x "));
    Continuation blankMessage = link;
    blankMessage.linkMessage = "   ";
    Continuation spacedMessage = link;
    spacedMessage.linkMessage = " read this ";
    Continuation file = cueWith(ContinuationPayload::file("a.pdf", "/p/a.pdf"));
    file.additionalFileAttachments = QList<FileAttachment>{
        FileAttachment{QUuid::createUuid(), "b.png", "/p/b.png", std::nullopt},
        FileAttachment{QUuid::createUuid(), "c.txt", "/p/c.txt", std::nullopt}};
    // A file message that is present but empty still takes its place: "" plus the blank line
    // "\n\n" plus the name gives "\n\na.pdf". A link's blank message, in contrast, is dropped
    // together with its separator.
    Continuation emptyMessageFile = cueWith(ContinuationPayload::file("a.pdf", "/p/a.pdf"));
    emptyMessageFile.fileMessage = "";
    // Each row holds its own copy of a cue. In the checklist rows skipped wins over complete, so
    // step("Both", true, true) is marked [-] and not [x].
    const struct {
        const char* what;
        Continuation cue;
        QString expected;
    } cases[] = {
        {"note as stored", cueWith(ContinuationPayload::note("  two\nlines ")), "  two\nlines "},
        {"link alone, as stored", link, " https://a.example/x "},
        {"blank message", blankMessage, " https://a.example/x "},
        {"trimmed message", spacedMessage, "read this\n\n https://a.example/x "},
        {"checklist",
         cueWith(ContinuationPayload::checklist(
             {step("Pack", true), step("Call", false, true), step("Go", false)})),
         "[x] Pack\n[-] Not needed this time: Call\n[ ] Go"},
        {"complete and skipped reads skipped",
         cueWith(ContinuationPayload::checklist({step("Both", true, true)})),
         "[-] Not needed this time: Both"},
        {"empty checklist", cueWith(ContinuationPayload::checklist({})), ""},
        {"three files, no paths", file, "a.pdf\nb.png\nc.txt"},
        {"empty message kept", emptyMessageFile, "\n\na.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainCopyText(c.cue, store), c.expected) << c.what;
}

TEST_F(Texts, theSkippedPhraseIsTranslatedAndTheMarksAreNot)
{
    store.setSelection(AppLanguage::de);
    const QString text = plainCopyText(
        cueWith(ContinuationPayload::checklist({step("Anrufen", false, true)})), store);
    EXPECT_TRUE(text.startsWith("[-] ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(": Anrufen"));
    // The absence of the English phrase shows that it was translated, without tying the test to
    // the German wording.
    EXPECT_FALSE(text.contains("Not needed this time"));
}

TEST(LinkText, displayAddressDropsTheSchemeAndALoneSlash)
{
    const struct {
        const char* link;
        const char* shown;
    } cases[] = {
        {"https://example.com/", "example.com"},
        {"https://example.com/?q=1", "example.com/?q=1"},
        {"https://example.com/#top", "example.com/#top"},
        {"HTTPS://example.com/docs/", "example.com/docs/"},
        {"example.com/page", "example.com/page"},
        {"ftp://example.com/", "ftp://example.com/"},
        {"http://example.com", "example.com"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayAddress(c.link), QString(c.shown)) << c.link;
}

TEST(LinkText, titlesSitesAndHostsFallBackInOrder)
{
    const std::optional<LinkPreviewSnapshot> none;
    EXPECT_EQ(linkCueTitle(none, "https://a.example/x"), "https://a.example/x");
    EXPECT_EQ(linkCueTitle(snapshot("  Title ", "www.host.example"), "x"), "Title");
    EXPECT_EQ(linkCueTitle(snapshot("   ", "www.host.example"), "x"), "www.host.example");
    EXPECT_EQ(linkSiteLabel(snapshot({}, "h", " www.Site "), "https://a.example"), "www.Site");
    EXPECT_EQ(linkSiteLabel(snapshot({}, "h", "   "), "https://www.a.example/x"), "a.example");
    EXPECT_EQ(linkSiteLabel(snapshot({}, "www.host.example"), "no host here"), "host.example");
    EXPECT_EQ(linkSiteLabel(snapshot({}, "WWW.HOST.example"), "no host"), "WWW.HOST.example");
    EXPECT_EQ(linkSiteLabel(none, "no host"), "");
    EXPECT_EQ(linkDetailTitle(snapshot(" ", "www.host.example"), "not a link"), "host.example");
    EXPECT_EQ(linkDetailTitle(none, "not a link"), "not a link");
}

// The lines a card lays `text` out on, `width` wide.
QStringList cardLines(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // Lines break at word boundaries first, and inside a word only when it is wider than the line,
    // so the narrow widths below still get a layout.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read, because it decides how many
        // characters the line takes.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// An address on a card breaks after its slashes, never at the hyphen inside "time-zones" (which
// in Arabic showed as "-https://example.com/time" over "zones").
TEST(LinkText, anAddressOnACardKeepsItsHyphenatedWordsWhole)
{
    const QString address = "https://example.com/guides/time-zones/daylight-saving";
    const QFont font(QStringLiteral("Inter"), 13);
    const QString hyphenBreak = QStringLiteral("-");
    // This is the control for the test: the untreated address must break at a hyphen for at least
    // one width, or the checks on the laid-out address would prove nothing.
    bool rawBreaksAtAHyphen = false;
    for (const qreal width : {60.0, 90.0, 120.0, 160.0, 200.0, 240.0, 280.0}) {
        for (const QString& line : cardLines(address, font, width))
            rawBreaksAtAHyphen |= line.trimmed().endsWith(hyphenBreak);
        const QStringList lines = cardLines(laidOutAddress(address, LocaleTextForm{}), font, width);
        // The last line is left out, since it ends where the address ends and not at a chosen
        // break. An address that fits on one line gives an empty list here.
        for (const QString& line : lines.mid(0, lines.size() - 1)) {
            // U+2060, the word joiner, is invisible and forbids a break beside it. It is removed
            // before the check, as one standing after a hyphen would hide that hyphen from
            // endsWith.
            EXPECT_FALSE(QString(line).remove(QChar(0x2060)).endsWith(u'-')) << width;
            // Where each part between slashes fits, the lines end at slashes.
            if (width >= 160) {
                EXPECT_TRUE(line.endsWith(u'/')) << width << ": " << line.toStdString();
            }
        }
        // Joined again, the lines give back the address, so the layout text adds nothing but word
        // joiners and loses no character.
        EXPECT_EQ(lines.join(QString()).remove(QChar(0x2060)), address);
    }
    EXPECT_TRUE(rawBreaksAtAHyphen) << "the widths do not reach a hyphen";
    // Cut to two lines, the second goes on from its slash without a blank.
    const QStringList two =
        LineLimitedLabel::limitedLines(laidOutAddress(address, {}), font, 160, 2, Qt::ElideRight);
    // This has to be an ASSERT, because the checks after it index two[1].
    ASSERT_EQ(two.size(), 2);
    EXPECT_FALSE(two[1].contains(u' ')) << two[1].toStdString();
    EXPECT_TRUE(two[1].endsWith(QChar(0x2026))) << two[1].toStdString();

    // In Arabic the address is one left-to-right run, and so is each line cut from it.
    const LocaleTextForm arabic = LocaleTextForm::of("ar");
    const QString laidOut = laidOutAddress(address, arabic);
    // U+2066 and U+2069 open and close a left-to-right isolate, which keeps the address in its own
    // order inside right-to-left text.
    EXPECT_TRUE(laidOut.startsWith(QChar(0x2066)) && laidOut.endsWith(QChar(0x2069)));
    // A piece cut from the middle of the run, here 20 characters from index 1, has lost the
    // isolate marks. lineOfRun sees them on the whole run and puts them around the piece; a run
    // without them, as in the next check, gives its piece back unchanged.
    EXPECT_EQ(LocaleTextForm::lineOfRun(laidOut, laidOut.mid(1, 20)),
              QChar(0x2066) + laidOut.mid(1, 20) + QChar(0x2069));
    EXPECT_EQ(LocaleTextForm::lineOfRun("plain", "pla"), "pla");

    // A page title is a sentence and wraps as one; an address or a host in its stead does not.
    EXPECT_EQ(linkCueCardTitle(snapshot("Time-zone tips", "example.com"), address, arabic),
              "Time-zone tips");
    EXPECT_EQ(linkCueCardTitle(std::nullopt, address, arabic), laidOut);
    // The blank title falls back to the host, which gets a word joiner after its hyphen. The
    // default text form adds no isolate marks around it.
    EXPECT_EQ(linkCueCardTitle(snapshot(" ", "my-site.example"), address, LocaleTextForm{}),
              QStringLiteral("my-\u2060site.example"));
}

TEST(LinkText, imageFilesAreKnownByTheirDisplayName)
{
    EXPECT_TRUE(isImageFile(ContinuationPayload::file("PHOTO.JPG", "/p/photo.txt")));
    EXPECT_TRUE(isImageFile(ContinuationPayload::file("shot.png", "/p/x")));
    // The path has no say: a .png path does not make "report.pdf" or the extensionless "README" an
    // image.
    EXPECT_FALSE(isImageFile(ContinuationPayload::file("report.pdf", "/p/photo.png")));
    EXPECT_FALSE(isImageFile(ContinuationPayload::file("README", "/p/x.png")));
    // The kind of payload is checked too, so a note whose text looks like an image name is not an
    // image.
    EXPECT_FALSE(isImageFile(ContinuationPayload::note("a.png")));
}

TEST_F(Texts, checklistProgressCountsCompleteSkippedAndTotal)
{
    EXPECT_EQ(checklistProgressText({}, store), "0 of 0 complete");
    EXPECT_EQ(checklistProgressText({step("a", true), step("b", false)}, store), "1 of 2 complete");
    // One skipped step changes the sentence from "x of y" to three counts. The skipped step is not
    // counted as complete but is part of the total, so 1 complete, 1 skipped and 3 total leave one
    // step open.
    EXPECT_EQ(
        checklistProgressText({step("a", true), step("b", false, true), step("c", false)}, store),
        "1 complete, 1 skipped, 3 total");
    store.setSelection(AppLanguage::ar);
    const QString arabic =
        checklistProgressText({step("a", true), step("b", false, true), step("c", false)}, store);
    EXPECT_TRUE(arabic.contains(QChar(0x0663))) << "Arabic-Indic three";
    EXPECT_FALSE(arabic.contains('3'));
}

TEST_F(Texts, fileKindsComeFromTheExtension)
{
    EXPECT_EQ(fileKindText("README", store), "File");
    EXPECT_EQ(fileKindText("data.zzqx", store), "ZZQX file");
    const QString pdf = fileKindText("Report.PDF", store);
    // "PDF file" is what the fallback for an unknown extension would give, as "ZZQX file" shows,
    // so a different text means the type was recognised.
    EXPECT_NE(pdf, "PDF file");
    EXPECT_FALSE(pdf.isEmpty());
}

// A type's description follows the language chosen in Pinwell, not the desktop's.
TEST_F(Texts, fileKindsAreDescribedInTheChosenLanguage)
{
    // The default locale stands in for the desktop's language. German differs from the other
    // languages in the table, so a description taken from it would fail their rows.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const struct {
        AppLanguage language;
        QString kind;
    } cases[] = {
        {AppLanguage::en, "PDF document"},
        {AppLanguage::ar, QString::fromUtf8("مستند PDF")},
        {AppLanguage::ja, QString::fromUtf8("PDF ドキュメント")},
        {AppLanguage::simplified, QString::fromUtf8("PDF 文档")},
        {AppLanguage::traditional, QString::fromUtf8("PDF 文件")},
        {AppLanguage::id, "Dokumen PDF"},
        {AppLanguage::de, "PDF-Dokument"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        EXPECT_EQ(fileKindText("Report.PDF", store), c.kind) << rawValue(c.language).toStdString();
    }
    // The default locale is shared by the whole process, so it is reset to the C locale for later
    // tests. The loop uses EXPECT, which carries on after a failure and still gets here.
    QLocale::setDefault(QLocale::c());
}

TEST(Places, placeholderApplicationNamesAreNotShown)
{
    // Names are compared trimmed and without regard to case, and a placeholder gives nullopt, not
    // an empty string. A real name is returned trimmed.
    const struct {
        std::optional<QString> name;
        std::optional<QString> shown;
    } cases[] = {
        {std::nullopt, std::nullopt},     {"   ", std::nullopt},
        {"  Unknown App ", std::nullopt}, {"UNAVAILABLE APP", std::nullopt},
        {"undefined app", std::nullopt},  {"Unresolved App", std::nullopt},
        {"unknown place", std::nullopt},  {"  Text Editor \n", "Text Editor"},
    };
    for (const auto& c : cases) {
        PinwellContext place;
        place.applicationName = c.name;
        EXPECT_EQ(shownApplicationName(place), c.shown) << c.name.value_or("none").toStdString();
    }
}

TEST_F(Texts, summaryLinesSkipEmptyNoteLinesAndKeepAnEmptyFirstStep)
{
    const std::optional<LinkPreviewSnapshot> none;
    // In the first row \n, \r and U+2028 all end a line, and the empty lines are skipped. The line
    // of two blanks is not empty, so it is shown untrimmed ahead of "Second". A note with no such
    // line falls back to "Note", but an empty first step is kept as "" and only a checklist
    // without steps falls back to "Checklist".
    const struct {
        const char* what;
        ContinuationPayload payload;
        QString expected;
    } cases[] = {
        {"first line with text", ContinuationPayload::note("\n\r\n\u2028  \nSecond"), "  "},
        {"only newlines", ContinuationPayload::note("\n\n"), "Note"},
        {"empty note", ContinuationPayload::note(""), "Note"},
        {"empty first step", ContinuationPayload::checklist({step("", false), step("b", false)}),
         ""},
        {"no steps", ContinuationPayload::checklist({}), "Checklist"},
        {"file", ContinuationPayload::file("a.pdf", "/p/a.pdf"), "a.pdf"},
        {"link", ContinuationPayload::link("https://x.example"), "https://x.example"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cueSummaryLine(cueWith(c.payload), none, store), c.expected) << c.what;
}

TEST(Messages, aLinkShowsItsLinkMessageAndOtherKindsTheirFileMessage)
{
    // Both messages are set on each cue, so a result taken from the wrong field would show. A
    // message that is blank after trimming gives nullopt, not an empty string.
    Continuation link = cueWith(ContinuationPayload::link("https://x.example"));
    link.linkMessage = "  look ";
    link.fileMessage = "ignored";
    EXPECT_EQ(cueMessageText(link), "look");
    Continuation note = cueWith(ContinuationPayload::note("n"));
    note.linkMessage = "ignored";
    note.fileMessage = " \n ";
    EXPECT_EQ(cueMessageText(note), std::nullopt);
}
