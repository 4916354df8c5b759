#include "Pinwell/services/LeaveItThereItems.h"
#include "Pinwell/services/HomeFolderIndex.h"
#include "Pinwell/services/LeaveItThereItemMatching.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::item_matching;
using Kind = LeaveItThereItemKind;

namespace {

// Stands in for the parser's name normalisation: case folded, blanks collapsed, ".app" dropped.
QString normalize(const QString& name)
{
    QString n = foldForSearch(name).simplified();
    if (n.endsWith(".app"))
        n.chop(4);
    return n.trimmed();
}

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(ItemQuery, filesAreAskedForUnderEveryJoiningOfTheirWordsAndFoldersByAPrefix)
{
    const auto file = searchQuery("Annual  report_2026", Kind::file);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->names, (QStringList{"annual report 2026", "annualreport2026",
                                        "annual-report-2026", "annual_report_2026"}));
    EXPECT_EQ(searchQuery("Invoices", Kind::folder)->folderPrefix, "inv");
    EXPECT_EQ(searchQuery("Zo", Kind::folder)->folderPrefix, "zo");
    for (const char* bad : {"a/b", "star*", "quote\"d", "back\\slash", "  ", "-_-"})
        EXPECT_FALSE(searchQuery(bad, Kind::file)) << bad;
}

TEST(ItemQuery, matchingIgnoresCaseAndDiacriticsAndAcceptsAnyExtension)
{
    const NameQuery query = *searchQuery("resume draft", Kind::file);
    for (const char* name :
         {"Résumé Draft.pdf", "RESUME-DRAFT", "resume_draft.tar.gz", "resumedraft.txt"})
        EXPECT_TRUE(query.matches(foldForSearch(QString::fromUtf8(name)), false)) << name;
    for (const char* name : {"resume draft2.pdf", "my resume draft.pdf", "resume draftpdf"})
        EXPECT_FALSE(query.matches(foldForSearch(QString::fromUtf8(name)), false)) << name;
    EXPECT_FALSE(query.matches("resume draft", true)); // a folder is not a file
    const NameQuery folders = *searchQuery("Reports", Kind::folder);
    EXPECT_TRUE(folders.matches(foldForSearch("Répertoire"), true));
    EXPECT_FALSE(folders.matches("reports", false));
}

TEST(ItemMatching, keepsNormalisedMatchesAndFallsBackToCompactForms)
{
    const QStringList paths = {"/h/Tax Returns", "/h/a/tax-returns", "/h/TaxReturns.pdf",
                               "/h/b/Tax Returns.pdf", "/h/other"};
    EXPECT_EQ(matchingPaths(paths, "tax returns", Kind::folder, normalize),
              (QStringList{"/h/Tax Returns"}));
    EXPECT_EQ(matchingPaths(paths, "tax returns", Kind::file, normalize),
              (QStringList{"/h/Tax Returns", "/h/b/Tax Returns.pdf"}));
    EXPECT_EQ(matchingPaths({"/h/a/tax-returns", "/h/TaxReturns.pdf"}, "tax returns", Kind::file,
                            normalize),
              (QStringList{"/h/a/tax-returns", "/h/TaxReturns.pdf"}));
    EXPECT_EQ(candidateNames("/h/a.b.txt", Kind::file), (QStringList{"a.b.txt", "a.b"}));
    EXPECT_EQ(candidateNames("/h/a.b", Kind::folder), (QStringList{"a.b"}));
}

