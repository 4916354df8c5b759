/*
 * Connects the pill controller to the X11 desktop. The factory joins the screen list with RandR
 * output ids, finds the display under the pointer, and assembles the services from which
 * makeSurfaces() builds a NotchPanelController behind the PillSurfaces interface. The output ids
 * are cached and dropped when the screens change, and the pills read the screens back through the
 * factory, so it must stay alive as long as they do.
 */
#include "Pinwell/app/ScreenPillSurfaces.h"

#include "Eavesly/NotchEnvironment.h"
#include "Eavesly/x11/X11NotchEnvironment.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/NotchGeometryService.h"
#include "Pinwell/notch/NotchPanelController.h"
#include "Pinwell/services/FileAvailabilityChecker.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/SystemEvents.h"
#include "Platform/Workspace.h"
#include "Platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QMap>
#include <optional>
#include <xcb/randr.h>

namespace pinwell {

namespace {

// RandR output ids by output name (the names Qt gives its screens), asked with a bounded wait.
QMap<QString, quint32> randrOutputs()
{
    QMap<QString, quint32> outputs;
    // The native interface is null when Qt does not run on X11, and the map then stays empty, as
    // it does when the server gives no resources.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return outputs;
    const xcb_window_t root = platform::x11RootWindow(connection);
    // The "current" request returns what the server already knows instead of probing the hardware
    // for changes, which can be slow.
    auto resources = platform::xcbReply<xcb_randr_get_screen_resources_current_reply_t>(
        connection, xcb_randr_get_screen_resources_current(connection, root).sequence);
    if (!resources)
        return outputs;
    const xcb_randr_output_t* ids = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        // One request and one wait for each output. The configuration timestamp ties the question
        // to the resource list just read.
        auto info = platform::xcbReply<xcb_randr_get_output_info_reply_t>(
            connection,
            xcb_randr_get_output_info(connection, ids[i], resources->config_timestamp).sequence);
        // An output without a reply is left out; the others still get their ids.
        if (!info)
            continue;
        // The name in the reply is not null-terminated, so its length has to be passed along.
        const QString name = QString::fromUtf8(
            reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
            xcb_randr_get_output_info_name_length(info.get()));
        outputs.insert(name, ids[i]);
    }
    return outputs;
}

// Forwards each call unchanged to the controller it owns, so the coordinator depends on the
// interface alone and the pills end with this object.
class ScreenPillSurfaces final : public PillSurfaces {
public:
    explicit ScreenPillSurfaces(NotchPanelController::Services services)
        : m_controller(std::move(services))
    {
    }

    NotchPanelController& controller() { return m_controller; }

    void setHasStarted(bool started) override { m_controller.setHasStarted(started); }
    void setContextInteractionAllowed(bool allowed) override
    {
        m_controller.setContextInteractionAllowed(allowed);
    }
    void setOnboardingIsPresented(bool presented) override
    {
        m_controller.setOnboardingIsPresented(presented);
    }
    void applyPresenterSettings() override { m_controller.applyPresenterSettings(); }
    void collapseAndResumeHoverLater() override { m_controller.collapseAndResumeHoverLater(); }
    void hideUpdateNotice() override { m_controller.hideUpdateNotice(); }
    void openComposer(const PinwellContext& place) override { m_controller.openComposer(place); }
    void openComposerWithChecklist(const QUuid& cueID) override
    {
        m_controller.openComposerWithChecklist(cueID);
    }
    void presentUpdateNoticeIfPossible() override { m_controller.presentUpdateNoticeIfPossible(); }
    void syncSurfaces() override { m_controller.syncSurfaces(); }

private:
    NotchPanelController m_controller;
};

class ScreenPillSurfacesFactory final : public PillSurfacesFactory {
public:
    // The language, workspace, system events, clock and keyboard hold are kept as references and
    // must outlive the factory.
    ScreenPillSurfacesFactory(LanguageStore& language, platform::Workspace& workspace,
                              platform::SystemEvents& systemEvents, platform::Clock& clock,
                              const platform::FileBookmarks& files,
                              platform::KeyboardHold& keyboardHold)
        : m_language(language), m_workspace(workspace), m_systemEvents(systemEvents),
          m_clock(clock), m_keyboardHold(keyboardHold), m_availability(files, clock)
    {
        // Connected before any pill follows the screens, so that it reads them afresh.
        QObject::connect(&m_x11.screens(), &eavesly::ScreenProvider::screenParametersChanged,
                         &m_x11.screens(), [this] { m_outputs.reset(); });
    }

