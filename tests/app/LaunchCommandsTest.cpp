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
                                   "--verbose",
                                   "pinwell://leave?text=Buy%20milk",
                                   "pinwell://leave?text=100%zz%20sure",
                                   "https://example.com",
                                   "pinwell://leave?text=" + QString(9000, u'x'),
                                   "PINWELL://library",
                                   "pinwell://done?id=x",
                                   "pinwell://leave?text=" + japanese,
                                   "pinwell://new?text=" + QString(300'000, u'y'),
                                   "not a url"};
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
    EXPECT_FALSE(LaunchCommands::read({"pinwell", "https://example.com"}).hasCommands());
}