TEST(ItemMatching, theShallowestPathBelowHomeWinsAndTiesAreAmbiguous)
{
    using B = BestPath;
    struct Case {
        QStringList paths;
        BestPath expected;
    };
    const QString h = "/home/u";
    const QList<Case> cases = {
        {{h + "/Work/Reports", h + "/A/B/Reports"}, {B::Kind::one, h + "/Work/Reports"}},
        {{h + "/A/Reports", h + "/B/Reports"}, {B::Kind::several, {}}},
        {{h + "/A/Reports", h + "/A/Reports"}, {B::Kind::one, h + "/A/Reports"}},
        {{h + "/Library/Reports", "/srv/Reports"}, B::none()},
        {{h + "/.config/Reports", h + "/p/node_modules/Reports", h + "/X.app/Reports"}, B::none()},
        {{h + "/Library/Mobile Documents/com~apple~CloudDocs/Reports", h + "/A/B/Reports"},
         {B::Kind::one, h + "/Library/Mobile Documents/com~apple~CloudDocs/Reports"}},
        {{h + "/Tools.app", h + "/a/b/Tools.app"}, {B::Kind::one, h + "/Tools.app"}},
        {{h, h + "/"}, B::none()},
        {{}, B::none()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickBest(c.paths, h), c.expected) << c.paths.join(", ").toStdString();
    EXPECT_EQ(pickBest({h + "/B/R", h + "/A/R", h + "/R2/x/y"}, h + "/").kind, B::Kind::several);
}

struct HomeFolder : ::testing::Test {
    QTemporaryDir home;
    QString at(const QString& relative) const { return home.filePath(relative); }
};

TEST_F(HomeFolder, theWalkLeavesOutHiddenExcludedPackagedAndLinkedItems)
{
    touch(at("Projects/Annual-Report.pdf"));
    touch(at(".cache/Annual Report.pdf"));
    touch(at("code/node_modules/annual report.js"));
    touch(at("Tools.app/Contents/annual report.txt"));
    touch(at("Deep/a/b/c/d/annual_report"));
    ASSERT_TRUE(QFile::link(at("Projects/Annual-Report.pdf"), at("annual report.pdf")));
    const auto snapshot = HomeFolderIndex::walk(home.path(), {});
    EXPECT_TRUE(snapshot->complete);
    QStringList found =
        HomeFolderIndex::query(*snapshot, *searchQuery("annual report", Kind::file), 10);
    found.sort();
    EXPECT_EQ(found,
              (QStringList{at("Deep/a/b/c/d/annual_report"), at("Projects/Annual-Report.pdf")}));
    EXPECT_TRUE(
        HomeFolderIndex::query(*snapshot, *searchQuery("Tools", Kind::folder), 10).isEmpty());
    EXPECT_EQ(HomeFolderIndex::query(*snapshot, *searchQuery("Projects", Kind::folder), 10),
              (QStringList{at("Projects")}));
}

TEST_F(HomeFolder, theWalkStopsAtItsDepthAndEntryLimits)
{
    touch(at("a/b/c/deep.txt"));
    for (int i = 0; i < 20; ++i)
        touch(at(QString("many/file%1.txt").arg(i)));
    const auto shallow = HomeFolderIndex::walk(home.path(), {2, 1000, std::chrono::seconds(5)});
    EXPECT_TRUE(HomeFolderIndex::query(*shallow, *searchQuery("deep", Kind::file), 10).isEmpty());
    const auto capped = HomeFolderIndex::walk(home.path(), {12, 10, std::chrono::seconds(5)});
    EXPECT_FALSE(capped->complete);
    EXPECT_LE(capped->entries.size(), 10u);
}

TEST_F(HomeFolder, aSearchOffTheWorkerNeverWalksAndTheBackgroundWalkAnswersLater)
{
    touch(at("Notes/plan.txt"));
    platform::FakeClock clock;
    HomeFolderIndex index(home.path(), clock);
    const NameQuery query = *searchQuery("plan", Kind::file);
    EXPECT_EQ(index.search(query, 10), std::nullopt); // nothing walked yet
    ASSERT_TRUE(test::spinUntil([&] { return index.search(query, 10).has_value(); }));
    EXPECT_EQ(index.search(query, 10), QStringList{at("Notes/plan.txt")});
    touch(at("Notes/plan.md"));
    EXPECT_EQ(index.search(query, 10)->size(), 1); // fresh for 30 seconds
    clock.advance(std::chrono::seconds(31));
    ASSERT_TRUE(test::spinUntil([&] { return index.search(query, 10)->size() == 2; }));
}

namespace {

struct FakeSearch {
    std::atomic<int> searches = 0;
    QStringList hits;
    QList<LeaveItThereItems::Listed> listing;
    std::atomic<int> listings = 0;
    bool remembered = false;
    int remembers = 0;
};

LeaveItThereItems::Dependencies dependenciesOver(FakeSearch& fake)
{
    LeaveItThereItems::Dependencies d;
    d.search = [&fake](const QString&, Kind) {
        ++fake.searches;
        return std::optional(fake.hits);
    };
    d.describe = [](const QString& path, Kind kind) -> std::optional<LeaveItThereTarget> {
        if (path.contains("undescribable"))
            return std::nullopt;
        const QString name = QFileInfo(path).fileName();
        if (kind == Kind::folder)
            return LeaveItThereTarget{LeaveItThereTarget::Folder{name, "file://" + path + "/"}};
        return LeaveItThereTarget{
            LeaveItThereTarget::File{name, "file://" + path, {"Viewer", "viewer"}, {}}};
    };
    d.access = [&fake] {
        ++fake.listings;
        return fake.listing;
    };
    d.remembered = [&fake] { return fake.remembered; };
    d.remember = [&fake] {
        fake.remembered = true;
        ++fake.remembers;
    };
    d.normalize = normalize;
    return d;
}

LeaveItThereItemLookup folderFound(const QString& path)
{
    return LeaveItThereItemLookup::found(LeaveItThereTarget{
        LeaveItThereTarget::Folder{QFileInfo(path).fileName(), "file://" + path + "/"}});
}

} // namespace

struct ItemLookup : ::testing::Test {
    FakeSearch fake;
    platform::FakeClock clock;
    LeaveItThereItems items{dependenciesOver(fake), "/home/u", clock};

    std::optional<LeaveItThereItemLookup> wait(const QString& name, Kind kind = Kind::folder)
    {
        return items.lookup(name, kind, true, {});
    }
};

TEST_F(ItemLookup, answersAreKeptForThirtySecondsUnderTheNormalisedName)
{
    fake.hits = {"/home/u/Work/Invoices"};
    EXPECT_EQ(wait("Invoices"), folderFound("/home/u/Work/Invoices"));
    fake.hits = {};
    EXPECT_EQ(wait("  INVOICES "), folderFound("/home/u/Work/Invoices"));
    EXPECT_EQ(wait("Invoices", Kind::file), LeaveItThereItemLookup::none()); // another kind
    EXPECT_EQ(fake.searches, 2);
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(wait("Invoices"), LeaveItThereItemLookup::none());
}

TEST_F(ItemLookup, aBackgroundSearchAnswersNothingFirstAndMergesRepeatedRequests)
{
    fake.hits = {"/home/u/Invoices"};
    std::atomic<int> completions = 0;
    const auto done = [&completions] { ++completions; };
    EXPECT_EQ(items.lookup("Invoices", Kind::folder, false, done), std::nullopt);
    items.lookup("invoices", Kind::folder, false, done); // same key while pending
    ASSERT_TRUE(test::spinUntil([&] { return completions == 1; }));
    EXPECT_EQ(items.lookup("Invoices", Kind::folder, false, done), folderFound("/home/u/Invoices"));
    EXPECT_EQ(fake.searches, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ItemLookup, tooManyHitsTiesAndUndescribableWinnersGiveNoTarget)
{
    for (int i = 0; i < LeaveItThereItems::searchCap; ++i)
        fake.hits.append(QString("/home/u/x%1/Invoices").arg(i));
    EXPECT_EQ(wait("Invoices"), LeaveItThereItemLookup::several());
    fake.hits = {"/home/u/A/Taxes", "/home/u/B/Taxes"};
    EXPECT_EQ(wait("Taxes"), LeaveItThereItemLookup::several());
    fake.hits = {"/home/u/undescribable/Plans"};
    EXPECT_EQ(wait("Plans"), LeaveItThereItemLookup::none());
    fake.hits = {"/home/u/Other"};
    EXPECT_EQ(wait("Missing"), LeaveItThereItemLookup::none());
}

TEST_F(ItemLookup, theUserFoldersTakePartOnlyOnceAccessWasRequested)
{
    fake.listing = {{"/home/u/Documents/Receipts", Kind::folder},
                    {"/home/u/Documents/receipts.pdf", Kind::file}};
    EXPECT_EQ(wait("Receipts"), LeaveItThereItemLookup::none());
    EXPECT_EQ(fake.listings, 0);

    std::atomic<bool> listed = false;
    EXPECT_TRUE(items.requestAccessIfNeeded([&listed] { listed = true; }));
    ASSERT_TRUE(test::spinUntil([&] { return listed.load(); }));
    EXPECT_FALSE(items.requestAccessIfNeeded({}));
    EXPECT_EQ(fake.remembers, 1);
    // The request dropped the cached answers, and the listing now takes part.
    EXPECT_EQ(wait("Receipts"), folderFound("/home/u/Documents/Receipts"));
    EXPECT_EQ(wait("receipts", Kind::file)->kind(), LeaveItThereItemLookup::Kind::found);
    EXPECT_EQ(fake.listings, 1);

    // A remembered request (an earlier run) lets the listing take part at once and asks no more.
    FakeSearch remembered;
    remembered.remembered = true;
    remembered.listing = fake.listing;
    LeaveItThereItems later(dependenciesOver(remembered), "/home/u", clock);
    EXPECT_FALSE(later.requestAccessIfNeeded({}));
    ASSERT_TRUE(test::spinUntil([&] {
        return later.lookup("Receipts", Kind::folder, true, {}) ==
               folderFound("/home/u/Documents/Receipts");
    }));
}

TEST_F(HomeFolder, describingGivesTheFolderOrTheFileWithItsIdentityAndDefaultApplication)
{
    touch(at("Notes/plan.txt"));
    platform::LinuxFileBookmarks files;
    platform::FakeDesktopApplications apps;
    platform::DesktopApplication editor;
    editor.id = "org.example.Editor.desktop";
    editor.localizedName = "Editor.app";
    apps.installed = {editor};
    apps.defaults.insert("text/plain", editor.id);

    const auto folder = LeaveItThereItems::describeItem(at("Notes"), Kind::folder, files, apps);
    ASSERT_TRUE(folder);
    EXPECT_EQ(std::get<LeaveItThereTarget::Folder>(folder->value).url,
              QUrl::fromLocalFile(at("Notes/")).toString(QUrl::FullyEncoded));
    EXPECT_FALSE(LeaveItThereItems::describeItem(at("Notes/plan.txt"), Kind::folder, files, apps));

    const auto file =
        LeaveItThereItems::describeItem(at("Notes/plan.txt"), Kind::file, files, apps);
    ASSERT_TRUE(file);
    const auto& target = std::get<LeaveItThereTarget::File>(file->value);
    EXPECT_EQ(target.name, "plan.txt");
    EXPECT_EQ(target.application, (LeaveItThereApp{"Editor", "org.example.Editor"}));
    EXPECT_TRUE(target.identity.persistentObjectIdentifier);

    apps.defaults.clear();
    EXPECT_FALSE(LeaveItThereItems::describeItem(at("Notes/plan.txt"), Kind::file, files, apps));
}

TEST_F(HomeFolder, theUserFolderListingGoesTwoLevelsAndSkipsHiddenItemsAndPackages)
{
    touch(at("Documents/a.txt"));
    touch(at("Documents/Taxes/2026/deep.txt"));
    touch(at("Documents/.secret/b.txt"));
    touch(at("Documents/Tool.app/c.txt"));
    QList<LeaveItThereItems::Listed> listed =
        LeaveItThereItems::listFolder(at("Documents"), 2, 20'000);
    QStringList paths;
    for (const auto& item : listed)
        paths.append(QDir(home.path()).relativeFilePath(item.path) +
                     (item.kind == Kind::folder ? "/" : ""));
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"Documents/Taxes/", "Documents/Taxes/2026/", "Documents/a.txt"}));
}

