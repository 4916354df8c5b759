#include "Platform/DesktopApplications.h"
#include "Platform/UserFolders.h"
#include "Platform/linux/XdgApplications.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {

DesktopApplication appWithExec(const QString& exec)
{
    DesktopApplication app;
    app.id = "org.example.Viewer.desktop";
    app.filePath = "/usr/share/applications/org.example.Viewer.desktop";
    app.name = "Viewer";
    app.localizedName = "Betrachter";
    app.icon = "viewer";
    app.exec = exec;
    return app;
}

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

const QUrl page("https://example.com/a b?q=1;rm -rf ~");
const QUrl file1 = QUrl::fromLocalFile("/home/u/My File.txt");
const QUrl file2 = QUrl::fromLocalFile("/home/u/$(other).txt");

} // namespace

TEST(CommandLine, expandsFieldCodesIntoSeparateArgumentsWithoutAShell)
{
    struct Case {
        QString exec;
        QList<QUrl> urls;
        std::optional<QStringList> expected;
    };
    const QString encodedPage = page.toString(QUrl::FullyEncoded);
    const QList<Case> cases = {
        {"firefox-esr %u", {page}, QStringList{"firefox-esr", encodedPage}},
        {"/usr/bin/chromium %U", {page}, QStringList{"/usr/bin/chromium", encodedPage}},
        {"viewer %F",
         {file1, file2},
         QStringList{"viewer", "/home/u/My File.txt", "/home/u/$(other).txt"}},
        {"viewer %f", {file1, file2}, QStringList{"viewer", "/home/u/My File.txt"}},
        {"viewer %U", {file1}, QStringList{"viewer", file1.toString(QUrl::FullyEncoded)}},
        {"viewer %f", {page}, std::nullopt}, // takes local files only
        {"viewer", {page}, std::nullopt},    // takes no addresses at all
        {"viewer", {}, QStringList{"viewer"}},
        {"viewer %U", {}, QStringList{"viewer"}},
        {"viewer %i %c %k %u",
         {page},
         QStringList{"viewer", "--icon", "viewer", "Betrachter",
                     "/usr/share/applications/org.example.Viewer.desktop", encodedPage}},
        {"viewer --url=%u 100%%", {page}, QStringList{"viewer", "--url=" + encodedPage, "100%"}},
        {"viewer %d %D %n %N %v %m %u", {page}, QStringList{"viewer", encodedPage}},
        {R"("/opt/My App/run" "a \"b\" \$c \\d" %u)",
         {page},
         QStringList{"/opt/My App/run", R"(a "b" $c \d)", encodedPage}},
        {"\"unterminated %u", {page}, std::nullopt},
        // A field code inside quotes is refused: the format forbids it.
        {R"(sh -c "echo opened %u")", {page}, std::nullopt},
        {R"(viewer "--open=%U")", {page}, std::nullopt},
        {R"(viewer --name="%c" %u)", {page}, std::nullopt},
        {R"(viewer "100%%" %u)", {page}, QStringList{"viewer", "100%", encodedPage}},
        // The program is the entry's own, never the address or file handed to it.
        {"%f", {file1}, std::nullopt},
        {"%U --new-window", {page}, std::nullopt},
        {R"("%k" %u)", {page}, std::nullopt},
        {"%\u00e9%x %f", {file1}, std::nullopt}, // codes that expand to nothing name no program
        {"run%%1 %u", {page}, QStringList{"run%1", encodedPage}},
        {"", {}, std::nullopt},
        {"  ", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandLineFor(appWithExec(c.exec), c.urls), c.expected) << c.exec.toStdString();
}

TEST(CommandLine, anApplicationThatNeedsATerminalIsNotStarted)
{
    DesktopApplication app = appWithExec("htop %u");
    app.terminal = true;
    EXPECT_FALSE(commandLineFor(app, {page}));
}

TEST(DesktopEntries, readsNamesInTheUserLanguageAndUndoesEscapes)
{
    const DesktopFileGroups groups = parseDesktopFile("# comment\n"
                                                      "[Desktop Entry]\n"
                                                      "Name=Files\n"
                                                      "Name[de]=Dateien\n"
                                                      "Name[pt_BR]=Arquivos\n"
                                                      "Exec=run\\sthis \\\\ %U\n"
                                                      "[Desktop Action new]\n"
                                                      "Name=New\n");
    const auto& entry = groups["Desktop Entry"];
    EXPECT_EQ(entry["Exec"], "run this \\ %U");
    EXPECT_EQ(localizedValue(entry, "Name", QLocale("de_AT")), "Dateien");
    EXPECT_EQ(localizedValue(entry, "Name", QLocale("pt_BR")), "Arquivos");
    EXPECT_EQ(localizedValue(entry, "Name", QLocale("fr_FR")), "Files");
    EXPECT_EQ(groups["Desktop Action new"]["Name"], "New");
}

struct XdgFolders : ::testing::Test {
    pinwell::test::ScopedXdgHome home;
    QByteArray oldDataDirs = qgetenv("XDG_DATA_DIRS");
    QByteArray oldConfigDirs = qgetenv("XDG_CONFIG_DIRS");
    QTemporaryDir system;
    XdgApplications apps;

    XdgFolders()
    {
        qputenv("XDG_DATA_DIRS", system.filePath("share").toUtf8());
        qputenv("XDG_CONFIG_DIRS", system.filePath("etc").toUtf8());
    }
    ~XdgFolders() override
    {
        qputenv("XDG_DATA_DIRS", oldDataDirs);
        qputenv("XDG_CONFIG_DIRS", oldConfigDirs);
    }
    QString userApps() const { return home.path() + "/data/applications/"; }
    QString systemApps() const { return system.filePath("share/applications/"); }
    static QByteArray entry(const QByteArray& name, const QByteArray& extra = {})
    {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() +
               " %U\n" + extra;
    }
};

