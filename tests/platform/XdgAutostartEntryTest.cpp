/*
 * Checks, on real files in temporary folders, that starting at login is switched by the presence
 * and the content of one desktop entry. Turning it on writes the file, turning it off deletes it,
 * and the state is read back from the file rather than remembered by the object. The last test
 * covers startThisProgram(), which corrects an existing entry but never creates one.
 */
#include "Platform/linux/XdgAutostartEntry.h"
#include "Platform/AtomicFile.h"
#include "Platform/DesktopApplications.h"
#include "Platform/linux/DesktopFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {

// A file that cannot be read gives the same empty result as an empty one, so callers that care
// check separately that it exists.
QByteArray contents(const QString& path)
{
    auto bytes = readFileLimited(path, 4096);
    return bytes ? bytes.value() : QByteArray();
}

} // namespace

TEST(XdgAutostartEntry, writesTheAutostartEntryAndReadsItsStatusBackFromTheFile)
{
    QTemporaryDir dir;
    const QString entry = dir.path() + "/config/autostart/pinwell.desktop";
    // The folders do not exist yet, so setEnabled(true) has to create them. The space in the
    // program's path forces quotes in Exec, and execWords() must bring it back as one word, not
    // two.
    XdgAutostartEntry item(entry, "/opt/pin well/pinwell");
    EXPECT_FALSE(item.isEnabled());
    ASSERT_TRUE(item.setEnabled(true));
    EXPECT_TRUE(item.isEnabled());
    const auto written = DesktopFile::parse(contents(entry));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->value("Desktop Entry", "Type"), "Application");
    EXPECT_EQ(written->value("Desktop Entry", "Exec"), "\"/opt/pin well/pinwell\"");
    EXPECT_EQ(execWords(written->value("Desktop Entry", "Exec")),
              QStringList{"/opt/pin well/pinwell"});

    ASSERT_TRUE(item.setEnabled(false));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(item.setEnabled(false)) << "removing a missing entry is no failure";
}

TEST(XdgAutostartEntry, theProgramsEntryLivesInTheUsersAutostartFolder)
{
    // Has to be in place before the entry is constructed without arguments, because the default
    // path is then expected below this home.
    pinwell::test::ScopedXdgHome home;
    XdgAutostartEntry item;
    EXPECT_EQ(item.entryPath(), home.path() + "/config/autostart/pinwell.desktop");
    ASSERT_TRUE(item.setEnabled(true));
    EXPECT_TRUE(QFile::exists(home.path() + "/config/autostart/pinwell.desktop"));
    // A fresh object sees the entry too, so the state does not depend on the object that wrote it.
    EXPECT_TRUE(XdgAutostartEntry().isEnabled());
}

TEST(XdgAutostartEntry, anEntrySwitchedOffInsideReadsAsOff)
{
    QTemporaryDir dir;
    const QString entry = dir.path() + "/pinwell.desktop";
    XdgAutostartEntry item(entry, "/usr/bin/pinwell");
    for (const QByteArray& text :
         {QByteArray("[Desktop Entry]\nExec=pinwell\nHidden=true\n"),
          QByteArray("[Desktop Entry]\nExec=pinwell\nX-GNOME-Autostart-enabled=false\n"),
          QByteArray("not an entry"), QByteArray()}) {
        // The file exists in every round, so its presence alone does not mean on. The same object
        // is asked each time and must follow the new content.
        ASSERT_TRUE(writeFileAtomically(entry, text));
        EXPECT_FALSE(item.isEnabled()) << text.constData();
    }
    // Neither switch key is needed for an entry to count as on. Exec differs from this object's
    // program as well, so isEnabled() does not depend on which program is started.
    ASSERT_TRUE(writeFileAtomically(entry, "[Desktop Entry]\nExec=pinwell\n"));
    EXPECT_TRUE(item.isEnabled());
}