TEST(LeaveItThereApplications, listsRunningThenFileManagerThenInstalledApplicationsOnce)
{
    platform::FakeWorkspace workspace;
    platform::RunningApplication running;
    running.processIdentifier = 10;
    running.applicationId = "org.example.Paint";
    running.localizedName = "Paint.app";
    workspace.addApplication(running);
    platform::RunningApplication nameless;
    nameless.processIdentifier = 11;
    nameless.applicationId = "org.example.Ghost";
    workspace.addApplication(nameless);

    platform::FakeDesktopApplications apps;
    platform::DesktopApplication paint;
    paint.id = "org.example.Paint.desktop";
    paint.name = "Paint";
    paint.localizedName = "Paint";
    platform::DesktopApplication files;
    files.id = "org.gnome.Nautilus.desktop";
    files.name = "Files";
    files.localizedName = "Dateien";
    apps.installed = {paint, files};

    const QList<LeaveItThereApp> listed = listLeaveItThereApplications(&workspace, apps);
    EXPECT_EQ(listed,
              (QList<LeaveItThereApp>{{"Paint", "org.example.Paint"},
                                      {"Dateien", "org.freedesktop.FileManager1"},
                                      {"org.gnome.Nautilus", "org.freedesktop.FileManager1"},
                                      {"Files", "org.freedesktop.FileManager1"},
                                      {"org.example.Paint", "org.example.Paint"}}));
}

