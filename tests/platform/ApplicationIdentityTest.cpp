#include "Platform/linux/ApplicationIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pinwell::platform;

namespace {

void writeEntry(const QString& folder, const QString& relativePath, const QByteArray& text)
{
    const QString path = folder + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray entry(const QByteArray& name, const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\n" + extra;
}

// Two applications folders as on a desktop: the user's own first, then the system's.
class DesktopFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = dir.path() + "/user/applications";
        system = dir.path() + "/system/applications";
        writeEntry(
            system, "chromium.desktop",
            entry("Chromium Web Browser", "Exec=/usr/bin/chromium %U\nStartupWMClass=chromium\n"));
        writeEntry(system, "firefox-esr.desktop",
                   entry("Firefox ESR", "Exec=/usr/lib/firefox-esr/firefox-esr %u\n"));
        writeEntry(system, "org.gnome.Nautilus.desktop",
                   entry("Files", "Exec=nautilus --new-window %U\n"));
        writeEntry(system, "org.kde.kate.desktop",
                   entry("Kate", "Name[de]=Kate-Editor\nExec=kate -b %U\n"));
        writeEntry(system, "thunar.desktop", entry("Thunar File Manager", "Exec=thunar %F\n"));
        writeEntry(system, "kde4/okular.desktop", entry("Okular", "Exec=okular %U\n"));
        writeEntry(system, "gimp.desktop",
                   entry("GNU Image Manipulation Program",
                         "Exec=gimp-2.10 %U\nStartupWMClass=Gimp-2.10\n"));
        // The user's own entry hides the system's of the same id.
        writeEntry(user, "gimp.desktop",
                   entry("GIMP (mine)", "Exec=gimp %U\nStartupWMClass=Gimp-2.10\n"));
        writeEntry(user, "hidden-tool.desktop", entry("Hidden", "Hidden=true\n"));
        writeEntry(system, "hidden-tool.desktop", entry("Hidden Tool", "Exec=hidden-tool\n"));
        writeEntry(system, "not-an-app.desktop", "[Desktop Entry]\nType=Link\nName=Docs\n");
    }

    DesktopEntryIndex index(const QString& locale = QStringLiteral("en_US")) const
    {
        return DesktopEntryIndex({user, system}, locale);
    }

    QTemporaryDir dir;
    QString user, system;
};

} // namespace

TEST(ApplicationIdentity, mapsBrowsersAndFileManagersOntoTheIdentifiersTheProgramKnows)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"firefox", "org.mozilla.firefox"},
        {"Firefox-ESR", "org.mozilla.firefox"},
        {"firefox-developer-edition", "org.mozilla.firefoxdeveloperedition"},
        {"google-chrome", "com.google.Chrome"},
        {"Google-chrome", "com.google.Chrome"},
        {"google-chrome-beta", "com.google.Chrome.beta"},
        {"chromium", "org.chromium.Chromium"},
        {"org.chromium.Chromium", "org.chromium.Chromium"},
        {"brave-browser", "com.brave.Browser"},
        {"microsoft-edge", "com.microsoft.Edge"},
        {"vivaldi-stable", "com.vivaldi.Vivaldi"},
        {"opera", "com.opera.Opera"},
        {"org.gnome.Nautilus", "org.freedesktop.FileManager1"},
        {"dolphin", "org.freedesktop.FileManager1"},
        {"Thunar", "org.freedesktop.FileManager1"},
        {"nemo", "org.freedesktop.FileManager1"},
        {"caja", "org.freedesktop.FileManager1"},
        {"pcmanfm", "org.freedesktop.FileManager1"},
        {"pcmanfm-qt", "org.freedesktop.FileManager1"},
        {"kate", std::nullopt},
        {"chromium-extra", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(knownApplicationIdentifier(QString::fromLatin1(name)), expected) << name;
}

