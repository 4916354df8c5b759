/*
 * Checks the model between the update settings and the updater, using a fake controller and
 * updater in place of real ones. A call on the model passes to the fake only if the configuration
 * is valid and the updater's state allows it; counters record what got through. In the other
 * direction the fake calls onValuesChanged, and the model then refreshes the flags it publishes.
 * The last tests follow the updater's delegate calls through to the notch notice and back to the
 * updater window.
 */
#include "Pinwell/integrations/UpdateViewModel.h"
#include "Platform/UserDefaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// A scriptable updater: values are set by the test; the two settings report a change like the
// real updater does.
struct FakeUpdater final : Updater {
    bool canCheck = true;
    bool checksAutomatically = false;
    bool downloadsAutomatically = false;
    bool allowsAutomatic = false;
    bool session = false;
    int backgroundChecks = 0;

    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return checksAutomatically; }
    void setAutomaticallyChecksForUpdates(bool on) override
    {
        // The value is stored before the report, so a listener that reads the updater back sees
        // the new setting.
        checksAutomatically = on;
        changed();
    }
    bool automaticallyDownloadsUpdates() const override { return downloadsAutomatically; }
    void setAutomaticallyDownloadsUpdates(bool on) override
    {
        downloadsAutomatically = on;
        changed();
    }
    bool allowsAutomaticUpdates() const override { return allowsAutomatic; }
    bool sessionInProgress() const override { return session; }
    void startBackgroundCheck() override { ++backgroundChecks; }
    void changed()
    {
        // The callback is empty until someone sets it, and calling an empty std::function would
        // throw.
        if (onValuesChanged)
            onValuesChanged();
    }
};

struct FakeController final : UpdaterController {
    FakeUpdater fake;
    // Not owned; it points at the delegate that was registered through setDelegate().
    UpdaterDelegate* delegate = nullptr;
    int starts = 0;
    int userChecks = 0;

    Updater& updater() override { return fake; }
    void setDelegate(UpdaterDelegate* d) override { delegate = d; }
    void startUpdater() override { ++starts; }
    void checkForUpdates() override { ++userChecks; }
};

QVariantMap validInfo()
{
    // Any 32 bytes in base64 pass as a key, because only the form of the entry is checked, so no
    // real key is needed.
    return {{UpdateFeedConfiguration::feedURLKey, "https://updates.example.com/appcast.xml"},
            {UpdateFeedConfiguration::publicEDKeyKey, QString(QByteArray(32, 'k').toBase64())}};
}

// The model owns the controller, so the raw pointer is good only as long as the model lives. The
// defaults come first so that they are destroyed after the model that was given a reference to
// them.
struct Model {
    std::unique_ptr<platform::UserDefaults> defaults;
    FakeController* controller;
    std::unique_ptr<UpdateViewModel> model;
    FakeUpdater& updater() { return controller->fake; }
};

Model makeModel(const QVariantMap& info, const std::function<void(FakeUpdater&)>& setUp = {})
{
    auto controller = std::make_unique<FakeController>();
    // This runs before the model exists, so the values set here are the ones the model finds when
    // it is built.
    if (setUp)
        setUp(controller->fake);
    // Taken before the controller is moved into the model; the move hands over ownership but
    // leaves the object at the same address.
    FakeController* raw = controller.get();
    auto defaults = platform::UserDefaults::inMemory();
    auto model = std::make_unique<UpdateViewModel>(info, std::move(controller), *defaults);
    return {std::move(defaults), raw, std::move(model)};
}

} // namespace

