// The pills' configurations: sizes for each kind of content, the peek width that fits the title,
// hover and pointer-exit behaviour, placement insets and motion.
#include "Eavesly/NotchGeometry.h"
#include "Eavesly/ReduceMotion.h"
#include "Pinwell/composer/ComposerViewportMetrics.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/NotchAnimationMotion.h"
#include "Pinwell/notch/NotchDisplayContent.h"
#include "Pinwell/notch/NotchPanelController.h"
#include "Pinwell/notch/PinwellCompactView.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include "Eavesly/NotchContainer.h"

#include <QFontMetricsF>
#include <cmath>

namespace pinwell {

namespace {

// Size of a resting pill on a display without a housing; its width also becomes the fixed
// collapsed width there.
eavesly::Size idleSize(IdleNotchSize size)
{
    return size == IdleNotchSize::compact ? eavesly::Size{100, 22} : eavesly::Size{190, 28};
}

// Starting size of the open pill for the chosen setting. It is a base: fitConfiguration replaces
// the height for files and checklists, and both dimensions while an update notice is rendered.
eavesly::Size composerSize(NotchSize size)
{
    switch (size) {
    case NotchSize::compact:
        return {590, 174};
    case NotchSize::standard:
        return {660, 190};
    case NotchSize::spacious:
        return {740, 190};
    case NotchSize::extraWide:
        return {820, 190};
    }
    // Reached when the value matches no enumerator; it falls back to the compact size.
    return {590, 174};
}

// The width of `text` in the pill's title font, up to the next whole point.
double measureTextWidth(const QString& text, const LanguageStore& language)
{
    QFont font = windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, language);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.15);
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

// Finds a connected screen by its stable ID. The result is a copy, so it does not depend on the
// list it came from, and it is empty when no screen has that ID, which callers have to handle.
std::optional<eavesly::Screen> screenWithID(const eavesly::ScreenProvider& screens,
                                            const QString& id)
{
    for (const eavesly::Screen& screen : screens.screenList().screens)
        if (eavesly::notch_stableID(screen) == id)
            return screen;
    return std::nullopt;
}

// Room a dock at the bottom of the screen takes from a pill placed there.
double dockAllowance(const eavesly::NotchConfiguration& c,
                     const std::optional<eavesly::Screen>& screen)
{
    if (c.placement != eavesly::NotchPlacement::bottom || !screen)
        return 0;
    // The visible frame starts above the full frame by the height of the dock: with a frame from 0
    // and a visible frame from 70, the allowance is 70. The clamp keeps it from going negative.
    return std::max(0.0, screen->visibleFrame.minY() - screen->frame.minY());
}

// Digs the compact view out of the pill's collapsed content. It returns null when there is no
// container or the content is of another type, so the result must be tested before use.
PinwellCompactView* compactViewOf(eavesly::NotchPresenter* presenter)
{
    eavesly::NotchContainer* container = presenter->container();
    auto* content =
        container ? qobject_cast<NotchDisplayContent*>(container->collapsedContent()) : nullptr;
    return content ? qobject_cast<PinwellCompactView*>(content->content()) : nullptr;
}

} // namespace

// A physical notch counts as a housing only for a pill placed at the top; in another placement the
// same screen is sized like a plain one.
bool NotchPanelController::hasUsableHousing(const eavesly::NotchConfiguration& configuration,
                                            const QString& id) const
{
    if (configuration.placement != eavesly::NotchPlacement::top)
        return false;
    const auto screen = screenWithID(*m_environment.screens, id);
    return screen && eavesly::notch_hasPhysicalNotch(*screen);
}

// The two facts about the drafts that the pill's behaviour depends on: whether something has been
// entered, and how many checklist rows there are. Empty rows count in the second figure, because
// they take up height too.
NotchPanelController::DraftShape NotchPanelController::draftShape() const
{
    const ComposerDrafts& drafts = m_model.drafts();
    const QStringList& rows = m_model.checklist().checklistDrafts();
    const bool any =
        !drafts.noteDraft().isEmpty() || !drafts.linkDraft().isEmpty() ||
        !drafts.linkMessageDraft().isEmpty() ||
        std::any_of(rows.begin(), rows.end(), [](const QString& row) { return !row.isEmpty(); }) ||
        drafts.fileDraftURL() || !drafts.fileMessageDraft().isEmpty();
    return {any, rows.size()};
}

