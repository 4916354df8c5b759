// The evening's care of the data: a backup, everything deleted and restored, and an export.
#include "DayChapters.h"
#include "DaySettingsSteps.h"

#include <QFile>
#include <algorithm>

namespace pinwell::e2e::day {

namespace {

// The ids of the stored cues, sorted.
QStringList storedIds(const Day& day)
{
    QStringList ids;
    for (const QJsonValue& cue : storedCues(day.home()).value_or(QJsonArray()))
        ids << cue.toObject().value("id").toString();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The settings window at its Privacy page, where the cue data is looked after.
std::optional<AtspiNode> openCueData(Day& day)
{
    const auto window = openSettings(day);
    if (!window || !showSettingsPage(*window, "Privacy settings", "Your Data"))
        return std::nullopt;
    return window;
}

bool pressButton(const AtspiNode& in, const QString& name)
{
    const auto button = in.waitFor("push button", name);
    return button && button->press();
}

// The button named `name` that is not `other`: a dialog's button of the same name as the page's.
std::optional<AtspiNode> otherButton(const AtspiNode& application, const QString& name,
                                     const AtspiNode& other)
{
    std::optional<AtspiNode> found;
    waitUntil([&] {
        for (const AtspiNode& node : application.findAll("push button", name))
            if (!(node == other))
                found = node;
        return found.has_value();
    });
    return found;
}

// Scrolls `window` until `node` sits inside it, for a capture.
QString inFolder(const Day& day, const QString& name)
{
    return day.desktop.folder() + "/" + name;
}

} // namespace

// Back Up Now…, Delete All Cues…, Restore Backup…: every cue of the day is back, and the counts on
// the way say so.
void backUpDeleteAllAndRestore(Day& day)
{
    const QStringList before = storedIds(day);
    ASSERT_FALSE(before.isEmpty());
    const QString count = QString::number(before.size());
    const auto window = openCueData(day);
    ASSERT_TRUE(window) << day.log();
    EXPECT_TRUE(window->waitFor("label", count))
        << "Saved cues does not read " << count.toStdString();

    ASSERT_TRUE(pressButton(*window, "Back Up Now…"));
    const QString backup = inFolder(day, "Pinwell-backup.pinwellbackup");
    ASSERT_TRUE(chooseFile(*day.application, "Back Up Now…", backup, "Save")) << day.log();
    EXPECT_TRUE(window->waitFor("label", "Backup saved.")) << day.log();
    ASSERT_TRUE(QFile::exists(backup));

    ASSERT_TRUE(pressButton(*window, "Delete All Cues…"));
    ASSERT_TRUE(pressButton(*day.application, "Delete All Cues")) << day.log();
    ASSERT_TRUE(waitUntil([&] { return storedIds(day).isEmpty(); })) << "the cues were not deleted";
    EXPECT_TRUE(window->waitFor("label", "0")) << "Saved cues does not read 0";

    ASSERT_TRUE(pressButton(*window, "Restore Backup…"));
    ASSERT_TRUE(chooseFile(*day.application, "Restore Backup…", backup, "Open")) << day.log();
    const auto counts = window->waitFor(
        "label", QStringLiteral("Ready to restore: %1 · Already present or deleted: 0").arg(count));
    ASSERT_TRUE(counts) << day.log();
    scrollIntoView(day.desktop, *window, *counts);
    day.screenshot("day-restore.png", settledExtents(*window).value_or(QRect()));
    const auto restore = window->waitFor("push button", "Restore cues");
    ASSERT_TRUE(restore && restore->press());
    const auto confirm = otherButton(*day.application, "Restore cues", *restore);
    ASSERT_TRUE(confirm && confirm->press()) << day.log();
    EXPECT_TRUE(window->waitFor("label", QStringLiteral("Restored: %1 · Skipped: 0").arg(count)))
        << day.log();
    EXPECT_TRUE(waitUntil([&] { return storedIds(day) == before; }))
        << "the cues are not all back in the file";
    EXPECT_TRUE(window->waitFor("label", count))
        << "Saved cues does not read " << count.toStdString();
    ASSERT_TRUE(closeWindow(day, *window));
}

// Export cues…: a Markdown file with one section for each cue, each note's text in it.
void exportMarkdown(Day& day)
{
    const std::optional<QJsonArray> cues = storedCues(day.home());
    ASSERT_TRUE(cues && !cues->isEmpty());
    const auto window = openCueData(day);
    ASSERT_TRUE(window) << day.log();
    ASSERT_TRUE(pressButton(*window, "Export cues…"));
    const QString file = inFolder(day, "Pinwell-export.md");
    ASSERT_TRUE(chooseFile(*day.application, "Export cues…", file, "Save")) << day.log();
    EXPECT_TRUE(window->waitFor("label", "Export saved.")) << day.log();

    const QString markdown = QString::fromUtf8(PinwellHome::read(file));
    EXPECT_TRUE(markdown.startsWith("# Pinwell\n\n")) << markdown.left(80).toStdString();
    EXPECT_EQ(markdown.count(QRegularExpression("^## ", QRegularExpression::MultilineOption)),
              cues->size())
        << markdown.toStdString();
    for (const QJsonValue& cue : *cues) {
        const QString note = storedNoteText(cue.toObject());
        EXPECT_TRUE(note.isEmpty() || markdown.contains(note))
            << "the export lacks " << note.toStdString();
    }
    EXPECT_TRUE(markdown.contains("Answer the landlord"));
    ASSERT_TRUE(closeWindow(day, *window));
}

} // namespace pinwell::e2e::day