    std::vector<NotchScreen> screens() const override
    {
        // The screen list is read at every call, while the ids come from the cache. With two
        // screens, ten calls between screen changes ask RandR once, provided that it named at
        // least one output.
        return notchScreens(m_x11.screens().screenList(), randrOutputsOnce());
    }

    eavesly::ScreenProvider* screenChanges() override { return &m_x11.screens(); }

    std::optional<QString> displayUnderPointer() const override
    {
        // The pointer and the screens come from the same X11 environment. A pointer outside every
        // screen gives no display.
        const eavesly::Point pointer = m_x11.environment(m_clock).pointer->location();
        const auto screen = NotchGeometryService().screenContaining(pointer, screens());
        if (!screen)
            return std::nullopt;
        return NotchGeometryService::displayKey(*screen);
    }

    std::unique_ptr<PillSurfaces> makeSurfaces(NotchViewModel& model,
                                               PinwellPreferences& preferences,
                                               UpdateNotchNotice& notice,
                                               const NotchViewServices& shared) override
    {
        // A copy, because the shared services are const and the file checker belongs to this
        // factory. The pills get its address, which is another reason why the factory has to
        // outlive them.
        NotchViewServices services = shared;
        services.fileAvailability = &m_availability;
        eavesly::NotchEnvironment environment = m_x11.environment(m_clock);
        // Set on the local environment before it goes into the services, so the controller
        // receives it together with the X11 parts.
        environment.keyboardHold = &m_keyboardHold;
        // The screens are passed as a function rather than a list, so the controller gets the
        // present displays whenever it asks. The function captures this factory.
        return std::make_unique<ScreenPillSurfaces>(
            NotchPanelController::Services{.model = model,
                                           .preferences = preferences,
                                           .language = m_language,
                                           .environment = environment,
                                           .screens = [this] { return screens(); },
                                           .updateNotice = &notice,
                                           .views = services,
                                           .workspace = &m_workspace,
                                           .systemEvents = &m_systemEvents});
    }

private:
    // The outputs change only with the screens: asked once per change, not at every fit of the
    // pill (a slider's step applies its settings, and each query is a round trip to the server).
    QMap<QString, quint32> randrOutputsOnce() const
    {
        // An empty map counts as no answer: a query that failed or timed out is tried again at the
        // next call instead of leaving the screens without ids until the next change.
        if (!m_outputs || m_outputs->isEmpty())
            m_outputs = randrOutputs();
        return *m_outputs;
    }

    LanguageStore& m_language;
    platform::Workspace& m_workspace;
    platform::SystemEvents& m_systemEvents;
    platform::Clock& m_clock;
    platform::KeyboardHold& m_keyboardHold;
    FileAvailabilityChecker m_availability;
    // mutable: asking for the screens is a query, but the provider is handed out non-const.
    mutable eavesly::X11NotchEnvironment m_x11;
    // Unset until the first query and again after each screen change; mutable so that the const
    // screens() can fill it.
    mutable std::optional<QMap<QString, quint32>> m_outputs;
};

} // namespace

// Hands out the factory as its interface, since the class itself is local to this source. The
// references pass straight to the constructor, and the caller owns the result.
std::unique_ptr<PillSurfacesFactory>
makeScreenPillSurfacesFactory(LanguageStore& language, platform::Workspace& workspace,
                              platform::SystemEvents& systemEvents, platform::Clock& clock,
                              const platform::FileBookmarks& files,
                              platform::KeyboardHold& keyboardHold)
{
    return std::make_unique<ScreenPillSurfacesFactory>(language, workspace, systemEvents, clock,
                                                       files, keyboardHold);
}

} // namespace pinwell