// Meant to be cheap enough for frequent edits: a further letter in a note that already has text
// leaves the shape equal and nothing is laid out again, while the first letter, or a new checklist
// row, applies the settings. Before the first pass there is no stored shape, so the comparison
// fails and the settings are applied.
void NotchPanelController::followDraftShape()
{
    if (m_appliedDraftShape != draftShape())
        applyPresenterSettings();
}

// The full pass over the pills: it rebuilds behaviour flags, sizes, insets and compact layout from
// the preferences and the model. Call it when a flag such as the hold count or hover permission
// changes, since refreshPresenterConfigurations leaves those flags as they were.
void NotchPanelController::applyPresenterSettings()
{
    m_appliedDraftShape = draftShape();
    const bool noDraft = !m_appliedDraftShape->any && !m_model.saving().failedSave();
    const bool checklist =
        m_model.state() == NotchState{NotchState::Attaching{AttachmentType::checklist}};
    for (const auto& [id, presenter] : m_surfaces.surfaces()) {
        eavesly::NotchConfiguration c = presenter->configuration();
        c.placement = m_preferences.effectiveNotchPlacement();
        c.fileDragApproachDistance = c.placement == eavesly::NotchPlacement::top ? 72 : 0;
        c.hidesIdleSurface = m_preferences.autoHideNotch() || !m_preferences.showNotch();
        c.hoverOpenDelay = m_preferences.hoverOpenDelay();
        c.expandedPointerExitDelay = m_preferences.autoCloseDelay();
        const bool active = m_surfaces.activeID() == id;
        const bool shelf = active && m_model.drafts().showsFileShelf();
        // Leaving with the pointer must not close a pill that holds unsaved work, a failed save,
        // an explicitly opened composer, an open file shelf or a running save.
        c.collapsesOnPointerExit =
            noDraft && !m_explicitCapturePresented && !shelf && !m_model.saving().isSaving();
        // An outside click is a deliberate act, so a draft does not prevent it from closing the
        // pill; just the shelf and a running save do.
        c.collapsesOnOutsideClick = !shelf && !m_model.saving().isSaving();
        // The order matters: the housing test and the fit read the placement set above, and the
        // insets are then added to the sizes the fit has produced.
        fitConfiguration(c, active, hasUsableHousing(c, id), id);
        applyBottomPlacementInsets(c, id);
        c.expandsOnHover = m_hoverExpansionEnabled && m_preferences.showNotch() &&
                           !m_preferences.isPaused() && m_contextInteractionAllowed &&
                           m_interactionHoldCount == 0;
        // A checklist growing by a row grows the pill with it, with the hover motion.
        std::optional<eavesly::Animation> animation;
        // The presenter's current height already includes the dock allowance, so this comparison
        // has to follow applyBottomPlacementInsets; before it, a bottom pill over a dock would
        // seem to change height on each pass.
        if (checklist && c.expandedSize.height != presenter->configuration().expandedSize.height &&
            !eavesly::reduceMotionSource().shouldReduceMotion())
            animation = presenter->motion().hover;
        // Set before applyCompactLayout, which reads the placement back from the presenter.
        presenter->setConfiguration(c, animation);
        presenter->setPointerDismissalSuppressed(pointerDismissalSuppressed(id));
        presenter->setVisibleInFullScreen(m_preferences.showInFullScreen());
        if (PinwellCompactView* view = compactViewOf(presenter))
            applyCompactLayout(view, id);
    }
    for (const auto& [id, presenter] : m_surfaces.surfaces())
        presenter->refreshPlacement();
}

// The lighter pass: it refits sizes and insets and keeps the placement and behaviour flags already
// in the configuration. Starting from the current configuration does not pile up the dock
// allowance, because fitConfiguration writes the affected heights afresh.
void NotchPanelController::refreshPresenterConfigurations(bool animated)
{
    for (const auto& [id, presenter] : m_surfaces.surfaces()) {
        eavesly::NotchConfiguration c = presenter->configuration();
        fitConfiguration(c, m_surfaces.activeID() == id, hasUsableHousing(c, id), id);
        applyBottomPlacementInsets(c, id);
        presenter->setConfiguration(c, animated ? std::optional(presenter->motion().hover)
                                                : std::nullopt);
    }
}

