/*
 * Pins down in tables how a place is classified, what must be known before it counts as captured,
 * and how a typed website host is reduced to its stored form. A profile comes from an application
 * id and two flags, and the capture test hands such profiles to meetsCaptureRequirement along with
 * fixture places. The capability test works without profiles: it goes from a place and the
 * reliability of its observation straight to a confidence and a capability.
 */
#include "Pinwell/model/AppContextProfile.h"
#include "Pinwell/model/WebsiteExclusion.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Family = AppContextProfile::ReaderFamily;
using Capability = AppContextCapability;
using Confidence = ContextMatch::Confidence;
using Reliability = ContextObservationReliability;

TEST(AppContextProfile, profiles)
{
    struct Case {
        std::optional<QString> applicationId;
        bool framer;
        bool refresh;
        AppContextProfile expected;
    };
    // Each flag matters for one application here. The first turns com.framer.electron from a
    // native document into a framer project; the second sets the last field of the file manager's
    // profile. Safari and Preview are given both flags and keep plain profiles. An absent id falls
    // back to the native document family, and so does COM.APPLE.FINDER, which is not treated as
    // the file manager.
    const Case cases[] = {
        {std::nullopt, true, true, {Family::nativeDocument, std::nullopt, false}},
        {"com.apple.Safari", true, true, {Family::browser, std::nullopt, false}},
        {"org.chromium.Chromium", false, false, {Family::browser, std::nullopt, false}},
        {"org.freedesktop.FileManager1",
         false,
         true,
         {Family::fileManagerFolder, std::nullopt, true}},
        {"org.freedesktop.FileManager1",
         false,
         false,
         {Family::fileManagerFolder, std::nullopt, false}},
        {"COM.APPLE.FINDER", false, true, {Family::nativeDocument, std::nullopt, false}},
        {"com.framer.electron", true, false, {Family::framerProject, Capability::project, false}},
        {"com.framer.electron", false, false, {Family::nativeDocument, std::nullopt, false}},
        {"com.apple.Preview", true, true, {Family::nativeDocument, std::nullopt, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.applicationId.value_or("(absent)").toStdString());
        EXPECT_EQ(AppContextProfile::profile(c.applicationId, c.framer, c.refresh), c.expected);
    }
}

TEST(AppContextProfile, detectedCapabilities)
{
    const QString docs = "file:///Users/ann/Docs/";
    PinwellContext noApplicationId = app("", "X", "T");
    PinwellContext ftpPage = browserPage("ftp://shop.example/");
    // A title made of blanks counts as no title, so this place drops past the window level to the
    // application.
    PinwellContext untitled = app("com.apple.mail", "Mail", "  ");
    // The document record is present but yields no key. That must not count as an exact resource,
    // so the window title is used instead.
    PinwellContext keylessDocument =
        documentPlace("com.apple.Preview", FileIdentity{0, {}, volume});
    struct Case {
        const char* name;
        PinwellContext place;
        Reliability reliability;
        Confidence confidence;
        std::optional<Capability> capability;
    };
    // Reliability is weighed before content: the same https page gives none, application or
    // exactResource as only the reliability changes. Within a reliable place the most specific
    // resource wins, so a selected item comes before the folder that holds it. When no resource
    // can be used, as with the ftp page, the match falls to the window title and then to the
    // application.
    const Case cases[] = {
        {"unavailable", browserPage("https://x.example/"), Reliability::unavailable,
         Confidence::none, std::nullopt},
        {"no application id", noApplicationId, Reliability::reliable, Confidence::none,
         std::nullopt},
        {"application only", browserPage("https://x.example/"), Reliability::applicationOnly,
         Confidence::application, Capability::application},
        {"framer", framerPlace("https://framer.com/projects/x--a1B2c3D4"), Reliability::reliable,
         Confidence::exactResource, Capability::project},
        {"selection before folder", fileManagerSelection(docs, docs + "a.txt"),
         Reliability::reliable, Confidence::exactResource, Capability::selectedItem},
        {"document", documentPlace("com.apple.Preview", documentIdentity(1)), Reliability::reliable,
         Confidence::exactResource, Capability::document},
        {"keyless document", keylessDocument, Reliability::reliable, Confidence::window,
         Capability::windowTitle},
        {"folder", fileManagerFolder(docs), Reliability::reliable, Confidence::exactResource,
         Capability::folder},
        {"page", browserPage("https://x.example/"), Reliability::reliable,
         Confidence::exactResource, Capability::page},
        {"page not http", ftpPage, Reliability::reliable, Confidence::window,
         Capability::windowTitle},
        {"nothing readable", untitled, Reliability::reliable, Confidence::application,
         Capability::application},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [confidence, capability] = detectedCapability(c.place, c.reliability);
        EXPECT_EQ(confidence, c.confidence);
        EXPECT_EQ(capability, c.capability);
    }
}

TEST(AppContextProfile, captureRequirements)
{
    const AppContextProfile fileManagerRefresh =
        AppContextProfile::profile(QString("org.freedesktop.FileManager1"), false, true);
    PinwellContext fileManager = fileManagerFolder("file:///Users/ann/Docs/");
    // With the refresh flag on, knowing the folder is not enough: the requirement fails until a
    // selection state has been recorded.
    EXPECT_FALSE(meetsCaptureRequirement(fileManager, fileManagerRefresh));
    // Every state satisfies the requirement, because what counts is that the selection was looked
    // at, not what was found.
    for (FileManagerSelectionState state : allCases<FileManagerSelectionState>()) {
        fileManager.fileManagerSelectionState = state;
        EXPECT_TRUE(meetsCaptureRequirement(fileManager, fileManagerRefresh));
    }

    const AppContextProfile framerProfile =
        AppContextProfile::profile(QString("com.framer.electron"), true, false);
    PinwellContext framer = framerPlace("https://framer.com/projects/x--a1B2c3D4");
    EXPECT_TRUE(meetsCaptureRequirement(framer, framerProfile));
    // The address is judged by its form, not merely by the record being there: x--a1B2c3D4 passes
    // and short--x does not.
    framer.framerProject->normalizedURL = "https://framer.com/projects/short--x";
    EXPECT_FALSE(meetsCaptureRequirement(framer, framerProfile));

    // The profile for an absent id names no capability and asks for no refresh, even with both
    // flags on, so an empty place meets it.
    EXPECT_TRUE(meetsCaptureRequirement(PinwellContext{},
                                        AppContextProfile::profile(std::nullopt, true, true)));
}

TEST(WebsiteExclusion, typedHosts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Shop.Example.com/path?x=1", "shop.example.com"},
        {"http://www.shop.example:8080/a", "shop.example"},
        {"  localhost ", "localhost"},
        {"shop.example.", "shop.example"},
        {"HTTPS://WWW.Shop.Example", "shop.example"},
        {"intranet", nullptr},
        {"*.shop.example", nullptr},
        {"shop .example", nullptr},
        {"ftp://shop.example", nullptr},
        {"https://ann@shop.example", nullptr},
        {"https://:pw@shop.example", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {".", nullptr},
        {"https://", nullptr},
        {"xn--mnchen-3ya.de", "münchen.de"},
        {"MÜNCHEN.de", "münchen.de"},
        {"www.www.shop.example", "shop.example"},
        {"shop.example..", "shop.example"},
        {"www.shop.", nullptr},                            // "shop" alone would not be read back
        {"https://shop.exa%3a9?q=%e2%82%ac#%aa", nullptr}, // an escaped ":" is no host
        {"https://shop.example%2fpath", nullptr},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        if (expected) {
            EXPECT_EQ(normalizedWebsiteHost(typed), QString(expected));
            // The result must be a fixed point: normalizing a stored host again may neither change
            // it nor refuse it.
            EXPECT_EQ(normalizedWebsiteHost(expected), QString(expected)) << "read back as stored";
        } else {
            EXPECT_EQ(normalizedWebsiteHost(typed), std::nullopt);
        }
    }
}