#include "Pinwell/services/FolderAccess.h"
#include "Platform/UserDefaults.h"
#include <unistd.h>

namespace {

struct FolderProbe {
    std::atomic<int> calls = 0;
    bool desktopAllowed = false;
    FolderAccess::Probe probe()
    {
        return [this](FolderAccess::Folder folder) {
            ++calls;
            return folder != FolderAccess::Folder::desktop || desktopAllowed
                       ? FolderAccess::State::allowed
                       : FolderAccess::State::notAllowed;
        };
    }
};

} // namespace

TEST(FolderAccess, startsUnaskedAndAChecksProbesOnceEvenWhenAskedTwice)
{
    using State = FolderAccess::State;
    using Folder = FolderAccess::Folder;
    auto defaults = platform::UserDefaults::inMemory();
    FolderProbe probe;
    FolderAccess access(*defaults, probe.probe());
    for (Folder folder : FolderAccess::allFolders)
        EXPECT_EQ(access.state(folder), State::notAsked);
    EXPECT_FALSE(access.isChecking());

    access.refreshIfAsked(); // never asked: nothing happens
    EXPECT_FALSE(access.isChecking());
    EXPECT_EQ(probe.calls, 0);

    access.requestAccess();
    access.refresh(); // ignored while the check runs
    EXPECT_TRUE(access.isChecking());
    EXPECT_EQ(defaults->boolValue(FolderAccess::askedKey), true);
    ASSERT_TRUE(test::spinUntil([&] { return !access.isChecking(); }));
    EXPECT_EQ(probe.calls, 3);
    EXPECT_EQ(access.state(Folder::downloads), State::allowed);
    EXPECT_EQ(access.state(Folder::documents), State::allowed);
    EXPECT_EQ(access.state(Folder::desktop), State::notAllowed);

    probe.desktopAllowed = true;
    access.refreshIfAsked();
    ASSERT_TRUE(test::spinUntil([&] { return !access.isChecking(); }));
    EXPECT_EQ(access.state(Folder::desktop), State::allowed);
}