// Computes the sizes for one display from its settings, its screen and the model's state. Although
// const, it also stores the shelf and checklist viewport heights in the model. The model has one
// value of each for all pills, so only the active pill writes them, and only when they differ.
void NotchPanelController::fitConfiguration(eavesly::NotchConfiguration& c, bool active,
                                            bool housing, const QString& id) const
{
    const std::vector<NotchDisplay> displays = connectedDisplays();
    const auto display = std::find_if(displays.begin(), displays.end(),
                                      [&](const NotchDisplay& d) { return d.id == id; });
    const bool found = display != displays.end();
    // The built-in display (notchScreens says which) takes the person's own sizes; every other
    // display its own, as the settings list it.
    const ExternalNotchSizing sizing =
        m_preferences.notchSizing(id, NotchDisplay::usesMainDisplaySizing(displays, id));
    c.plainDisplayIdleSize = idleSize(sizing.idle);
    c.expandedSize = composerSize(sizing.composer);
    double widthCap = c.expandedSize.width;

    const auto screen = screenWithID(*m_environment.screens, id);
    // The screen's visible height less 100, kept between 160 and 420: 800 gives 420, 400 gives 300
    // and 200 gives 160. With no screen found the result is 420.
    const double canvas =
        std::min(screen ? std::max(160.0, screen->visibleFrame.height - 100) : 600.0, 420.0);
    c.expandedCanvasHeight = canvas;
    c.animatesExpandedSize = false;

    const NotchState& state = m_model.state();
    const auto* attaching = std::get_if<NotchState::Attaching>(&state.value);
    if (attaching && attaching->type == AttachmentType::file) {
        c.expandedSize.height = 210;
        c.animatesExpandedSize = true;
        if (m_model.drafts().showsFileShelf()) {
            // The 64 taken off the width matches the left and right insets of 32 set in
            // applyBottomPlacementInsets.
            const double viewport = fileShelfViewportHeight(m_model.drafts().fileShelfItemCount(),
                                                            widthCap - 64, canvas);
            c.expandedSize.height = viewport + 80;
            if (active && m_model.drafts().fileShelfViewportHeight() != viewport)
                m_model.drafts().setFileShelfViewportHeight(viewport);
        }
    }
    if (attaching && attaching->type == AttachmentType::checklist) {
        double available = screen ? screen->visibleFrame.height - 64 : 636;
        // Taken off here because applyBottomPlacementInsets adds the same allowance to the height
        // afterwards. With a visible height of 900 and a dock of 70, the checklist is fitted to
        // 766 and the allowance brings the limit back to 836.
        available -= dockAllowance(c, screen);
        const ChecklistViewport metrics = checklistViewportMetrics(
            int(m_model.checklist().checklistDrafts().size()), c.expandedSize.height, available);
        c.expandedSize.height = metrics.totalHeight;
        if (active && m_model.checklist().checklistViewportHeight() != metrics.viewportHeight)
            m_model.checklist().setChecklistViewportHeight(metrics.viewportHeight);
    }
    // A rendered notice takes the place of the composer, so this comes after the file and
    // checklist branches and overrides their size. The cap follows, or the peek could become wider
    // than the notice.
    if (active && noticeRendered()) {
        c.expandedSize = {400, m_updateNotice->rendered()->whatsNew ? 216.0 : 180.0};
        widthCap = 400;
    }

    std::optional<eavesly::Rect> housingRect;
    if (housing && screen)
        housingRect = eavesly::NotchGeometry(*screen).physicalNotchRect;

    // Without a housing to hang from, the peek grows to fit its title. A laptop panel has no
    // housing on this system either, so the title is measured on every display without one.
    const bool attached = state.kind() == NotchState::Kind::attached;
    const bool measured = found && active && !housingRect;
    if (measured) {
        const double title =
            measureTextWidth(m_model.pillWaking().localizedSleepingTitle(), m_language) + 97;
        std::optional<double> summary;
        if (const auto* a = std::get_if<NotchState::Attached>(&state.value))
            summary = measureTextWidth(m_language.lookup(a->summary), m_language) + 37;
        // The width ends up as the largest of 260, the title and the summary, limited by the cap.
        // A title text of 150 gives 247 and a summary text of 250 gives 287, so the peek is 287
        // wide; without the summary it would be 260.
        double width = 260;
        if (title >= 260)
            width = std::min(std::max(title, summary.value_or(0)), widthCap);
        else if (summary && *summary >= 260)
            width = std::min(*summary, widthCap);
        // The confirmation needs 18 more, still within the cap: 287 becomes 305.
        if (attached && m_model.leaveItThere().leaveItThereConfirmation())
            width = std::min(width + 18, widthCap);
        c.peekSurfaceWidth = width;
    } else {
        c.peekSurfaceWidth = std::nullopt;
    }

    c.peekHorizontalOffset = 0;
    if (housingRect) {
        // Beside a housing 200 wide, an attached pill is 424 wide, and one in another state gets
        // the minimum of 260.
        c.collapsedWidth = eavesly::NotchCollapsedWidth::fixed(
            attached ? housingRect->width + 224 : std::max(housingRect->width, 260.0));
        c.peekHeight = attached ? 0 : 35;
    } else {
        c.collapsedWidth = eavesly::NotchCollapsedWidth::fixed(c.plainDisplayIdleSize.width);
        c.peekHeight = active && attached ? 28 : 35;
    }
}

