#include "Platform/DesktopApplications.h"
#include "Platform/UserFolders.h"
#include "Platform/linux/DesktopFile.h"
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
        // Split as the desktop splits it for starting: single quotes too, and a field code inside
        // them is refused like one inside double quotes.
        {R"('/opt/My App/run' 'it''s' %U)",
         {page},
         QStringList{"/opt/My App/run", "its", encodedPage}},
        {R"(sh -c 'open %u')", {page}, std::nullopt},
        {R"(sh -c "open '%u'")", {page}, std::nullopt},
        {"viewer \x01u %u", {page}, std::nullopt},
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

TEST(DesktopEntries, readsNamesInTheLanguageWithItsModifierAndUndoesEscapes)
{
    const auto file = DesktopFile::parse("# comment\n"
                                         "[Desktop Entry]\n"
                                         "Name=Files\n"
                                         "Name[de]=Dateien\n"
                                         "Name[pt_BR]=Arquivos\n"
                                         "Name[sr]=Датотеке\n"
                                         "Name[sr@latin]=Datoteke\n"
                                         "Name[sr_RS@ijekavian]=Датотеке ијек.\n"
                                         "Exec=run\\sthis \\\\ %U\n"
                                         "MimeType=text/plain;a\\;b;;\n"
                                         "[Desktop Action new]\n"
                                         "Name=New\n");
    ASSERT_TRUE(file);
    const char* entry = "Desktop Entry";
    EXPECT_EQ(file->value(entry, "Exec"), "run this \\ %U");
    EXPECT_EQ(file->list(entry, "MimeType"), (QStringList{"text/plain", "a;b"}));
    const struct {
        const char* locale;
        QString name;
    } names[] = {
        {"de_AT", "Dateien"},
        {"pt_BR", "Arquivos"},
        {"pt_PT", "Files"},
        {"fr_FR", "Files"},
        {"sr_RS", "Датотеке"},
        {"sr_RS@latin", "Datoteke"},           // ll@modifier before ll
        {"sr_RS@ijekavian", "Датотеке ијек."}, // ll_CC@modifier first
        {"sr_ME@ijekavian", "Датотеке"},
    };
    for (const auto& n : names)
        EXPECT_EQ(file->localizedValue(entry, "Name", n.locale), n.name) << n.locale;
    EXPECT_EQ(file->value("Desktop Action new", "Name"), "New");
    EXPECT_FALSE(DesktopFile::parse("[Desktop Entry]\nName=Files\nnot a key\n"));
}

// The name a listed application shows follows the user's languages, as the desktop reads them.
TEST(DesktopEntries, anInstalledApplicationIsNamedInTheUsersLanguage)
{
    pinwell::test::ScopedXdgHome home;
    const QByteArray oldLanguage = qgetenv("LANGUAGE");
    qputenv("LANGUAGE", "sr_RS@latin:de");
    const QString file = home.path() + "/data/applications/files.desktop";
    writeFile(file, "[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\n"
                    "Name[sr@latin]=Datoteke\nExec=files\n");
    const auto app = readDesktopApplication("files.desktop", file);
    qputenv("LANGUAGE", oldLanguage);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "Files");
    EXPECT_EQ(app->localizedName, "Datoteke");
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

TEST_F(XdgFolders, anAssociationRemovedInAListIsNotTakenFromItOrFromLessImportantOnes)
{
    const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "XFCE:GNOME");
    writeFile(systemApps() + "editor.desktop", entry("Editor", "MimeType=text/plain;\n"));
    writeFile(systemApps() + "viewer.desktop", entry("Viewer", "MimeType=text/plain;\n"));
    writeFile(systemApps() + "writer.desktop", entry("Writer"));
    const QString systemList = systemApps() + "mimeapps.list";
    const QString userList = home.path() + "/config/mimeapps.list";
    const QString gnomeList = home.path() + "/config/gnome-mimeapps.list";
    const QString xfceList = home.path() + "/config/xfce-mimeapps.list";
    const struct {
        const char* what;
        QList<std::pair<QString, QByteArray>> lists;
        const char* expected; // nullptr: none
    } cases[] = {
        {"declared by the entries", {}, "editor.desktop"},
        {"removed by the user",
         {{userList, "[Removed Associations]\ntext/plain=editor.desktop;\n"}},
         "viewer.desktop"},
        {"removed everywhere",
         {{userList, "[Removed Associations]\ntext/plain=editor.desktop;viewer.desktop\n"}},
         nullptr},
        {"a system default the user removed",
         {{systemList, "[Default Applications]\ntext/plain=editor.desktop\n"},
          {userList, "[Removed Associations]\ntext/plain=editor.desktop\n"}},
         "viewer.desktop"},
        {"added by the system, removed by the user",
         {{systemList, "[Added Associations]\ntext/plain=writer.desktop\n"},
          {userList, "[Removed Associations]\ntext/plain=writer.desktop\n"}},
         "editor.desktop"},
        {"removed by the system, added again by the user",
         {{systemList, "[Removed Associations]\ntext/plain=writer.desktop\n"},
          {userList, "[Added Associations]\ntext/plain=writer.desktop\n"}},
         "writer.desktop"},
        {"the desktop's own list before the common one",
         {{userList, "[Default Applications]\ntext/plain=editor.desktop\n"},
          {gnomeList, "[Default Applications]\ntext/plain=viewer.desktop\n"}},
         "viewer.desktop"},
        {"the first desktop named before the next",
         {{gnomeList, "[Default Applications]\ntext/plain=viewer.desktop\n"},
          {xfceList, "[Default Applications]\ntext/plain=writer.desktop\n"}},
         "writer.desktop"},
    };
    for (const auto& c : cases) {
        for (const QString& list : {systemList, userList, gnomeList, xfceList})
            QFile::remove(list);
        for (const auto& [file, text] : c.lists)
            writeFile(file, text);
        const auto found = apps.defaultApplication("text/plain");
        EXPECT_EQ(found ? found->id : QString(), c.expected ? QString(c.expected) : QString())
            << c.what;
    }
    qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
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
