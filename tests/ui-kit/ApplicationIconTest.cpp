/*
 * Tests the way from an application identifier to a drawn icon: the cache, the search through
 * desktop entries and icon files, and the widget. The cache tests replace the search with a lambda
 * that notes each identifier and returns a preset answer, and they move a fake clock by hand, so
 * nothing waits for real time. The search tests write desktop entries and PNG files into temporary
 * folders and tell the icons apart by colour. The widget tests build on those folders and read
 * grey levels from a rendering on black.
 */
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "Pinwell/ui-kit/DesktopApplicationIcons.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/XdgApplications.h"
#include "UiKitTestSupport.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace pinwell;
using namespace std::chrono_literals;
using test::greyAt;

namespace {

QIcon someIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

class IconCache : public ::testing::Test {
protected:
    std::optional<QIcon> answer = someIcon();
    // Lists the identifiers that got past the cache. A request that leaves it unchanged was
    // refused or answered from memory.
    QStringList asked;
    platform::FakeClock clock;
    // The lambda reads `answer` at each call, so a test can change it midway. The members it uses,
    // and the clock, are declared first so that they exist before the cache and outlast it.
    ContextApplicationIconCache cache{[this](const QString& id) {
                                          asked << id;
                                          return answer;
                                      },
                                      clock};
};

// A private set of XDG data folders: $XDG_DATA_HOME and one folder in $XDG_DATA_DIRS.
class DesktopFolders : public ::testing::Test {
protected:
    DesktopFolders() : m_oldDirs(qgetenv("XDG_DATA_DIRS"))
    {
        // `applications` is already constructed when this runs, so the system folder is found only
        // because the variable is read at the time of a search.
        qputenv("XDG_DATA_DIRS", system.path().toUtf8());
    }
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that follow.
    ~DesktopFolders() override { qputenv("XDG_DATA_DIRS", m_oldDirs); }

    QString home() const { return xdg.path() + "/data"; }

    static void write(const QString& path, const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed assertion leaves only this helper; the test that called it is marked as failed
        // but goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    static void writePng(const QString& path, QColor color, int side = 48)
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "PNG"));
    }

    static QByteArray entry(const QString& icon, const QString& extra = {})
    {
        // `extra` lands at the end of the same group, so each line in it must bring its own line
        // break.
        return ("[Desktop Entry]\nType=Application\nName=Example\nExec=example\nIcon=" + icon +
                "\n" + extra)
            .toUtf8();
    }

    static QColor colourOf(const std::optional<QIcon>& icon)
    {
        // Samples the middle of the icon. Without an icon the colour is invalid, which equals none
        // of the colours the tests expect.
        return icon ? icon->pixmap(16, 16).toImage().pixelColor(8, 8) : QColor();
    }

    std::optional<QIcon> desktopApplicationIcon(const QString& identifier) const
    {
        // Qualified because this member has the same name as the free function and hides it.
        return pinwell::desktopApplicationIcon(identifier, applications);
    }

    test::ScopedXdgHome xdg;
    QTemporaryDir system;
    platform::XdgApplications applications;

private:
    QByteArray m_oldDirs;
};

} // namespace

TEST_F(IconCache, RefusesIdentifiersItCannotBeAskedAbout)
{
    // 255 characters is the longest identifier accepted; the list below starts its length check
    // one past it, at 256.
    const QString longest(255, 'a');
    EXPECT_TRUE(cache.icon(longest).has_value());
    const QStringList refused = {"",
                                 QString(256, 'a'),
                                 "com.example app",
                                 "com.example\tapp",
                                 "com.example\napp",
                                 "com/example",
                                 "com.example\u00a0app"};
    for (const QString& id : refused)
        EXPECT_EQ(cache.icon(id), std::nullopt) << id.toStdString();
    EXPECT_EQ(cache.icon(std::nullopt), std::nullopt);
    // Just the accepted identifier reached the search: the refused ones were turned away before
    // it.
    EXPECT_EQ(asked, QStringList{longest});
    // Length is counted in characters: 255 accented letters built of two code points each pass.
    QString combined;
    for (int i = 0; i < 255; ++i)
        combined += QString("e\u0301");
    // The string has 510 UTF-16 units, so a check on `size()` would refuse it.
    EXPECT_TRUE(cache.icon(combined).has_value());
}