TEST(UpdateViewModel, ConfigurationProblem)
{
    const QVariant feed = validInfo().value(UpdateFeedConfiguration::feedURLKey);
    const QVariant key = validInfo().value(UpdateFeedConfiguration::publicEDKeyKey);
    struct Case {
        QVariantMap info;
        std::optional<QString> problem;
    };
    // With both entries missing there is a message of its own, rather than the one for the feed or
    // the key.
    const std::vector<Case> cases = {
        {validInfo(), std::nullopt},
        {{{UpdateFeedConfiguration::publicEDKeyKey, key}},
         "This build is missing a valid HTTPS update feed."},
        {{}, "This build does not include a signed update channel."},
        {{{UpdateFeedConfiguration::feedURLKey, feed}},
         "This build is missing a valid update signing key."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeModel(c.info).model->configurationProblem(), c.problem);
}

TEST(UpdateViewModel, LinuxModelStartsNothingAndSaysWhy)
{
    const auto defaults = platform::UserDefaults::inMemory();
    const std::unique_ptr<UpdateViewModel> model = UpdateViewModel::forThisProgram(*defaults);
    EXPECT_FALSE(model->configuration().isValid());
    EXPECT_EQ(model->configurationProblem(),
              "This build does not include a signed update channel.");
    // Without a valid configuration even the launch call leaves `started` false.
    model->startAtLaunch();
    EXPECT_FALSE(model->launchCheck().started);
    EXPECT_FALSE(model->canCheckForUpdates());
    EXPECT_FALSE(model->automaticallyChecksForUpdates());
    EXPECT_FALSE(model->automaticallyDownloadsUpdates());
    EXPECT_FALSE(model->allowsAutomaticUpdates());
}

TEST(UpdateViewModel, InvalidConfigurationDisablesEveryOperation)
{
    Model m = makeModel({}, [](FakeUpdater& u) {
        u.checksAutomatically = true;
        u.allowsAutomatic = true;
    });
    EXPECT_FALSE(m.model->canCheckForUpdates()); // the updater could, the build cannot
    // Reading still shows the updater's own setting; it is the operations below that are blocked.
    EXPECT_TRUE(m.model->automaticallyChecksForUpdates());

    m.model->startAtLaunch();
    m.model->checkForUpdates();
    // Both setters ask for the opposite of the current value, so a call that slipped through would
    // show in the fake.
    m.model->setAutomaticallyChecksForUpdates(false);
    m.model->setAutomaticallyDownloadsUpdates(true);
    EXPECT_EQ(m.controller->starts, 0);
    EXPECT_EQ(m.controller->userChecks, 0);
    EXPECT_EQ(m.updater().backgroundChecks, 0);
    EXPECT_TRUE(m.updater().checksAutomatically);
    EXPECT_FALSE(m.updater().downloadsAutomatically);
    EXPECT_FALSE(m.model->launchCheck().started);
}

TEST(UpdateViewModel, LaunchStartsUpdaterAndAtMostOneBackgroundCheck)
{
    struct Case {
        const char* name;
        bool automatic, canCheck, session;
        int expectedChecks;
    };
    // The background check needs all three conditions; each row after the first breaks one of
    // them.
    const std::vector<Case> cases = {
        {"all conditions hold", true, true, false, 1},
        {"automatic checks off", false, true, false, 0},
        {"cannot check now", true, false, false, 0},
        {"session running", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = makeModel(validInfo(), [&](FakeUpdater& u) {
            u.checksAutomatically = c.automatic;
            u.canCheck = c.canCheck;
            u.session = c.session;
        });
        m.model->startAtLaunch();
        // The second call must change nothing: the updater is started once and no further check is
        // made.
        m.model->startAtLaunch();
        // `started` says that the launch step ran, and holds even in the rows where no background
        // check was made.
        EXPECT_TRUE(m.model->launchCheck().started);
        EXPECT_EQ(m.controller->starts, 1);
        EXPECT_EQ(m.updater().backgroundChecks, c.expectedChecks);
    }
}

TEST(UpdateViewModel, UserCheckNeedsValidConfigurationAndCanCheck)
{
    Model m = makeModel(validInfo(), [](FakeUpdater& u) { u.canCheck = false; });
    m.model->checkForUpdates();
    EXPECT_EQ(m.controller->userChecks, 0);

    m.updater().canCheck = true;
    // The model publishes its own copy of the flag, so the fake has to report the change before
    // the model shows it.
    m.updater().changed();
    EXPECT_TRUE(m.model->canCheckForUpdates());
    m.model->checkForUpdates();
    EXPECT_EQ(m.controller->userChecks, 1);
}

TEST(UpdateViewModel, SettingsFollowTheUpdater)
{
    Model m = makeModel(validInfo());
    QSignalSpy checksChanged(m.model.get(), &UpdateViewModel::automaticallyChecksForUpdatesChanged);
    m.model->setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(m.updater().checksAutomatically);
    EXPECT_TRUE(m.model->automaticallyChecksForUpdates());
    // One call gives one signal, although the value passes through the updater and comes back as a
    // report.
    EXPECT_EQ(checksChanged.count(), 1);

    // Automatic downloads change nothing while the updater does not allow them.
    m.model->setAutomaticallyDownloadsUpdates(true);
    EXPECT_FALSE(m.updater().downloadsAutomatically);
    EXPECT_FALSE(m.model->automaticallyDownloadsUpdates());

    // Once the permission is reported, the same call that was ignored above takes effect.
    m.updater().allowsAutomatic = true;
    m.updater().changed();
    EXPECT_TRUE(m.model->allowsAutomaticUpdates());
    m.model->setAutomaticallyDownloadsUpdates(true);
    EXPECT_TRUE(m.model->automaticallyDownloadsUpdates());
}

TEST(UpdateViewModel, TheUpdaterReportsToTheNotchDriverAndUpdateNowOpensItsWindow)
{
    Model m = makeModel(validInfo());
    // The model registers its driver with the controller while it is being built; the test stops
    // here if not, since the pointer is used below.
    ASSERT_EQ(m.controller->delegate, &m.model->notchDriverDelegate());

    UpdateNotchNotice& notice = m.model->notchNotice();
    notice.canUseNotch = [] { return true; };
    const UpdateDescription found{"142", "1.4.2", false, false};
    UpdaterDelegate& delegate = *m.controller->delegate;
    // The same two steps the updater takes: ask who shows the update, then report that answer. The
    // nested call runs first.
    delegate.willShowUpdate(delegate.standardInterfaceShouldShow(found, false), found, false);
    ASSERT_TRUE(notice.pending());
    notice.setRendered(notice.pending());
    // updateNow() does nothing for a notice that is not presented, so this has to come before it.
    notice.setIsPresented(true);
    notice.updateNow();
    // Accepting the notice reaches the controller as a user check, which is what opens the
    // updater's window.
    EXPECT_EQ(m.controller->userChecks, 1);
    EXPECT_EQ(notice.pending(), std::nullopt);
}

// Each delivery of the updater's values lets the driver offer a silently prepared update, before
// the published flags change.
TEST(UpdateViewModel, EachDeliveryOffersAPreparedUpdateBeforeFlagsChange)
{
    // The published flag has to start as false, so that its later change to true can be placed
    // before or after the offer.
    Model m = makeModel(validInfo(), [](FakeUpdater& u) {
        u.canCheck = false;
        u.session = true;
    });
    UpdaterDelegate& delegate = *m.controller->delegate;
    // Preparing the update and ending its background cycle without an error leaves the driver
    // ready to offer it as soon as the updater is idle.
    delegate.willInstallOnQuit({"142", "1.4.2", false, false}, {});
    delegate.updateCycleDidFinish(UpdateCheckKind::background, std::nullopt);

    std::vector<bool> flagAtOffer;
    // Records what the model publishes at the moment the notice changes, not what the updater
    // holds.
    m.model->notchNotice().onChange = [&] { flagAtOffer.push_back(m.model->canCheckForUpdates()); };
    m.updater().changed();
    EXPECT_TRUE(flagAtOffer.empty()) << "a session is still in progress";

    m.updater().canCheck = true;
    m.updater().session = false;
    m.updater().changed();
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(flagAtOffer.size(), 1u);
    // The updater can already check at this point, but the model's flag is still false: the offer
    // comes first and the flags follow in the same delivery.
    EXPECT_FALSE(flagAtOffer[0]);
    EXPECT_TRUE(m.model->canCheckForUpdates());
    EXPECT_EQ(m.model->notchNotice().pending(), (UpdateNotchNotice::Update{"142", "1.4.2", false}));
}