// Makes room for the dock by enlarging the sizes fitConfiguration has just set. Run it once after
// each fit: a second run on the same configuration would add the allowance again.
void NotchPanelController::applyBottomPlacementInsets(eavesly::NotchConfiguration& c,
                                                      const QString& id) const
{
    const double allowance = dockAllowance(c, screenWithID(*m_environment.screens, id));
    c.expandedSize.height += allowance;
    if (c.expandedCanvasHeight)
        *c.expandedCanvasHeight += allowance;
    c.peekHeight += allowance;
    // The bottom inset grows by as much as the pill does, so the content keeps its room and stays
    // above the dock. With an allowance of 70, a height of 190 becomes 260 and the bottom inset
    // 82.
    c.expandedContentInsetsOverride = eavesly::EdgeInsets{
        c.placement != eavesly::NotchPlacement::top ? 12.0 : 0.0, 32, 12 + allowance, 32};
}

// Hands the compact view what it needs from its presenter. A housing width of 0 stands for a
// display without a housing.
void NotchPanelController::applyCompactLayout(PinwellCompactView* view, const QString& id) const
{
    eavesly::NotchPresenter* presenter = m_surfaces.surface(id);
    if (!presenter)
        return;
    const eavesly::NotchGeometry& geometry = presenter->geometry();
    view->setBottomAttached(presenter->configuration().placement ==
                            eavesly::NotchPlacement::bottom);
    view->setHousingWidth(geometry.hasPhysicalNotch && geometry.physicalNotchRect
                              ? geometry.physicalNotchRect->width
                              : 0);
    view->setMotion(presenter->motion());
}

eavesly::NotchMotion NotchPanelController::currentMotion() const
{
    return motion(m_preferences.notchAnimationStyle(),
                  eavesly::reduceMotionSource().shouldReduceMotion());
}

// The compact view holds a motion of its own, handed over in applyCompactLayout, so it has to be
// updated along with the presenter or the two would animate differently.
void NotchPanelController::applyMotion()
{
    for (const auto& [id, presenter] : m_surfaces.surfaces()) {
        presenter->setMotion(currentMotion());
        if (PinwellCompactView* view = compactViewOf(presenter))
            view->setMotion(presenter->motion());
    }
}

// An interaction hold applies to every pill, while a notice or an open file shelf concerns the
// active one alone.
bool NotchPanelController::pointerDismissalSuppressed(const QString& id) const
{
    const bool active = m_surfaces.activeID() == id;
    return m_interactionHoldCount > 0 || (active && noticePresented()) ||
           (active && m_model.drafts().showsFileShelf());
}

// For changes that affect this flag and leave sizes and the other settings alone.
void NotchPanelController::refreshPointerDismissalSuppression()
{
    for (const auto& [id, presenter] : m_surfaces.surfaces())
        presenter->setPointerDismissalSuppressed(pointerDismissalSuppressed(id));
}

} // namespace pinwell