// A probe that owns memory (a shared answer table, a text) is copied to the worker for every
// check and released once, when the last check and the object are gone.
TEST(FolderAccess, aProbeOwningMemoryIsReleasedOnceAfterItsChecks)
{
    using State = FolderAccess::State;
    using Folder = FolderAccess::Folder;
    auto defaults = platform::UserDefaults::inMemory();
    auto answers = std::make_shared<std::map<Folder, State>>(
        std::map<Folder, State>{{Folder::downloads, State::allowed},
                                {Folder::documents, State::notFound},
                                {Folder::desktop, State::notAllowed}});
    const QString unreadable = QStringLiteral("a folder name long enough to be kept on the heap");
    {
        FolderAccess access(*defaults, [answers, unreadable](Folder folder) {
            return unreadable.isEmpty() ? State::allowed : answers->at(folder);
        });
        for (int check = 0; check < 2; ++check) {
            access.refresh();
            ASSERT_TRUE(test::spinUntil([&] { return !access.isChecking(); }));
        }
        EXPECT_EQ(access.states(), *answers);
    }
    EXPECT_EQ(answers.use_count(), 1);
}

TEST(FolderAccess, theDefaultProbeListsTheUsersFolders)
{
    test::ScopedXdgHome xdg;
    QTemporaryDir folders;
    QDir().mkpath(xdg.path() + "/config");
    QFile dirs(xdg.path() + "/config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOWNLOAD_DIR=\"" + folders.path().toUtf8() + "\"\nXDG_DESKTOP_DIR=\"" +
               folders.filePath("absent").toUtf8() + "\"\n");
    dirs.close();
    using State = FolderAccess::State;
    EXPECT_EQ(FolderAccess::defaultProbe(FolderAccess::Folder::downloads), State::allowed);
    EXPECT_EQ(FolderAccess::defaultProbe(FolderAccess::Folder::desktop), State::notFound);
    if (::geteuid() != 0) { // permissions bind every user but root
        QDir().mkpath(folders.filePath("closed"));
        QFile::setPermissions(folders.filePath("closed"), QFileDevice::Permissions());
        dirs.open(QIODevice::WriteOnly | QIODevice::Truncate);
        dirs.write("XDG_DESKTOP_DIR=\"" + folders.filePath("closed").toUtf8() + "\"\n");
        dirs.close();
        EXPECT_EQ(FolderAccess::defaultProbe(FolderAccess::Folder::desktop), State::notAllowed);
        QFile::setPermissions(folders.filePath("closed"), QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
    }
    EXPECT_EQ(FolderAccess::rawValue(FolderAccess::Folder::documents), "documents");
}