TEST_F(IconCache, KeepsEachAnswerForTenMinutes)
{
    cache.icon("org.gnome.Nautilus");
    clock.advance(599s);
    cache.icon("org.gnome.Nautilus");
    EXPECT_EQ(asked.size(), 1);
    // At exactly 600 seconds the entry is stale, while at 599 it still served. The hit at 599 did
    // not extend its life.
    clock.advance(1s);
    cache.icon("org.gnome.Nautilus");
    EXPECT_EQ(asked.size(), 2);
    // The renewed entry lasts another ten minutes from now.
    clock.advance(599s);
    // 1199 seconds after the start but 599 after the renewal, so the second answer still holds.
    cache.icon("org.gnome.Nautilus");
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(IconCache, RemembersApplicationsWithoutAnIconToo)
{
    answer = std::nullopt;
    EXPECT_EQ(cache.icon("com.example.missing"), std::nullopt);
    // The search would now succeed, but the stored "no icon" answers until its ten minutes are
    // over.
    answer = someIcon();
    EXPECT_EQ(cache.icon("com.example.missing"), std::nullopt);
    EXPECT_EQ(asked.size(), 1);
    clock.advance(600s);
    EXPECT_TRUE(cache.icon("com.example.missing").has_value());
}

TEST_F(IconCache, HoldsAtMost256AnswersAndDropsTheOldest)
{
    for (int i = 0; i < 256; ++i) {
        cache.icon(QString("app.%1").arg(i));
        // Gives each entry its own age, so `app.0` is clearly the oldest. The whole loop takes 256
        // seconds, well under 600, so an entry that disappears was pushed out by the limit and did
        // not expire.
        clock.advance(1s);
    }
    EXPECT_EQ(cache.entryCount(), 256);
    // The 257th answer: one has to go to keep the count at 256.
    cache.icon("app.new");
    EXPECT_EQ(cache.entryCount(), 256);
    EXPECT_FALSE(cache.contains("app.0"));
    EXPECT_TRUE(cache.contains("app.1"));
    EXPECT_TRUE(cache.contains("app.new"));
}

TEST_F(DesktopFolders, FindsTheEntryByDesktopFileIdAndItsThemedIcon)
{
    write(home() + "/applications/org.example.Editor.desktop", entry("org.example.Editor"));
    writePng(home() + "/icons/hicolor/48x48/apps/org.example.Editor.png", Qt::green);
    ASSERT_TRUE(applications.findApplication("org.example.Editor").has_value());
    EXPECT_EQ(applications.findApplication("org.example.Editor")->filePath,
              home() + "/applications/org.example.Editor.desktop");
    EXPECT_EQ(colourOf(desktopApplicationIcon("org.example.Editor")), QColor(Qt::green));
    // The identifier is accepted with the file's suffix as well.
    EXPECT_EQ(colourOf(desktopApplicationIcon("org.example.Editor.desktop")), QColor(Qt::green));
}

TEST_F(DesktopFolders, TheUsersEntryWinsOverTheSystemsAndSubfoldersFormIds)
{
    write(system.path() + "/applications/editor.desktop", entry("system-editor"));
    write(home() + "/applications/editor.desktop", entry("user-editor"));
    // Both pictures lie in the system folder, so the colour depends only on which of the two
    // entries was read.
    writePng(system.path() + "/icons/hicolor/32x32/apps/system-editor.png", Qt::red);
    writePng(system.path() + "/icons/hicolor/32x32/apps/user-editor.png", Qt::blue);
    EXPECT_EQ(colourOf(desktopApplicationIcon("editor")), QColor(Qt::blue));

    // A subfolder becomes part of the identifier, joined by a dash: `kde4/kate.desktop` is
    // `kde4-kate`. Its picture is in `pixmaps`, outside the icon theme.
    write(system.path() + "/applications/kde4/kate.desktop", entry("kate"));
    writePng(system.path() + "/pixmaps/kate.png", Qt::yellow);
    EXPECT_EQ(colourOf(desktopApplicationIcon("kde4-kate")), QColor(Qt::yellow));
}

TEST_F(DesktopFolders, AWindowClassFindsItsEntryIgnoringCase)
{
    write(system.path() + "/applications/gimp.desktop",
          entry("gimp", "StartupWMClass=Gimp-2.10\n"));
    writePng(system.path() + "/icons/hicolor/scalable/apps/gimp.png", Qt::magenta);
    // Matches `Gimp-2.10` from StartupWMClass, while the next line matches the file name `gimp`,
    // each in a different case.
    EXPECT_EQ(colourOf(desktopApplicationIcon("gimp-2.10")), QColor(Qt::magenta));
    EXPECT_EQ(colourOf(desktopApplicationIcon("GIMP")), QColor(Qt::magenta));
}

TEST_F(DesktopFolders, AKnownRoleFindsTheApplicationThatPlaysIt)
{
    write(system.path() + "/applications/org.gnome.Nautilus.desktop", entry("org.gnome.Nautilus"));
    writePng(system.path() + "/icons/hicolor/64x64/apps/org.gnome.Nautilus.png", Qt::darkGreen);
    write(system.path() + "/applications/firefox-esr.desktop", entry("firefox-esr"));
    writePng(system.path() + "/icons/hicolor/64x64/apps/firefox-esr.png", Qt::darkRed);
    // No entry has this identifier; the file manager that is present answers for it.
    EXPECT_EQ(colourOf(desktopApplicationIcon("org.freedesktop.FileManager1")),
              QColor(Qt::darkGreen));
    EXPECT_EQ(colourOf(desktopApplicationIcon("org.mozilla.firefox")), QColor(Qt::darkRed));
    // An installed Firefox does not stand in for another browser.
    EXPECT_EQ(desktopApplicationIcon("com.google.Chrome"), std::nullopt);
}

TEST_F(DesktopFolders, AnAbsoluteIconPathIsReadAndOddValuesAreNot)
{
    const QString file = system.path() + "/opt/example/icon.png";
    writePng(file, Qt::cyan);
    write(home() + "/applications/absolute.desktop", entry(file));
    EXPECT_EQ(colourOf(desktopApplicationIcon("absolute")), QColor(Qt::cyan));

    // This picture exists, so the hidden entry and the link below are refused for what they are
    // and not because their icon is missing.
    writePng(system.path() + "/icons/hicolor/48x48/apps/escape.png", Qt::red);
    write(home() + "/applications/relative.desktop", entry("../48x48/apps/escape"));
    write(home() + "/applications/hidden.desktop", entry("escape", "Hidden=true\n"));
    write(home() + "/applications/link.desktop",
          "[Desktop Entry]\nType=Link\nURL=https://example.com\nIcon=escape\n");
    write(home() + "/applications/blank.desktop", entry(""));
    for (const char* id : {"relative", "hidden", "link", "blank", "nothing.here"})
        EXPECT_EQ(desktopApplicationIcon(id), std::nullopt) << id;
}

TEST_F(DesktopFolders, AnIconValueWithAnExtensionStillFindsTheFile)
{
    writePng(system.path() + "/pixmaps/legacy.xpm.png", Qt::red);
    // Two files begin with `legacy`; green shows that the value chose `legacy.png` and not
    // `legacy.xpm.png`.
    writePng(system.path() + "/pixmaps/legacy.png", Qt::green);
    EXPECT_EQ(colourOf(iconFromIconValue("legacy.png")), QColor(Qt::green));
}

class ApplicationIconView : public DesktopFolders {
protected:
    platform::FakeClock clock;
    // Goes through the fixture's own search, so the widgets see the temporary folders. The clock
    // is declared first because the cache is built with it.
    ContextApplicationIconCache desktopCache{
        [this](const QString& id) { return desktopApplicationIcon(id); }, clock};
};

TEST_F(ApplicationIconView, DrawsAFaintRoundedSquareWhenTheApplicationHasNoIcon)
{
    auto* icon = new ContextApplicationIcon(desktopCache, QString("com.example.not-installed"), 40,
                                            true, false);
    test::Host host(icon);
    EXPECT_EQ(icon->size(), QSize(40, 40));
    const QImage image = test::renderOnBlack(icon);
    // White at 0.11 over black is about 28 of 255, since 0.11 x 255 = 28.05.
    EXPECT_EQ(greyAt(image, 20, 20), test::levelOverBlack(PinwellPalette::white(0.11)));
    // The middle of the top edge is filled too, so the shape reaches its border and just the
    // corners are cut.
    EXPECT_EQ(greyAt(image, 20, 0), test::levelOverBlack(PinwellPalette::white(0.11)));
    EXPECT_EQ(greyAt(image, 0, 0), 0);
    // Radius 0.24 x 40 = 9.6: the corner pixel one in on the diagonal is still outside.
    EXPECT_EQ(greyAt(image, 1, 1), 0);
    // The icon is decoration, so it is reported as invisible to assistive technology.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(icon)->state().invisible);
}

TEST_F(ApplicationIconView, DrawsNothingWithoutAPlaceholder)
{
    auto* icon =
        new ContextApplicationIcon(desktopCache, QString("com.example.not-installed"), 40, false);
    test::Host host(icon);
    const QImage image = test::renderOnBlack(icon);
    EXPECT_EQ(greyAt(image, 20, 20), 0);
}

TEST_F(ApplicationIconView, DrawsTheIconStretchedToItsSquare)
{
    // A cache of its own whose search returns a white 16-pixel icon for any identifier, so no
    // files are needed.
    ContextApplicationIconCache cache(
        [](const QString&) -> std::optional<QIcon> {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::white);
            return QIcon(pixmap);
        },
        clock);
    auto* icon = new ContextApplicationIcon(cache, QString("org.example.Editor"), 24);
    test::Host host(icon);
    const QImage image = test::renderOnBlack(icon);
    // Opposite corners are both white, so the 16-pixel icon fills all 24 pixels. Centred at its
    // own size it would leave a black margin of 4.
    EXPECT_EQ(greyAt(image, 0, 0), 255);
    EXPECT_EQ(greyAt(image, 23, 23), 255);
}
