// The end of the day: quitting and starting again.
#include "DayChapters.h"

#include <QFile>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace pinwell::e2e::day {

namespace {

// Watches the data folder for saves of the cue file: each writes a temporary copy beside the file
// (".continuations-v1.json.XXXXXX") and then renames it over the file.
class SaveWatch {
public:
    explicit SaveWatch(const QString& folder)
        : m_folder(folder), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE);
    }
    ~SaveWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    // The temporary copy of the next save, the moment it is created; none within `deadline`.
    std::optional<QString> nextSave(std::chrono::milliseconds deadline) const
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + deadline;
        alignas(inotify_event) char buffer[4096];
        while (m_fd >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, int(left.count())) <= 0)
                continue;
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QByteArray(event->name).startsWith(".continuations-v1.json."))
                    return m_folder + "/" + QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return std::nullopt;
    }

private:
    QString m_folder;
    int m_fd;
};

// The ids of the stored cues.
QSet<QString> storedIdSet(const Day& day)
{
    QSet<QString> ids;
    for (const QJsonValue& cue : storedCues(day.home()).value_or(QJsonArray()))
        ids << cue.toObject().value("id").toString();
    return ids;
}

// Opens the composer with the person's own shortcut and types `text`, ready to be left.
::testing::AssertionResult typeNote(Day& day, const QString& text)
{
    // Under a heavily loaded desktop the first press right after a start was seen to go unanswered;
    // the person presses again.
    std::optional<AtspiNode> field;
    for (int attempt = 0; attempt < 2 && !field; ++attempt) {
        day.desktop.input().pressChord("Super+Shift+J");
        field = waitShowing(*day.application, "text", noteField);
    }
    if (!field)
        return ::testing::AssertionFailure() << "the shortcut opened no composer\n" << day.log();
    if (!waitUntil([&] { return field->has(AtspiState::focused); }))
        return ::testing::AssertionFailure() << "the composer opened without the keyboard";
    day.desktop.input().type(text);
    if (!waitUntil([&] { return field->text() == text; }))
        return ::testing::AssertionFailure()
               << "the composer holds " << field->text().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

// Quit from the tray menu, start again: the same cues, and the open one still waits at its place.
void quitAndStartAgain(Day& day)
{
    const auto quit =
        openTrayMenuAt(day.desktop, day.pinwell->pid(), *day.application, "Quit Pinwell");
    ASSERT_TRUE(quit && quit->press());
    ASSERT_EQ(day.pinwell->waitForEnd(30s), ProcessEnd::exited(0)) << day.log();
    const std::optional<QJsonArray> before = storedCues(day.home());
    ASSERT_TRUE(before);

    ASSERT_TRUE(day.startProgram());
    EXPECT_EQ(storedCues(day.home()), before);
    EXPECT_TRUE(day.stored("Buy milk", "completedAt").has_value());
    EXPECT_FALSE(day.stored("Reply to Ana", "completedAt").has_value());
    day.screenshot("day-restart.png");
    ASSERT_TRUE(day.openCardAt(day.terminal)) << "the open cue did not wait at the terminal";
    EXPECT_TRUE(day.cardShows("Reply to Ana"));
}

// The program killed (SIGKILL) while it writes the cue file, then started again: the file reads,
// every cue saved before is there, and the note being saved is there whole or not at all.
void killDuringASave(Day& day)
{
    day.desktop.input().pressChord("Escape");
    day.desktop.input().movePointer(farBelow);
    ASSERT_TRUE(
        waitUntil([&] { return !waitShowing(*day.application, "push button", "Done", 0ms); }));
    ASSERT_TRUE(day.desktop.showApplicationWindow(qint32(getpid()), "gnome-text-editor",
                                                  "Gnome-text-editor", "draft.txt"));
    const SaveWatch watch(day.home().dataFolder());
    QSet<QString> before;
    QString interrupted;
    // A save takes a moment; the person's Return is caught in it within a few tries.
    for (int attempt = 1; attempt <= 20 && interrupted.isEmpty(); ++attempt) {
        const QString text = QStringLiteral("Draft %1").arg(attempt);
        before = storedIdSet(day);
        ASSERT_TRUE(typeNote(day, text));
        day.desktop.input().pressChord("Return");
        const std::optional<QString> temporary = watch.nextSave(30s);
        ASSERT_TRUE(temporary) << "leaving a note wrote no cue file\n" << day.log();
        day.pinwell->sendSignal(SIGSTOP);
        if (QFile::exists(*temporary)) {
            interrupted = text;
            break;
        }
        day.pinwell->sendSignal(SIGCONT);
        ASSERT_TRUE(waitUntil([&] { return storedCueHolding(day.home(), text).has_value(); }));
        ASSERT_TRUE(
            waitUntil([&] { return !waitShowing(*day.application, "text", noteField, 0ms); }));
    }
    ASSERT_FALSE(interrupted.isEmpty()) << "no save was caught in the middle";
    day.pinwell->sendSignal(SIGKILL);
    ASSERT_EQ(day.pinwell->waitForEnd(5s), ProcessEnd::killedBy(SIGKILL));

    const std::optional<QJsonArray> left = storedCues(day.home());
    ASSERT_TRUE(left) << "the cue file does not read after the kill";
    ASSERT_TRUE(day.startProgram());
    const QSet<QString> after = storedIdSet(day);
    EXPECT_TRUE(after.contains(before)) << "cues saved before the kill are gone";
    EXPECT_LE(after.size(), before.size() + 1);
    EXPECT_EQ(after.size() == before.size() + 1,
              storedCueHolding(day.home(), interrupted).has_value());
    ASSERT_TRUE(day.openCardAt(day.terminal)) << "the open cue did not wait at the terminal";
    EXPECT_TRUE(day.cardShows("Reply to Ana"));
    day.screenshot("day-after-kill.png");
}

} // namespace pinwell::e2e::day
