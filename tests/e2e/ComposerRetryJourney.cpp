// Saves that fail on a failing disk. One that fails after the person has already left the pill is
// told the next time the pill opens, under the composer, with Retry and Discard; one that fails
// while the pill is open keeps the draft with the keyboard in it.
#include "ComposerSession.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// A disk on which the cue file cannot be replaced (its place is taken by a folder) and that, when
// `slow`, has become slow too: every rename of the program waits five seconds (strace holds it at
// the call). Both end with `heal`, which puts the file back as it was.
class FailingDisk {
public:
    explicit FailingDisk(ComposerSession& s, bool slow = true)
        : m_cueFile(s.desktop.home().cueFile())
    {
        m_stored = PinwellHome::read(m_cueFile);
        if (!QFile::remove(m_cueFile) || !QDir().mkpath(m_cueFile + "/blocked"))
            return;
        m_ready = !slow;
        if (!slow)
            return;
        m_strace = &s.desktop.launch(
            "slow disk", "strace",
            {"-f", "-p", QString::number(s.pinwell->pid()), "-e", "trace=rename,renameat,renameat2",
             "-e", "inject=rename,renameat,renameat2:delay_enter=5000000", "-o", "/dev/null"});
        m_ready = waitUntil([&] { return m_strace->logTail().contains("attached"); });
    }
    ~FailingDisk() { heal(); }
    bool ready() const { return m_ready; }
    std::string log() const { return m_strace ? m_strace->logTail().toStdString() : ""; }

    bool heal()
    {
        if (m_strace && m_strace->isRunning()) {
            m_strace->sendSignal(SIGTERM);
            m_strace->waitForEnd(5s);
        }
        if (!QFileInfo(m_cueFile).isDir())
            return true;
        return QDir(m_cueFile).removeRecursively() && PinwellHome::write(m_cueFile, m_stored);
    }

private:
    QString m_cueFile;
    QByteArray m_stored;
    ServiceProcess* m_strace = nullptr;
    bool m_ready = false;
};

// Leaves "Pay the rent" on the failing disk and, while the save is still under way (the composer
// greys out), presses Escape. Then points at the pill again once the save has failed: answers the
// banner's Retry button.
std::optional<AtspiNode> leaveAndGoOn(ComposerSession& s)
{
    const auto field = s.openComposer();
    if (!field || !s.desktop.input().type("Pay the rent") ||
        !waitUntil([&] { return field->text() == "Pay the rent"; }))
        return std::nullopt;
    if (!s.desktop.input().pressChord("Return") ||
        !waitUntil([&] { return !field->has(AtspiState::enabled); }))
        return std::nullopt;
    if (!s.desktop.input().pressChord("Escape") ||
        !waitUntil([&] { return !s.application->find("text", s.noteField()); }))
        return std::nullopt;
    s.desktop.input().movePointer(QPoint(s.pill().center().x(), 700));
    s.desktop.input().movePointer(QPoint(s.pill().center().x(), 12));
    return s.application->waitFor("push button", s.tr("Retry"), 15s);
}

} // namespace

TEST(ComposerRetryJourney, aSaveThatFailedAfterThePillClosedIsSavedByRetryOnceTheDiskIsBack)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    FailingDisk disk(s);
    ASSERT_TRUE(disk.ready()) << disk.log();
    const auto retry = leaveAndGoOn(s);
    ASSERT_TRUE(retry) << "no Retry under the composer\n" << s.log();
    EXPECT_TRUE(s.application->find("push button", "Discard earlier unsaved cue"));
    EXPECT_TRUE(s.waitForLabel("An earlier cue could not be saved."));
    s.screenshot("composer-retry-banner.png");

    ASSERT_TRUE(disk.heal());
    ASSERT_TRUE(retry->press());
    EXPECT_TRUE(waitUntil([&] { return s.storedCue("Pay the rent").has_value(); })) << s.log();
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("push button", "Retry"); }))
        << "the banner stayed after the cue was saved";
}

TEST(ComposerRetryJourney, aDiscardedCueIsNeverSaved)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    FailingDisk disk(s);
    ASSERT_TRUE(disk.ready()) << disk.log();
    ASSERT_TRUE(leaveAndGoOn(s)) << "no Retry under the composer\n" << s.log();
    ASSERT_TRUE(disk.heal());
    ASSERT_TRUE(s.press("push button", "Discard earlier unsaved cue"));
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("push button", "Retry"); }))
        << "the banner stayed after Discard";

    // The next note is saved, and the discarded one is not with it.
    const auto field = s.application->waitFor("text", s.noteField());
    ASSERT_TRUE(field && field->setText("Buy milk"));
    ASSERT_TRUE(s.press("push button", "Leave it here"));
    ASSERT_TRUE(waitUntil([&] { return s.storedCue("Buy milk").has_value(); })) << s.log();
    EXPECT_FALSE(s.storedCue("Pay the rent"));
}

// After a save that failed while the pill was open, the note field has the keyboard again: the
// person goes on typing and leaves it once more with Return.
TEST(ComposerRetryJourney, afterAFailedSaveTheNoteCanBeTypedOnAndLeftWithReturn)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();
    FailingDisk disk(s, false);
    ASSERT_TRUE(disk.ready());
    ASSERT_TRUE(s.desktop.input().type("Pay the rent"));
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    ASSERT_TRUE(s.waitForLabel("could not leave this here")) << s.log();

    ASSERT_TRUE(disk.heal());
    ASSERT_TRUE(s.desktop.input().type(" and the bills"));
    EXPECT_TRUE(waitUntil([&] { return field->text() == "Pay the rent and the bills"; }))
        << "the typing went nowhere: " << field->text().toStdString();
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    EXPECT_TRUE(waitUntil([&] { return s.storedCue("Pay the rent and the bills").has_value(); }))
        << s.log();
}

// In Arabic the banner's message is read out in Arabic: its name and its description, also for
// a message the program keeps in English until it shows it (the refusal of a new cue while the
// failed one waits).
TEST(ComposerRetryJourney, inArabicTheBannersMessageIsDescribedInArabic)
{
    ComposerSession s({.language = QStringLiteral("ar_EG.UTF-8")});
    ASSERT_TRUE(s.started) << s.log();
    FailingDisk disk(s);
    ASSERT_TRUE(disk.ready()) << disk.log();
    ASSERT_TRUE(leaveAndGoOn(s)) << "no Retry under the composer\n" << s.log();
    const auto field = s.application->waitFor("text", s.noteField());
    ASSERT_TRUE(field && field->setText("Buy milk"));
    ASSERT_TRUE(s.press("push button", s.tr("Leave it here")));

    const QString message = s.tr(QStringLiteral(
        "An earlier cue could not be saved. Its content and destination are kept for Retry."));
    ASSERT_FALSE(message.startsWith(QStringLiteral("An earlier")));
    // The refusal takes the place of the failure's message, which starts with the same words.
    const QString name = s.tr(QStringLiteral("Error: {0}")).replace(QStringLiteral("{0}"), message);
    const auto banner = s.application->waitFor("label", name);
    ASSERT_TRUE(banner) << "the refusal is not shown\n" << s.log();
    EXPECT_EQ(banner->description(), message);
    s.screenshot("composer-retry-banner-ar.png");
    ASSERT_TRUE(disk.heal());
}