TEST_F(DesktopFolders, indexesApplicationEntriesWithTheUsersFolderFirst)
{
    const DesktopEntryIndex entries = index();
    EXPECT_EQ(entries.byId("gimp")->name, "GIMP (mine)");
    EXPECT_EQ(entries.byStartupWMClass("gimp-2.10")->id, "gimp");
    EXPECT_EQ(entries.byId("kde4-okular")->name, "Okular");
    EXPECT_EQ(entries.byExecutable("firefox-esr")->id, "firefox-esr");
    EXPECT_EQ(entries.byIdLastComponent("nautilus")->id, "org.gnome.Nautilus");
    EXPECT_FALSE(entries.byId("hidden-tool")) << "a hidden entry in the user's folder removes it";
    EXPECT_FALSE(entries.byId("not-an-app"));
}

TEST_F(DesktopFolders, readsTheNameInTheUsersLanguage)
{
    EXPECT_EQ(index(QStringLiteral("de_DE")).byId("org.kde.kate")->name, "Kate-Editor");
    EXPECT_EQ(index(QStringLiteral("fr_FR")).byId("org.kde.kate")->name, "Kate");
}

TEST_F(DesktopFolders, picksUpEntriesAddedAfterTheFirstReading)
{
    DesktopEntryIndex entries = index();
    ASSERT_FALSE(entries.byId("newapp"));
    writeEntry(user, "newapp.desktop", entry("New App"));
    // Make the folder's change visible even within the file system's time resolution.
    const timespec later[2] = {{time(nullptr) + 5, 0}, {time(nullptr) + 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(user).constData(), later, 0), 0);
    entries.reloadIfChanged();
    EXPECT_EQ(entries.byId("newapp")->name, "New App");
}

TEST_F(DesktopFolders, identifiesTheApplicationOfAWindow)
{
    const DesktopEntryIndex entries = index();
    struct Case {
        WindowIdentity window;
        ApplicationIdentity expected;
    };
    const Case cases[] = {
        // Chromium with its own profile folder names it in the instance; the class still matches.
        {{"chromium (/tmp/profile)", "Chromium", ""},
         {"org.chromium.Chromium", "Chromium Web Browser", "chromium"}},
        {{"Navigator", "firefox-esr", ""}, {"org.mozilla.firefox", "Firefox ESR", "firefox-esr"}},
        {{"org.gnome.Nautilus", "Org.gnome.Nautilus", "org.gnome.Nautilus"},
         {"org.freedesktop.FileManager1", "Files", "org.gnome.Nautilus"}},
        {{"nautilus", "Nautilus", ""},
         {"org.freedesktop.FileManager1", "Files", "org.gnome.Nautilus"}},
        {{"thunar", "Thunar", ""},
         {"org.freedesktop.FileManager1", "Thunar File Manager", "thunar"}},
        {{"kate", "kate", ""}, {"org.kde.kate", "Kate", "org.kde.kate"}},
        {{"gimp-2.10", "Gimp-2.10", ""}, {"gimp", "GIMP (mine)", "gimp"}},
        // Without a desktop entry: the GTK application id, then the class.
        {{"tool", "Tool", "org.example.Tool"}, {"org.example.Tool", "Tool", std::nullopt}},
        {{"xterm", "XTerm", ""}, {"XTerm", "XTerm", std::nullopt}},
        {{"", "", ""}, {std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        const ApplicationIdentity identity = identifyApplication(c.window, entries);
        EXPECT_EQ(identity, c.expected)
            << c.window.instance.toStdString() << " / " << c.window.windowClass.toStdString()
            << " -> " << identity.applicationId.value_or("-").toStdString();
    }
}

TEST(DesktopEntry, unescapesValuesAndTakesTheProgramFromExec)
{
    const auto parsed = parseDesktopEntry("# comment\n[Desktop Entry]\nType=Application\n"
                                          "Name=Two\\sWords\nExec=\"/opt/My App/run\" --flag\n"
                                          "[Desktop Action new]\nName=Other\n",
                                          "two", "en_US");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "Two Words");
    EXPECT_EQ(parsed->executable, "run");
}