TEST(XdgAutostartEntry, anEntryThatCannotBeWrittenOrRemovedFailsSayingWhich)
{
    QTemporaryDir dir;
    // A regular file in the folder's place makes the write fail whatever rights the test runs
    // with, which removing permissions would not do for root.
    ASSERT_TRUE(writeFileAtomically(dir.path() + "/autostart", "a file where the folder goes"));
    XdgAutostartEntry unwritable(dir.path() + "/autostart/pinwell.desktop", "/usr/bin/pinwell");
    const auto written = unwritable.setEnabled(true);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), LoginItemError::cannotWrite);
    EXPECT_FALSE(unwritable.isEnabled());

    // A folder where the entry goes cannot be unlinked.
    ASSERT_TRUE(QDir(dir.path()).mkpath("stuck/pinwell.desktop"));
    XdgAutostartEntry stuck(dir.path() + "/stuck/pinwell.desktop", "/usr/bin/pinwell");
    const auto removed = stuck.setEnabled(false);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error(), LoginItemError::cannotRemove);
}

// The installed program takes over an entry that starts another copy of it (the one in the build
// folder it was installed from, even one since deleted), and leaves every other entry as it is.
TEST(XdgAutostartEntry, anEntryStartingAnotherCopyIsMadeToStartThisProgram)
{
    QTemporaryDir dir;
    const QString installed = dir.path() + "/prefix/bin/pinwell";
    const QString built = dir.path() + "/clone/build/pinwell";
    // Both copies really exist and are executable; the one under "gone" in the table below is
    // never created.
    for (const QString& program : {installed, built}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
        ASSERT_TRUE(writeFileAtomically(program, "#!/bin/sh\n"));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    }
    ASSERT_TRUE(QFile::link(installed, dir.path() + "/pinwell-link"));
    const QString entry = dir.path() + "/autostart/pinwell.desktop";
    // Expected texts come from entryText() too, so the comparison is byte for byte without
    // spelling out the format here.
    const QByteArray startsInstalled = XdgAutostartEntry::entryText(installed);
    struct Case {
        const char* what;
        std::optional<QByteArray> before; // none: no entry
        std::optional<QByteArray> after;
    };
    // Only the two entries that start a different copy are rewritten. The hidden one also names
    // the build folder's copy but keeps its text, so a user's choice to switch it off survives. An
    // extra argument is kept, and so is a path through a link, since the link leads to the
    // installed program.
    const Case cases[] = {
        {"no entry", std::nullopt, std::nullopt},
        {"the build folder's copy", XdgAutostartEntry::entryText(built), startsInstalled},
        {"a copy since deleted", XdgAutostartEntry::entryText(dir.path() + "/gone/pinwell"),
         startsInstalled},
        {"switched off inside", "[Desktop Entry]\nExec=" + built.toUtf8() + "\nHidden=true\n",
         "[Desktop Entry]\nExec=" + built.toUtf8() + "\nHidden=true\n"},
        {"this program", startsInstalled, startsInstalled},
        {"this program with an argument",
         "[Desktop Entry]\nExec=" + installed.toUtf8() + " --quiet\n",
         "[Desktop Entry]\nExec=" + installed.toUtf8() + " --quiet\n"},
        {"this program through a link", XdgAutostartEntry::entryText(dir.path() + "/pinwell-link"),
         XdgAutostartEntry::entryText(dir.path() + "/pinwell-link")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the round before left behind; the entry must then be in place before
        // startThisProgram() looks at it. The first round runs without even the autostart folder.
        QFile::remove(entry);
        if (c.before) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()) &&
                        writeFileAtomically(entry, *c.before));
        }
        XdgAutostartEntry item(entry, installed);
        // Having nothing to change counts as success too, even with no entry at all.
        EXPECT_TRUE(item.startThisProgram());
        if (c.after)
            EXPECT_EQ(contents(entry), *c.after);
        else
            EXPECT_FALSE(QFile::exists(entry));
    }
}