TEST_F(XdgFolders, listsVisibleApplicationsWithTheUsersOwnEntriesFirst)
{
    writeFile(systemApps() + "firefox-esr.desktop", entry("Firefox ESR"));
    writeFile(systemApps() + "gimp.desktop", entry("GIMP"));
    writeFile(userApps() + "gimp.desktop", entry("My GIMP"));
    writeFile(systemApps() + "helper.desktop", entry("Helper", "NoDisplay=true\n"));
    writeFile(systemApps() + "gone.desktop", entry("Gone", "Hidden=true\n"));
    writeFile(systemApps() + "link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=x\n");
    writeFile(systemApps() + "missing.desktop", entry("Missing", "TryExec=/no/such/program\n"));
    writeFile(systemApps() + "kde/dolphin.desktop", entry("Dolphin"));

    QStringList names;
    for (const DesktopApplication& app : apps.applications())
        names.append(app.id + "=" + app.name);
    names.sort();
    EXPECT_EQ(names, (QStringList{"firefox-esr.desktop=Firefox ESR", "gimp.desktop=My GIMP",
                                  "kde-dolphin.desktop=Dolphin"}));
    ASSERT_TRUE(apps.application("FIREFOX-ESR"));
    // Browsers and file managers answer to the identifiers the rest of the program knows.
    ASSERT_TRUE(apps.application("org.mozilla.firefox"));
    EXPECT_EQ(apps.application("org.mozilla.firefox")->id, "firefox-esr.desktop");
    EXPECT_EQ(apps.application("kde-dolphin")->applicationId(), "kde-dolphin");
    EXPECT_EQ(apps.application("firefox-esr")->filePath, systemApps() + "firefox-esr.desktop");
    EXPECT_TRUE(apps.application("helper")); // hidden from lists, still startable
    EXPECT_FALSE(apps.application("gone"));
}

TEST_F(XdgFolders, entriesAddedChangedOrRemovedAfterALookupAreSeenAtTheNext)
{
    writeFile(systemApps() + "gimp.desktop", entry("GIMP"));
    ASSERT_TRUE(apps.application("gimp"));
    EXPECT_FALSE(apps.findApplication("Krita"));

    writeFile(systemApps() + "graphics/krita.desktop", entry("Krita", "StartupWMClass=krita\n"));
    ASSERT_TRUE(apps.findApplication("krita"));
    EXPECT_EQ(apps.findApplication("krita")->id, "graphics-krita.desktop");
    // Rewritten in place, a second later (a change time the file system tells apart).
    QFile gimp(systemApps() + "gimp.desktop");
    ASSERT_TRUE(gimp.open(QIODevice::ReadWrite));
    gimp.resize(0);
    gimp.write(entry("GNU Image Manipulation Program"));
    gimp.setFileTime(QDateTime::currentDateTime().addSecs(1), QFileDevice::FileModificationTime);
    gimp.close();
    EXPECT_EQ(apps.application("gimp")->name, "GNU Image Manipulation Program");
    ASSERT_TRUE(QFile::remove(systemApps() + "gimp.desktop"));
    EXPECT_FALSE(apps.application("gimp"));
}

TEST_F(XdgFolders, theDefaultApplicationComesFromMimeAppsThenFromDeclaredTypes)
{
    writeFile(systemApps() + "editor.desktop", entry("Editor", "MimeType=text/plain;\n"));
    writeFile(systemApps() + "viewer.desktop", entry("Viewer", "MimeType=text/plain;image/png;\n"));
    EXPECT_EQ(apps.defaultApplication("image/png")->id, "viewer.desktop");
    EXPECT_EQ(apps.defaultApplication("text/plain")->id, "editor.desktop");
    // A Markdown file is plain text too (the type tree comes from the MIME database, which the
    // test's own data folders hold without the machine's applications).
    const QByteArray shared = oldDataDirs.isEmpty() ? "/usr/local/share:/usr/share" : oldDataDirs;
    qputenv("XDG_DATA_DIRS", system.filePath("share").toUtf8() + ':' + shared);
    EXPECT_EQ(apps.defaultApplication("text/markdown").value_or(DesktopApplication{}).id,
              "editor.desktop");

    writeFile(home.path() + "/config/mimeapps.list",
              "[Default Applications]\ntext/plain=absent.desktop;viewer.desktop;\n");
    EXPECT_EQ(apps.defaultApplication("text/plain")->id, "viewer.desktop");
    EXPECT_FALSE(apps.defaultApplication("application/x-unknown-thing"));
}

TEST(UserFolders, readsUserDirsAndFallsBackToTheUsualNames)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("user-dirs.dirs");
    writeFile(file, "# written by xdg-user-dirs-update\n"
                    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                    "XDG_DOCUMENTS_DIR=\"/data/docs\"\n"
                    "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    using folders::UserFolder;
    EXPECT_EQ(folders::userFolder(UserFolder::desktop, "/home/u", file), "/home/u/Schreibtisch");
    EXPECT_EQ(folders::userFolder(UserFolder::documents, "/home/u", file), "/data/docs");
    EXPECT_EQ(folders::userFolder(UserFolder::downloads, "/home/u", file), std::nullopt);
    EXPECT_EQ(folders::userFolder(UserFolder::downloads, "/home/u", dir.filePath("none")),
              "/home/u/Downloads");
}
