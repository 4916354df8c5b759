#pragma once

#include "Pinwell/dashboard/CommandPaletteState.h"
#include "Pinwell/dashboard/CueActions.h"
#include "Pinwell/dashboard/CueInspectorSlot.h"
#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/ui-kit/SiteIcon.h"

#include <QPointer>
#include <QTimeZone>
#include <QWidget>

class QStackedWidget;

namespace pinwell {

class BannerStack;
class DashboardAppearance;
class CommandPaletteView;
class CueFileThumbnailCache;
class CueGridView;
class CueListModel;
class CueTableHeader;
class CueTableView;
class DashboardEmptyState;
class DashboardHeader;
class DashboardKeyFilter;
class DashboardRouter;
class DashboardSidebar;
class DeletionFeedbackBar;
class FilePreviewWindow;
class GridCuePreview;
class GridZoomControl;
class InformationPanel;
class LanguageStore;
class PaletteLayer;
class PinwellIconButton;
class PinwellPreferences;
class ReminderFilterClock;
class SlidingColumn;
namespace platform {
class Clock;
class FileBookmarks;
class SystemEvents;
} // namespace platform

// The dashboard window's content: the sidebar, the header, the grid or table of cues (or the
// grid's preview of one cue, or the empty state), the deletion bar, the zoom control, the
// information panel, the banners and the command palette. It owns the dashboard's state for the
// life of the window's controller, answers the router's requests and carries out every choice
// through the notch controller. Main thread only.
class DashboardView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        CueWindowModel model;
        PinwellPreferences& preferences;
        DashboardRouter& router;
        LanguageStore& language;
        platform::Clock& clock;
        std::function<QTimeZone()> timeZone;
        platform::SystemEvents* systemEvents = nullptr;
        ApplicationIconLookup applicationIcon;
        // The inspector of the details views; none shows a plain summary of the cue.
        CueInspectorFactory makeInspector;
        // The details of one cue, shown in a window-modal dialog; `close` ends the dialog. None
        // shows a plain summary.
        std::function<QWidget*(const QUuid&, std::function<void()> close, QWidget* parent)>
            makeDetails;
        // The look shared with the settings window; none keeps the backdrop fully opaque.
        DashboardAppearance* appearance = nullptr;
        // File pictures for the grid's preview; none shows a file's type icon only.
        CueFileThumbnailCache* thumbnails = nullptr;
        // Where a file card's Preview button shows the file; none leaves file cards without one.
        FilePreviewWindow* previewWindow = nullptr;
        const platform::FileBookmarks* fileBookmarks = nullptr;
    };

    explicit DashboardView(Services services, QWidget* parent = nullptr);
    ~DashboardView() override;

    DashboardState& state() { return m_state; }
    const DashboardCueList& list() const { return m_list; }
    CommandPaletteState& palette() { return m_palette; }
    // The palette's entries for the current text, worked out once per change of their inputs.
    const QList<PaletteEntry>& paletteEntries();

    // What the sidebar, cards, rows and palette do.
    void selectLibraryFilter(const DashboardFilter& filter);
    void selectReminderFilter(ReminderDateFilter filter);
    void openRecentlyDeleted();
    void toggleTypeFilter(AttachmentType type);
    void closeGridDetail();
    void openGridPreview(const QUuid& id);
    void selectTableRow(const QUuid& id);
    void requestCueDeletion(const QUuid& id);
    void restoreDeletedCue(const QUuid& id);
    void showDetails(const QUuid& id);
    void togglePalette();
    void closePalette();
    void performPaletteAction(const PaletteAction& action);
    void reconcileWithSourceCues();
    // Site icons for the place menu, by place text; a link preview's icon wins over a cached one.
    QHash<QString, QByteArray> websiteFavicons() const;

    // Tall enough for every row of the sidebar to show without scrolling, in the chosen
    // language; the window opens at least this tall where the screen has room.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void wire();
    // What the cards and rows draw, besides the cues themselves, may have changed: they are
    // drawn again.
    enum class Items { redrawn, unchanged };
    void refresh(Items items = Items::redrawn);
    void refreshContent(Items items = Items::redrawn);
    // Shows or hides a part of the window; a part that appears fades in over `milliseconds`
    // (at once when motion is reduced or the window is not shown).
    void appear(QWidget* widget, bool shown, int milliseconds);
    void revealRequested(bool initial);
    void searchRequested();
    void askPermanentDeletion();
    void presentDetails();
    void openSettings();
    void placeSidebarToggle();
    QDateTime now() const;

    Services m_services;
    CueWindowModel m_model;
    DashboardRouter& m_router;
    LanguageStore& m_language;
    DashboardState m_state;
    DashboardCueList m_list;
    CommandPaletteState m_palette;
    // Site icons arrive reduced to at most 64 pixels; anything much larger is left out. They are
    // kept as every view shows them: a dark, thin icon on its light plate.
    DecodedImages m_siteIcons{64 * 1024, 256, 64, &legibleIcon};
    CueViewContext m_context;
    CueActions m_gridActions;
    CueActions m_tableActions;
    CueListModel* m_cueModel = nullptr;
    DashboardSidebar* m_sidebar = nullptr;
    SlidingColumn* m_sidebarColumn = nullptr;
    PinwellIconButton* m_sidebarToggle = nullptr;
    DashboardHeader* m_header = nullptr;
    DeletionFeedbackBar* m_deletionBar = nullptr;
    QWidget* m_deletionRow = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_gridPage = nullptr;
    CueGridView* m_grid = nullptr;
    QWidget* m_tablePage = nullptr;
    CueTableHeader* m_tableHeader = nullptr;
    CueTableView* m_table = nullptr;
    GridCuePreview* m_preview = nullptr;
    DashboardEmptyState* m_empty = nullptr;
    QWidget* m_zoomRow = nullptr;
    GridZoomControl* m_zoom = nullptr;
    InformationPanel* m_information = nullptr;
    SlidingColumn* m_informationColumn = nullptr;
    BannerStack* m_banners = nullptr;
    PaletteLayer* m_paletteLayer = nullptr;
    CommandPaletteView* m_paletteView = nullptr;
    ReminderFilterClock* m_reminderClock = nullptr;
    DashboardKeyFilter* m_keys = nullptr;
    QPointer<QWidget> m_confirmation;
    QPointer<QWidget> m_details;
    QList<QUuid> m_savedIDs;
    QList<QUuid> m_deletedIDs;
    QList<PaletteEntry> m_paletteEntries;
    bool m_paletteEntriesStale = true;
    QUuid m_lastReveal;
};

} // namespace pinwell
