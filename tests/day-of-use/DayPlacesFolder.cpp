// A file left at a file manager's folder window, and coming back to the folder.
#include "DayChapters.h"
#include "DayPlacesSteps.h"
#include "e2e/FilePickerSteps.h"

#include <QDir>
#include <unistd.h>

namespace pinwell::e2e::day {

namespace {

QString folder(const Day& day, const QString& name)
{
    return day.home().path() + "/" + name;
}

// A file manager's window on `path`, titled as Thunar titles it.
quint32 showFolder(Day& day, const QString& path)
{
    return day.desktop.showApplicationWindow(qint32(getpid()), "thunar", "Thunar",
                                             path + " - File Manager");
}

} // namespace

// With the Documents folder open in the file manager, the person leaves the report there as a
// file cue, chosen in the composer's file picker.
void leaveFileAtFolder(Day& day)
{
    const QString report = folder(day, "Documents") + "/report.txt";
    ASSERT_TRUE(PinwellHome::write(report, "Figures for Monday\n"));
    ASSERT_TRUE(QDir().mkpath(folder(day, "Pictures")));
    day.folderWindow = showFolder(day, folder(day, "Documents"));
    ASSERT_TRUE(day.folderWindow);

    const auto fileType = hoverUntilComposerShows(day, "check box", "File");
    ASSERT_TRUE(fileType && fileType->press()) << day.log();
    const auto add = waitShowing(*day.application, "push button", "Add files");
    ASSERT_TRUE(add && add->press());
    ASSERT_TRUE(attachInPicker(*day.application, report))
        << "the file picker did not take the report\n"
        << day.log();
    ASSERT_TRUE(day.application->waitFor("list item", "report.txt"))
        << "the file's card did not appear\n"
        << day.log();
    day.screenshot("day-file.png");
    const auto leave = waitShowing(*day.application, "push button", "Leave it here");
    ASSERT_TRUE(leave && leave->press());
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] { return (cue = storedCueHolding(day.home(), report)).has_value(); }))
        << "the file cue was not saved\n"
        << day.log();
    EXPECT_TRUE(QJsonDocument(cue->value("context").toObject())
                    .toJson()
                    .contains(folder(day, "Documents").toUtf8()))
        << "the cue does not keep the folder it was left at\n"
        << QJsonDocument(*cue).toJson().toStdString();
    EXPECT_TRUE(composerClosed(day));
}

// The report stays asleep in another folder and peeks back in Documents, where it is done.
void backToTheFolder(Day& day)
{
    ASSERT_TRUE(showFolder(day, folder(day, "Pictures")));
    EXPECT_FALSE(day.peek(quietSpan)) << "the report peeked in another folder";

    ASSERT_TRUE(day.openCardAt(day.folderWindow)) << "back in Documents";
    EXPECT_TRUE(day.cardShows("report.txt"));
    day.screenshot("day-file-card.png");
    EXPECT_TRUE(finishFromCard(day, "report.txt"));
}

} // namespace pinwell::e2e::day
