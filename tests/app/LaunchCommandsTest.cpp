#include "Pinwell/app/LaunchCommands.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using Refusal = LaunchCommands::Refusal;

namespace pinwell {
void PrintTo(const LaunchCommands::Refusal& refusal, std::ostream* out)
{
    *out << refusal.title.toStdString() << ": " << refusal.reason.toStdString();
}
} // namespace pinwell

// The commands a start was given: the ones to hand over, and the ones refused with the reason
// the sending process prints and shows. A note that is malformed or too long never vanishes,
// and a long note within the limit is no longer dropped for its length as a link.
TEST(LaunchCommands, acceptsCommandsAndRefusesEveryOtherLinkWithItsReason)
{
    const QString japanese =
        QString::fromLatin1(QUrl::toPercentEncoding(QString(1500, QChar(0x3042))));
    const QStringList arguments = {"/usr/bin/pinwell",
                                   "pinwell://leave?text=Buy%20milk",
                                   "pinwell://leave?text=100%zz%20sure",
                                   "pinwell://leave?text=" + QString(9000, u'x'),
                                   "PINWELL://library",
                                   "pinwell://done?id=x",
                                   "pinwell://leave?text=" + japanese,
                                   "pinwell://new?text=" + QString(300'000, u'y')};
    const LaunchCommands commands = LaunchCommands::read(arguments);
    EXPECT_EQ(commands.accepted,
              (QList<QUrl>{QUrl("pinwell://leave?text=Buy%20milk"), QUrl("PINWELL://library"),
                           QUrl("pinwell://leave?text=" + japanese)}));
    EXPECT_EQ(commands.refused,
              (QList<Refusal>{
                  {"Note not saved", "This link is not a command Pinwell knows."},
                  {"Note not saved", "The note is longer than 2,000 characters."},
                  {"Command not carried out", "The link does not name a cue."},
                  {"Command not carried out", "The note is longer than 2,000 characters."},
              }));
    EXPECT_TRUE(commands.hasCommands());
    EXPECT_FALSE(commands.helpAsked);
    EXPECT_FALSE(LaunchCommands::read({"pinwell"}).hasCommands());
}

// No argument vanishes: white space around a link does not count, "--help" asks for the usage,
// and anything else is refused with the reason, a note meant to be left as a note not saved.
TEST(LaunchCommands, everyOtherArgumentIsRefusedAloud)
{
    const Refusal notACommand{"Command not carried out",
                              "This link is not a command Pinwell knows."};
    const Refusal noteNotSaved{"Note not saved", "This link is not a command Pinwell knows."};
    struct Case {
        QString argument;
        std::optional<QUrl> accepted;
        std::optional<Refusal> refused;
    };
    const Case cases[] = {
        {" pinwell://leave?text=x", QUrl("pinwell://leave?text=x"), std::nullopt},
        {"pinwell://library\n", QUrl("pinwell://library"), std::nullopt},
        {"\tpinwell:search ", QUrl("pinwell:search"), std::nullopt},
        {"pinwellx://leave?text=x", std::nullopt, noteNotSaved},
        {"leave", std::nullopt, noteNotSaved},
        {"file:///etc/passwd", std::nullopt, notACommand},
        {"http://127.0.0.1/", std::nullopt, notACommand},
        {"https://example.com", std::nullopt, notACommand},
        {"--verbose", std::nullopt, notACommand},
        {"-h", std::nullopt, notACommand},
        {"", std::nullopt, notACommand},
        {"   ", std::nullopt, notACommand},
    };
    for (const Case& c : cases) {
        const LaunchCommands commands = LaunchCommands::read({"pinwell", c.argument});
        EXPECT_EQ(commands.accepted, c.accepted ? QList<QUrl>{*c.accepted} : QList<QUrl>{})
            << c.argument.toStdString();
        EXPECT_EQ(commands.refused, c.refused ? QList<Refusal>{*c.refused} : QList<Refusal>{})
            << c.argument.toStdString();
        EXPECT_FALSE(commands.helpAsked);
    }
    const LaunchCommands help = LaunchCommands::read({"pinwell", "--help", "pinwell://library"});
    EXPECT_TRUE(help.helpAsked);
    EXPECT_TRUE(help.refused.isEmpty());
}

// An argument is taken as the bytes the system gave: UTF-8 as written, and bytes that are no
// UTF-8 refused as the same bytes escaped are, never read as replacement characters.
TEST(LaunchCommands, anArgumentsBytesThatAreNoUtf8AreRefusedAsTheirEscapes)
{
    const Refusal broken{"Note not saved", "The text in the link is not valid UTF-8."};
    struct Case {
        QByteArray bytes;
        QString text;
        std::optional<Refusal> refused;
    };
    const Case cases[] = {
        {"pinwell://leave?text=Gr\xc3\xbc\xc3\x9f"
         "e",
         QString::fromUtf8("pinwell://leave?text=Grüße"), std::nullopt},
        {"pinwell://leave?text=Caf\xe9", "pinwell://leave?text=Caf%E9", broken},
        {"pinwell://leave?text=Smile\xf0\x9f", "pinwell://leave?text=Smile%F0%9F", broken},
        {"pinwell://leave?text=\xed\xa0\x80x", "pinwell://leave?text=%ED%A0%80x", broken},
        {"/tmp/caf\xe9.txt", "/tmp/caf%E9.txt",
         Refusal{"Command not carried out", "This link is not a command Pinwell knows."}},
    };
    for (const Case& c : cases) {
        const QString text = LaunchCommands::argumentText(c.bytes);
        EXPECT_EQ(text, c.text);
        const LaunchCommands commands = LaunchCommands::read({"pinwell", text});
        EXPECT_EQ(commands.refused, c.refused ? QList<Refusal>{*c.refused} : QList<Refusal>{})
            << text.toStdString();
        EXPECT_FALSE(commands.refused.isEmpty() && commands.accepted.isEmpty());
    }
}

// What the running program answered, and what it did not take, named for each command's kind.
TEST(LaunchCommands, theRunningProgramsAnswersAreToldForEachCommand)
{
    const LaunchCommands commands =
        LaunchCommands::read({"pinwell", "pinwell://show?id=3F2504E0-4F89-41D3-9A0C-0305E82C3301",
                              "pinwell://leave?text=Hi", "pinwell://library"});
    EXPECT_EQ(commands.refusedByInstance({"gone", "", ""}),
              (QList<Refusal>{{"Command not carried out", "gone"}}));
    EXPECT_EQ(commands.notTaken(1),
              (QList<Refusal>{
                  {"Note not saved", "Pinwell is running but did not answer in time."},
                  {"Command not carried out", "Pinwell is running but did not answer in time."},
              }));
}
