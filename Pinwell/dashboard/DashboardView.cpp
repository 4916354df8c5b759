/*
 * Builds the dashboard window's widgets and keeps them in step with the saved cues, the dashboard
 * state and the router. Callbacks from the widgets mostly change that shared state or queue work
 * on CueOperations. The signals connected in wire() then lead to refresh() and refreshContent(),
 * which read the state anew and choose the page, the side panel and the texts.
 * reconcileWithSourceCues() drops selections whose cue has left the list. Construction has to run
 * build() before wire(), since the connections use the widgets, and both before the first search,
 * reveal and refresh.
 */
#include "Pinwell/dashboard/DashboardView.h"

#include "Pinwell/composer/ComposerGlyphs.h"
#include "Pinwell/dashboard/BannerStack.h"
#include "Pinwell/dashboard/CommandPaletteView.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CueTableView.h"
#include "Pinwell/dashboard/DashboardAppearance.h"
#include "Pinwell/dashboard/DashboardEmptyState.h"
#include "Pinwell/dashboard/DashboardGlyphs.h"
#include "Pinwell/dashboard/DashboardHeader.h"
#include "Pinwell/dashboard/DashboardHeaderButton.h"
#include "Pinwell/dashboard/DashboardKeyFilter.h"
#include "Pinwell/dashboard/DashboardMotion.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardSidebar.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/DeletionFeedbackBar.h"
#include "Pinwell/dashboard/EntranceEffect.h"
#include "Pinwell/dashboard/GridCuePreview.h"
#include "Pinwell/dashboard/GridZoomControl.h"
#include "Pinwell/dashboard/InformationPanel.h"
#include "Pinwell/dashboard/PaletteLayer.h"
#include "Pinwell/dashboard/ReminderFilterClock.h"
#include "Pinwell/dashboard/SlidingColumn.h"
#include "Pinwell/details/VerifiedFilePreview.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/notch-model/WindowRequests.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Platform/Clock.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pinwell {

namespace {

// Handed to setOperationError in English, without a lookup at the place that reports it.
const QString noLongerAvailable = QStringLiteral("This cue is no longer available.");

// Keeps the order of the cues, so comparing two results with == notices a reordering as well as an
// added or removed cue, but not an edit inside a cue.
QList<QUuid> idsOf(const QList<Continuation>& cues)
{
    QList<QUuid> ids;
    ids.reserve(cues.size());
    for (const Continuation& cue : cues)
        ids.append(cue.id);
    return ids;
}

// The same reading for deleted entries, whose id sits on the cue they wrap. It feeds the
// comparison with m_deletedIDs.
QList<QUuid> idsOf(const QList<RecentlyDeletedCue>& entries)
{
    QList<QUuid> ids;
    ids.reserve(entries.size());
    for (const RecentlyDeletedCue& entry : entries)
        ids.append(entry.cue.id);
    return ids;
}

// Setting this as the whole retrieval drops the query, the type and the reminder limit in one
// change, where setting them singly would signal several times.
CueRetrieval emptyRetrieval()
{
    return {};
}

} // namespace

DashboardView::DashboardView(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_model(m_services.model),
      m_router(m_services.router), m_language(m_services.language), m_state(m_services.clock.now()),
      m_list(m_model.cues(), m_services.preferences, m_state, m_services.clock,
             m_services.timeZone),
      m_context{m_model.previews(),
                m_services.preferences,
                m_router,
                m_state,
                m_list,
                m_language,
                [clock = &m_services.clock] { return clock->now(); },
                m_services.applicationIcon
                    ? m_services.applicationIcon
                    : ApplicationIconLookup(
                          [](const std::optional<QString>&) { return std::optional<QIcon>(); }),
                m_siteIcons}
{
    setObjectName(QStringLiteral("DashboardView"));
    setMinimumSize(760, 480);
    // Installed before build(), which already takes the sidebar toggle's image from the dashboard
    // glyphs.
    installComposerGlyphs();
    installDashboardGlyphs();
    // Filled before build(), which passes them to the two lists. Grid and table differ in the
    // first action alone: activating a card opens its preview over the grid, activating a row
    // selects it for the side panel.
    m_gridActions = {[this](const QUuid& id) { openGridPreview(id); },
                     [this](const QUuid& id) { requestCueDeletion(id); },
                     [this](const QUuid& id) { showDetails(id); }};
    m_tableActions = {[this](const QUuid& id) { selectTableRow(id); },
                      [this](const QUuid& id) { requestCueDeletion(id); },
                      [this](const QUuid& id) { showDetails(id); }};
    // The starting points for the comparisons in wire(): a change signal that brings the same ids
    // in the same order causes no reconciliation.
    m_savedIDs = idsOf(m_model.cues().continuations());
    m_deletedIDs = idsOf(m_model.cues().recentlyDeletedCues());
    build();
    wire();
    // Reactions that also run when the view first appears run here, once for the life of the
    // window's controller, so closing and reopening the window keeps what was chosen.
    searchRequested();
    revealRequested(true);
    refresh();
}

// Left to the base class, the children would be deleted after this class's own members had been
// destroyed, because a base destructor runs last.
DashboardView::~DashboardView()
{
    // The views read the cue list, the state and the palette held here: they go first, while
    // those still live (a view hidden on its way out may still lay itself out).
    QList<QPointer<QObject>> children;
    // Held through QPointer because deleting one child can take another with it. Such an entry
    // reads as null by the time its turn comes, and deleting null does nothing.
    for (QObject* child : findChildren<QObject*>(Qt::FindDirectChildrenOnly))
        children.append(child);
    for (const QPointer<QObject>& child : children)
        delete child.data();
}

QDateTime DashboardView::now() const
{
    return m_services.clock.now();
}

// Lays out a row of three: the sidebar's column, the main column (header, deletion bar, pages,
// zoom control, banners) and the information column. The sidebar toggle and the palette layer are
// children of the view but stand outside the layout, so they are placed by hand in resizeEvent()
// and placeSidebarToggle().
void DashboardView::build()
{
    // Created ahead of the grid and the table, which share this one model. refresh() tells it
    // whether it is being read as cards or as rows.
    m_cueModel = new CueListModel(
        m_list, m_model.previews(), m_language, [this] { return now(); }, this);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The sidebar changes nothing by itself: its choices come back through these callbacks, and it
    // shows the outcome when refresh() calls it again.
    m_sidebar = new DashboardSidebar(
        m_state, m_list, m_language,
        {[this](const DashboardFilter& f) { selectLibraryFilter(f); },
         [this](AttachmentType t) { toggleTypeFilter(t); }, [this] { openRecentlyDeleted(); },
         [this](ReminderDateFilter r) { selectReminderFilter(r); }, [this] { openSettings(); },
         [this] { return dashboard_motion::isReduced(m_router); }},
        m_services.clock, this);
    // The sidebar sits inside a column that can slide, so showing or hiding it goes through
    // setShown() on the column and not through the sidebar's own visibility.
    m_sidebarColumn =
        new SlidingColumn(m_sidebar, SlidingColumn::Edge::leading, false, m_services.clock, this);
    m_sidebarColumn->setObjectName(QStringLiteral("SidebarColumn"));
    root->addWidget(m_sidebarColumn);
    // The sidebar toggle keeps its place at the window's leading top corner, on the header's row
    // and over the sidebar's glyphs, whether the sidebar is in or out.
    m_sidebarToggle = dashboardHeaderButton(
        m_language, dashboardGlyphImages().image(DashboardGlyph::sidebar), this);
    m_sidebarToggle->setObjectName(QStringLiteral("SidebarToggle"));
    m_sidebarToggle->setLabel(QStringLiteral("Show or hide sidebar"));
    // Flips the router's flag and no more. The column moves when the flag's change signal reaches
    // refresh(), so a change made elsewhere moves it in the same way.
    connect(m_sidebarToggle, &QAbstractButton::clicked, this,
            [this] { m_router.setIsSidebarVisible(!m_router.isSidebarVisible()); });

    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_header = new DashboardHeader(
        m_context, m_state, m_router, m_services.preferences, m_language,
        [this] { return websiteFavicons(); }, [this] { closeGridDetail(); }, m_services.clock,
        column);
    columnLayout->addWidget(m_header);
    // The bar gets a row of its own so that its margins go with it: a hidden widget takes no room
    // in a layout, and the 8 pixels below the bar vanish when the row is hidden.
    m_deletionRow = new QWidget(column);
    auto* deletionLayout = new QHBoxLayout(m_deletionRow);
    deletionLayout->setContentsMargins(28, 0, 28, 8);
    m_deletionBar =
        new DeletionFeedbackBar(m_model.cues(), m_language, m_services.clock, m_deletionRow);
    deletionLayout->addWidget(m_deletionBar);
    columnLayout->addWidget(m_deletionRow);

    // Holds four pages: grid, table, grid preview and empty state. refreshContent() decides which
    // one is current.
    m_content = new QStackedWidget(column);
    // The grid's page also holds the controls laid over its cards.
    m_gridPage = new QWidget(m_content);
    auto* gridLayout = new QVBoxLayout(m_gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new CueGridView(m_context, m_cueModel, m_state, m_gridActions, m_services.clock,
                             m_services.thumbnails, m_gridPage);
    gridLayout->addWidget(m_grid);
    m_content->addWidget(m_gridPage);
    m_tablePage = new QWidget(m_content);
    auto* tableLayout = new QVBoxLayout(m_tablePage);
    tableLayout->setContentsMargins(28, 18, 28, 0);
    tableLayout->setSpacing(0);
    m_tableHeader = new CueTableHeader(
        m_context,
        [this] {
            // A press on the header flips between newest and oldest first. The order is kept in
            // the preferences, and their change signal is what refreshes the header.
            PinwellPreferences& preferences = m_services.preferences;
            preferences.setDashboardSortOrder(preferences.dashboardSortOrder() ==
                                                      DashboardSortOrder::newest
                                                  ? DashboardSortOrder::oldest
                                                  : DashboardSortOrder::newest);
        },
        m_tablePage);
    tableLayout->addWidget(m_tableHeader);
    m_table =
        new CueTableView(m_context, m_cueModel, m_tableActions, m_services.clock, m_tablePage);
    tableLayout->addWidget(m_table, 1);
    m_content->addWidget(m_tablePage);
    // The file preview needs both services, and the bookmarks arrive as a pointer that is
    // dereferenced here. Without either of them the grid is simply left with no file preview.
    if (m_services.previewWindow && m_services.fileBookmarks)
        m_grid->setFilePreview(new VerifiedFilePreview(
            ContinuationPayload::note(QString()), QStringLiteral("Preview"), true, m_grid,
            m_services.previewWindow, *m_services.fileBookmarks, m_language, m_services.clock));
    m_preview = new GridCuePreview(
        m_context, m_services.makeInspector, [this] { closeGridDetail(); }, m_services.thumbnails,
        m_content);
    m_content->addWidget(m_preview);
    m_empty = new DashboardEmptyState(m_language, m_content);
    m_content->addWidget(m_empty);
    // The stretch of 1 hands spare height to the pages, while the rows above and below keep the
    // height they ask for.
    columnLayout->addWidget(m_content, 1);

    m_zoomRow = new QWidget(column);
    auto* zoomLayout = new QHBoxLayout(m_zoomRow);
    zoomLayout->setContentsMargins(28, 10, 28, 10);
    zoomLayout->addStretch(1);
    // Stands in its own row, again so that hiding the row in the table presentation takes the
    // margins away too.
    m_zoom = new GridZoomControl(m_state, m_router, m_language, m_services.clock, m_zoomRow);
    zoomLayout->addWidget(m_zoom);
    columnLayout->addWidget(m_zoomRow);
    m_banners = new BannerStack(m_model, m_router, m_language, column);
    columnLayout->addWidget(m_banners);
    root->addWidget(column, 1);

    // Closing the panel from inside clears the state's flag. The column slides out once that
    // change comes back through refreshContent().
    m_information = new InformationPanel(
        m_context, m_services.clock, m_services.makeInspector,
        [this] { m_state.setInspectorVisible(false); }, this);
    // The panel slides in from the trailing edge, fading in, as the content gives it room.
    m_informationColumn = new SlidingColumn(m_information, SlidingColumn::Edge::trailing, true,
                                            m_services.clock, this);
    m_informationColumn->setObjectName(QStringLiteral("InformationColumn"));
    root->addWidget(m_informationColumn);

    // Not added to the root layout, since it has to cover the whole window. fitToParent() gives it
    // its size, on each resize and again when the palette is presented.
    m_paletteLayer = new PaletteLayer([this] { closePalette(); }, this);
    m_paletteView = new CommandPaletteView(
        m_palette, m_language, [this](const PaletteAction& a) { performPaletteAction(a); },
        [this] { closePalette(); });
    m_paletteLayer->setPanel(m_paletteView);
    // Starts hidden. From here on its visibility follows isPresentedChanged in wire().
    m_paletteLayer->hide();

    m_reminderClock = new ReminderFilterClock(m_state, m_services.clock, m_services.timeZone,
                                              m_services.systemEvents, this);
    // The filter gets its knowledge of the window through these callbacks. Those that return a
    // bool report whether there was anything to act on: the one for the grid preview closes it and
    // gives true, or gives false when no preview is open.
    m_keys = new DashboardKeyFilter(
        *this,
        {[this] { return m_palette.isPresented(); }, [this] { togglePalette(); },
         [this](int step) { m_palette.move(step, paletteEntries()); },
         [this] {
             // The entries are asked for again here, so the selection is resolved against the
             // current list. With no selected entry nothing runs.
             if (const auto entry = m_palette.selectedEntry(paletteEntries()))
                 performPaletteAction(entry->action);
         },
         [this] { closePalette(); }, [this] { return m_header->escapeSearch(); },
         [this] {
             if (!m_state.isGridPreviewOpen())
                 return false;
             closeGridDetail();
             return true;
         },
         [this] {
             if (!m_router.presentedDetails())
                 return false;
             m_router.setPresentedDetails(std::nullopt);
             return true;
         },
         [this](double step) {
             // Zoom steps count in the grid presentation alone. In the table the answer is false
             // and the stored zoom stays as it was.
             if (m_state.presentation() != DashboardPresentation::grid)
                 return false;
             m_state.setGridZoom(m_state.gridZoom() + step);
             return true;
         },
         [this] { return m_services.preferences.isRecordingShortcut(); },
         [this] { window()->close(); }},
        this);
}

// Connects state to display. Qt runs the slots of one signal in the order they were connected, so
// the order below matters where a signal is connected more than once: for
// showsRecentlyDeletedChanged, stale selections are reconciled first, then the widgets are
// refreshed, then the lists scroll to their start.
void DashboardView::wire()
{
    // An icon that finishes decoding changes no cue, so repainting the two viewports is enough.
    connect(&m_siteIcons, &DecodedImages::decoded, this, [this] {
        m_grid->viewport()->update();
        m_table->viewport()->update();
    });
    if (m_services.appearance)
        connect(m_services.appearance, &DashboardAppearance::backgroundOpacityChanged, this,
                qOverload<>(&QWidget::update));
    connect(&m_state, &DashboardState::showsRecentlyDeletedChanged, this, [this] {
        if (m_state.showsRecentlyDeleted()) {
            // The queued work captures the operations object and not this view, so it can still
            // run if the view has gone by then.
            CueOperations* cues = &m_model.cues();
            cues->enqueueMutation([cues] { return cues->refreshRecentlyDeleted(); });
        }
        // Runs when entering and when leaving the deleted cues, because a selection made in one
        // list need not exist in the other.
        reconcileWithSourceCues();
    });
    connect(&m_model.cues(), &CueOperations::recentlyDeletedCuesChanged, this, [this] {
        QList<QUuid> ids = idsOf(m_model.cues().recentlyDeletedCues());
        // The signal can come without a change in which cues are listed. Equal ids mean that no
        // selection can have lost its cue.
        if (ids == m_deletedIDs)
            return;
        m_deletedIDs = std::move(ids);
        if (m_state.showsRecentlyDeleted())
            reconcileWithSourceCues();
    });
    // Matters most for an empty library: until loading has finished the empty page carries no
    // text, and this is the moment its title and message may appear.
    connect(&m_model.cues(), &CueOperations::cuesLoadedChanged, this, [this] { refreshContent(); });
    connect(&m_model.cues(), &CueOperations::continuationsChanged, this, [this] {
        // Marked before the ids are compared: an edited cue keeps its id, yet its palette entry
        // may have to read differently.
        m_paletteEntriesStale = true;
        QList<QUuid> ids = idsOf(m_model.cues().continuations());
        if (ids == m_savedIDs)
            return;
        m_savedIDs = std::move(ids);
        reconcileWithSourceCues();
    });
    connect(&m_router, &DashboardRouter::searchRequestIDChanged, this,
            &DashboardView::searchRequested);
    connect(&m_router, &DashboardRouter::searchFocusedChanged, this, [this] {
        // Focus opens the search field. Losing focus does not collapse it here, and the header is
        // refreshed in both cases.
        if (m_router.searchFocused())
            m_state.setSearchExpanded(true);
        m_header->refresh();
    });
    connect(&m_router, &DashboardRouter::revealRequestIDChanged, this,
            [this] { revealRequested(false); });
    connect(&m_router, &DashboardRouter::presentedDetailsChanged, this,
            &DashboardView::presentDetails);
    connect(&m_router, &DashboardRouter::isSidebarVisibleChanged, this, [this] { refresh(); });
    connect(&m_router, &DashboardRouter::selectedContinuationIDChanged, m_grid->viewport(),
            qOverload<>(&QWidget::update));
    connect(&m_state, &DashboardState::presentationChanged, this, [this] {
        // A grid preview does not outlive a switch of presentation. Clearing it may already
        // trigger a refresh, but if none was open nothing changes there, so refresh() is called
        // below as well.
        m_state.setGridDetailID(std::nullopt);
        m_paletteEntriesStale = true;
        refresh();
    });
    connect(&m_state, &DashboardState::pendingPermanentDeletionIDChanged, this,
            &DashboardView::askPermanentDeletion);
    // These changes can alter what cards and rows draw, so they ask for the full refresh,
    // viewports included.
    for (auto signal :
         {&DashboardState::filterChanged, &DashboardState::showsRecentlyDeletedChanged,
          &DashboardState::searchExpandedChanged, &DashboardState::inlineDetailsIDChanged,
          &DashboardState::inspectorVisibleChanged, &DashboardState::gridDetailIDChanged})
        connect(&m_state, signal, this, [this] { refresh(); });
    // The cards and rows draw nothing of the search: a new text changes them only through the
    // cues shown, and the model draws those again itself when they change.
    connect(&m_state, &DashboardState::retrievalChanged, this,
            [this] { refresh(Items::unchanged); });
    connect(&m_list, &DashboardCueList::visibleCuesChanged, this,
            [this] { refresh(Items::unchanged); });
    // A new selection of cues is read from its start.
    for (auto signal : {&DashboardState::filterChanged, &DashboardState::retrievalChanged,
                        &DashboardState::showsRecentlyDeletedChanged})
        connect(&m_state, signal, this, [this] {
            m_grid->scrollToTop();
            m_table->scrollToTop();
        });
    // Counts appear in the sidebar, so the lists and the header are left alone.
    connect(&m_list, &DashboardCueList::countsChanged, m_sidebar, &DashboardSidebar::refresh);
    connect(&m_services.preferences, &PinwellPreferences::dashboardSortOrderChanged, this,
            [this] { m_tableHeader->refresh(); });
    connect(&m_services.preferences, &PinwellPreferences::dashboardCardTextSizeChanged,
            m_grid->viewport(), qOverload<>(&QWidget::update));
    // The palette's entries are built from the paused flag, so the cached list no longer fits once
    // it flips.
    connect(&m_services.preferences, &PinwellPreferences::isPausedChanged, this,
            [this] { m_paletteEntriesStale = true; });
    connect(&m_model.previews(), &LinkPreviews::placeIconsChanged, this, [this] {
        m_grid->viewport()->update();
        m_table->viewport()->update();
    });
    // Shared by two signals and called once by hand for the starting state. The row shows while
    // feedback is wanted and an undo is still possible; when either ends, it goes.
    const auto deletionBar = [this] {
        appear(m_deletionRow,
               m_model.cues().isDeletionFeedbackVisible() && m_model.cues().canUndoCueDeletion(),
               180);
        m_deletionBar->refresh();
    };
    connect(&m_model.cues(), &CueOperations::isDeletionFeedbackVisibleChanged, this, deletionBar);
    connect(&m_model.cues(), &CueOperations::canUndoCueDeletionChanged, this, deletionBar);
    deletionBar();
    connect(&m_palette, &CommandPaletteState::queryChanged, this, [this] {
        // Marked stale even while the palette is closed, but the view is given new entries only
        // while it is open.
        m_paletteEntriesStale = true;
        if (m_palette.isPresented())
            m_paletteView->setEntries(paletteEntries());
    });
    connect(&m_palette, &CommandPaletteState::isPresentedChanged, this, [this] {
        const bool shown = m_palette.isPresented();
        // Filled, sized and raised before it becomes visible, so the first frame already has the
        // right entries and covers the widgets beneath.
        if (shown) {
            m_paletteView->setEntries(paletteEntries());
            m_paletteLayer->fitToParent();
            m_paletteLayer->raise();
        }
        m_paletteLayer->setVisible(shown);
        // With reduced motion the fade is cut to 120 milliseconds and the entrance movement is
        // left out. The movement is also skipped while the window is hidden.
        const bool reduced = dashboard_motion::isReduced(m_router);
        if (shown)
            dashboard_motion::fadeIn(m_paletteLayer,
                                     reduced ? 120 : dashboard_motion::springMilliseconds);
        if (shown && !reduced && isVisible())
            m_paletteLayer->playEntrance(m_services.clock);
        // While the palette is open, screen readers find only the palette.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != m_paletteLayer)
                setHiddenFromAccessibility(child, shown);
        // refreshContent() applies the same rule, but opening the palette does not run it, so
        // zooming is switched here too. On closing, the grid is enabled again whatever page is
        // current.
        m_grid->setZoomEnabled(!shown);
        // Focus returns to the view itself when the palette closes, since the widget that held it
        // has just been hidden.
        if (!shown)
            setFocus();
    });
    connect(&m_language, &LanguageStore::selectionChanged, this, [this] {
        // The entries contain looked-up words, so a new language makes the cached ones wrong even
        // if the query and the cues are the same.
        m_paletteEntriesStale = true;
        refresh();
    });
    // Called as the column moves, so the header's content shifts together with the sidebar and not
    // in one jump at the end.
    connect(m_sidebarColumn, &SlidingColumn::moved, this, [this](double progress) {
        m_header->setLeadingPadding(DashboardHeader::leadingPadding(progress));
    });
    // The grid's preview grows out of 98 % of its size as it clears, with the spring; the grid,
    // the table and the empty state come and go with a short fade.
    connect(m_content, &QStackedWidget::currentChanged, this, [this] {
        // Also reached during construction and while the window is closed, when there is nothing
        // to animate for.
        if (!isVisible() || dashboard_motion::isReduced(m_router))
            return;
        QWidget* page = m_content->currentWidget();
        if (page == m_preview)
            EntranceEffect::play(page, Entrance{0.98}, m_services.clock);
        else
            dashboard_motion::fadeIn(page, 160);
    });
}

// Builds the entries on demand and keeps them until something they depend on changes: the query,
// the cues, the paused flag, the presentation or the language. A new input to entries() needs a
// matching place that sets m_paletteEntriesStale. The reference points at the member, so its
// content is replaced by the next rebuild.
const QList<PaletteEntry>& DashboardView::paletteEntries()
{
    if (m_paletteEntriesStale) {
        m_paletteEntries = CommandPaletteState::entries(m_palette.query(), m_list.savedIndex(),
                                                        m_services.preferences.isPaused(),
                                                        m_state.presentation(), m_language);
        m_paletteEntriesStale = false;
    }
    return m_paletteEntries;
}

void DashboardView::appear(QWidget* widget, bool shown, int milliseconds)
{
    // Fades on the way in, and only from hidden to shown in a visible window. A child of a hidden
    // window reports itself as not visible, so without the check on the view itself each call made
    // then would start a fade.
    if (shown && !widget->isVisible() && isVisible())
        dashboard_motion::fadeIn(widget, dashboard_motion::isReduced(m_router) ? 0 : milliseconds);
    widget->setVisible(shown);
}

// Brings the whole window in line with the state. It may be called at any time and repeatedly,
// because it reads current values and does not depend on which signal led here. Items::unchanged
// spares the repaint of the grid and the table.
void DashboardView::refresh(Items items)
{
    // Compared first, so that a refresh for some other reason does not start the slide again. In a
    // hidden window the column takes its new place without animation.
    if (m_sidebarColumn->isShown() != m_router.isSidebarVisible())
        m_sidebarColumn->setShown(m_router.isSidebarVisible(),
                                  isVisible() && !dashboard_motion::isReduced(m_router));
    m_sidebar->refresh();
    // The reminder clock runs only while the window is shown.
    m_reminderClock->setActive(isVisible() && (m_router.isSidebarVisible() ||
                                               m_state.retrieval().reminderDateFilter.has_value()));
    m_header->refresh();
    m_tableHeader->refresh();
    // Set before refreshContent() brings up a page, so the page finds the model already reading
    // for cards or for rows.
    m_cueModel->setReading(m_state.presentation() == DashboardPresentation::grid
                               ? CueListModel::Reading::card
                               : CueListModel::Reading::row);
    refreshContent(items);
}

// Picks the page, then the zoom controls, then the side panel. An open grid preview comes first,
// an empty list second, and the presentation decides the rest.
void DashboardView::refreshContent(Items items)
{
    const bool grid = m_state.presentation() == DashboardPresentation::grid;
    std::optional<CueInspectorRequest> preview;
    // isGridPreviewOpen() has to imply that gridDetailID() holds a value, as it is dereferenced
    // without a further test.
    if (m_state.isGridPreviewOpen()) {
        // Copied, because the callbacks below outlive this call and must go on naming this cue
        // after the state has moved to another.
        const QUuid id = *m_state.gridDetailID();
        preview = CueInspectorRequest{id,
                                      false,
                                      true,
                                      m_state.showsRecentlyDeleted(),
                                      [this] { closeGridDetail(); },
                                      [this, id] { restoreDeletedCue(id); },
                                      [this, id] { requestCueDeletion(id); }};
        m_preview->showCue(preview);
        m_content->setCurrentWidget(m_preview);
    } else {
        // The preview leaves as it came: shrinking a little and fading over the grid.
        if (m_content->currentWidget() == m_preview && m_preview->isVisible() &&
            !dashboard_motion::isReduced(m_router))
            EntranceEffect::playLeaving(m_content->parentWidget(), m_preview->grab(),
                                        m_content->geometry(), Entrance{0.98}, m_services.clock);
        // Has to follow the grab above, which pictures the preview while it still shows its cue.
        m_preview->showCue(std::nullopt);
        if (m_list.visibleCount() == 0) {
            // Until the cue file has been read, nothing says the library is empty: while it
            // loads, and when it could not be read (the banner says why).
            if (m_model.cues().cuesLoaded())
                m_empty->setTexts(emptyStateTitle(m_state.hasSearch(), m_state.filter(),
                                                  m_state.showsRecentlyDeleted()),
                                  emptyStateMessage(m_state.hasSearch(), m_state.filter(),
                                                    m_state.showsRecentlyDeleted()));
            else
                m_empty->setTexts(QString(), QString());
            m_content->setCurrentWidget(m_empty);
        } else {
            m_content->setCurrentWidget(grid ? m_gridPage : m_tablePage);
        }
    }
    // Zooming belongs to the bare grid: not to the table, not under an open preview and not behind
    // the palette.
    m_grid->setZoomEnabled(grid && !m_state.gridDetailID() && !m_palette.isPresented());
    m_zoomRow->setVisible(grid);
    // While the details dialog is presented the panel makes way for it, although its own flag
    // stays set, so it returns when the dialog closes.
    const bool panel = m_state.isInspectorVisible() && !m_router.presentedDetails();
    if (m_informationColumn->isShown() != panel)
        m_informationColumn->setShown(panel, isVisible() && !dashboard_motion::isReduced(m_router));
    // When the panel is on its way out its cue is left in place, so it does not go blank while
    // sliding.
    if (panel) {
        std::optional<CueInspectorRequest> shown;
        // The panel follows the list: a cue the search or a filter hides is not shown.
        if (const auto id = m_state.inlineDetailsID(); id && m_list.visibleRow(*id) >= 0) {
            // Copied for the same reason as the preview's id: the callbacks are kept by the
            // panel's request.
            const QUuid cue = *id;
            shown = CueInspectorRequest{cue,
                                        true,
                                        false,
                                        m_state.showsRecentlyDeleted(),
                                        [this] { m_state.setInspectorVisible(false); },
                                        [this, cue] { restoreDeletedCue(cue); },
                                        [this, cue] { requestCueDeletion(cue); }};
        }
        m_information->showCue(shown);
    }
    // Reached after a new search text or a change of the visible cues, where the model takes care
    // of redrawing.
    if (items == Items::unchanged)
        return;
    m_grid->viewport()->update();
    m_table->viewport()->update();
}

// Drops what refers to cues no longer in the source list. It asks the source and not the visible
// rows, so a cue that is merely filtered out keeps its selection and comes back when the filter is
// lifted.
void DashboardView::reconcileWithSourceCues()
{
    m_router.reconcile(m_list.sourceCues());
    if (const auto id = m_state.inlineDetailsID(); id && !m_list.containsSource(*id))
        m_state.setInlineDetailsID(std::nullopt);
    if (const auto id = m_state.gridDetailID(); id && !m_list.containsSource(*id))
        m_state.setGridDetailID(std::nullopt);
}

// Clears the reminder limit but keeps the query and the type, so choosing a library section still
// narrows an ongoing search.
void DashboardView::selectLibraryFilter(const DashboardFilter& filter)
{
    m_state.setShowsRecentlyDeleted(false);
    m_state.setFilter(filter);
    CueRetrieval retrieval = m_state.retrieval();
    retrieval.reminderDateFilter = std::nullopt;
    m_state.setRetrieval(retrieval);
}

// The opposite choice to selectLibraryFilter(): the library filter goes back to all and the
// reminder limit is set. Query and type stay, and an open preview and the panel's cue are let go.
void DashboardView::selectReminderFilter(ReminderDateFilter filter)
{
    m_state.setShowsRecentlyDeleted(false);
    m_state.setFilter(DashboardFilter::all());
    CueRetrieval retrieval = m_state.retrieval();
    retrieval.reminderDateFilter = filter;
    m_state.setRetrieval(retrieval);
    if (m_state.gridDetailID())
        closeGridDetail();
    m_state.setInlineDetailsID(std::nullopt);
}

// Starts the deleted list without a search and without anything selected, since the earlier
// selection belongs to the saved cues. The library filter is left as it was.
void DashboardView::openRecentlyDeleted()
{
    m_state.setShowsRecentlyDeleted(true);
    m_state.setRetrieval(emptyRetrieval());
    m_router.setSelectedContinuationID(std::nullopt);
    m_router.setPresentedDetails(std::nullopt);
    m_state.setInlineDetailsID(std::nullopt);
    if (m_state.gridDetailID())
        closeGridDetail();
}

void DashboardView::toggleTypeFilter(AttachmentType type)
{
    CueRetrieval retrieval = m_state.retrieval();
    // Coming from the deleted cues, a press should always select. If files were the stored type
    // and files is pressed, clearing it first makes the comparison below fail, so files is set.
    // Within the saved cues the same second press finds files equal to files and clears the type.
    if (m_state.showsRecentlyDeleted())
        retrieval.type = std::nullopt;
    retrieval.type = retrieval.type == type ? std::nullopt : std::optional(type);
    m_state.setShowsRecentlyDeleted(false);
    m_state.setRetrieval(retrieval);
}

// Clearing the id is enough: its change signal leads to refreshContent(), which plays the leaving
// effect and returns to the page beneath.
void DashboardView::closeGridDetail()
{
    m_state.setGridDetailID(std::nullopt);
}

void DashboardView::openGridPreview(const QUuid& id)
{
    m_state.setGridDetailID(id);
    // The side panel gets the same cue, so it agrees with the preview if it is open or is opened
    // later.
    m_state.setInlineDetailsID(id);
}

void DashboardView::selectTableRow(const QUuid& id)
{
    // A row can be pressed just as its cue disappears. The error is then reported and the earlier
    // selection remains.
    if (!m_list.containsSource(id)) {
        m_model.cues().setOperationError(noLongerAvailable);
        return;
    }
    m_state.setInlineDetailsID(id);
}

// Among the deleted cues this asks first: the pending id triggers askPermanentDeletion(). Among
// the saved ones it deletes at once, as that step can be undone.
void DashboardView::requestCueDeletion(const QUuid& id)
{
    if (m_state.showsRecentlyDeleted()) {
        m_state.setPendingPermanentDeletionID(id);
        return;
    }
    // An old error is cleared and the cue marked busy right away, while the deletion itself waits
    // its turn in the queue. The queued work holds the operations object and the id, not this
    // view.
    m_model.cues().setOperationError(std::nullopt);
    m_model.cues().markBusy(id);
    CueOperations* cues = &m_model.cues();
    cues->enqueueMutation([cues, id] { return cues->deleteCue(id); });
}

// Does nothing outside the deleted list. The preview and the panel carry this callback, so it is
// also present in requests made for saved cues.
void DashboardView::restoreDeletedCue(const QUuid& id)
{
    if (m_state.showsRecentlyDeleted())
        m_model.cues().restoreFromRecentlyDeleted(id);
}

// The dialog is opened by presentDetails() when the router signals the change.
void DashboardView::showDetails(const QUuid& id)
{
    m_router.setPresentedDetails(DashboardRouter::DetailSelection{id});
}

// Runs when the pending id is set and again when it is cleared, and the second run ends at the
// test below. That test also keeps a second box from opening over one that is still waiting for an
// answer.
void DashboardView::askPermanentDeletion()
{
    const std::optional<QUuid> pending = m_state.pendingPermanentDeletionID();
    if (!pending || m_confirmation)
        return;
    auto* box = new QMessageBox(QMessageBox::Warning,
                                m_language.lookup(QStringLiteral("Delete this cue permanently?")),
                                m_language.lookup(QStringLiteral("Delete this cue permanently?")),
                                QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("PermanentDeletionConfirmation"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(m_language.lookup(
        QStringLiteral("This cannot be undone. Original files stay where they are.")));
    QPushButton* cancel =
        box->addButton(m_language.lookup(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    QPushButton* remove = box->addButton(m_language.lookup(QStringLiteral("Delete permanently")),
                                         QMessageBox::DestructiveRole);
    // Return and Escape both lead to Cancel, so a permanent deletion takes a deliberate press on
    // the other button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // open() does not wait for the answer, so the outcome arrives here. The id has to be read
    // before it is cleared, and it is cleared for either answer, which leaves the state ready for
    // the next request.
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        if (box->clickedButton() == remove)
            if (const auto id = m_state.pendingPermanentDeletionID())
                m_model.cues().permanentlyDeleteRecentlyDeleted(*id);
        m_state.setPendingPermanentDeletionID(std::nullopt);
    });
    m_confirmation = box;
    box->open();
}

// Follows the router's selection in both directions: a selection opens the dialog, none closes it.
// When the user closes the dialog, finished() clears the selection, so router and window agree
// again.
void DashboardView::presentDetails()
{
    // Comes first because the side panel gives way to the dialog, and returns after it, depending
    // on this same selection.
    refreshContent();
    const auto& selection = m_router.presentedDetails();
    if (!selection) {
        if (m_details)
            m_details->close();
        return;
    }
    if (m_details)
        return;
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("CueDetailsDialog"));
    dialog->setWindowTitle(m_language.lookup(QStringLiteral("Cue details")));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this,
            [this] { m_router.setPresentedDetails(std::nullopt); });
    m_details = dialog;
    auto* column = new QVBoxLayout(dialog);
    // The supplied view brings its own controls, so it fills the dialog without margins and no
    // button row is added.
    if (m_services.makeDetails) {
        // The details view closes itself (its close button and Escape).
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_services.makeDetails(
            selection->id, [dialog] { dialog->reject(); }, dialog));
        dialog->open();
        return;
    }
    {
        // Without a details factory the dialog falls back to plain text, title and place with an
        // empty line between. The cue is looked for among the saved ones; if it is not there, the
        // label stays empty and the dialog still opens.
        const QList<Continuation>& cues = m_model.cues().continuations();
        const auto found = std::find_if(cues.begin(), cues.end(), [&](const Continuation& cue) {
            return cue.id == selection->id;
        });
        auto* text = new QLabel(dialog);
        // Titles and places are shown letter for letter, so text that happens to look like markup
        // is not formatted.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setMinimumWidth(360);
        if (found != cues.end())
            text->setText(rowTitleText(*found, m_model.previews().linkPreview(*found), m_language) +
                          QStringLiteral("\n\n") + rowPlaceText(*found, m_language));
        column->addWidget(text);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(m_language.lookup(QStringLiteral("Close details")),
                       QDialogButtonBox::RejectRole);
    // Goes through reject(), so the finished() handler above clears the router here as well.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog->open();
}

void DashboardView::openSettings()
{
    m_model.windowRequests().requestOpenSettings();
}

void DashboardView::togglePalette()
{
    if (m_palette.isPresented()) {
        closePalette();
        return;
    }
    // Marked before presenting, because the change signal asks for the entries at once.
    m_paletteEntriesStale = true;
    m_palette.present();
}

// Focus is given up before the palette is taken away. Hiding the layer and moving focus to the
// view then happen in the slot for isPresentedChanged.
void DashboardView::closePalette()
{
    m_palette.setFocused(false);
    m_palette.setPresented(false);
}

// Carries out the chosen entry. Actions that lead to cues first leave the deleted list; switching
// the presentation, pausing and opening settings or shortcuts leave it showing.
void DashboardView::performPaletteAction(const PaletteAction& action)
{
    using Kind = PaletteAction::Kind;
    if (action.kind != Kind::view && action.kind != Kind::pause && action.kind != Kind::settings &&
        action.kind != Kind::shortcuts)
        m_state.setShowsRecentlyDeleted(false);
    // Taken before the palette closes, so the search action below does not depend on the query
    // surviving that.
    const QString query = m_palette.query();
    closePalette();
    // For the actions that replace the list's content: the preview and the panel's cue may not be
    // part of the new list.
    const auto leaveDetails = [this] {
        if (m_state.gridDetailID())
            closeGridDetail();
        m_state.setInlineDetailsID(std::nullopt);
    };
    switch (action.kind) {
    case Kind::cue:
        // reveal() answers whether it could find the cue, which may have been deleted since the
        // entries were built.
        if (!m_router.reveal(action.cue, m_model.cues().continuations()))
            m_model.cues().setOperationError(noLongerAvailable);
        break;
    case Kind::searchAll: {
        m_state.setFilter(DashboardFilter::all());
        CueRetrieval retrieval;
        retrieval.query = action.text;
        // Set before the search request, because searchRequested() keeps the query it finds in the
        // retrieval and drops the rest.
        m_state.setRetrieval(retrieval);
        leaveDetails();
        // Focus has to be set before the request id: searchRequested() returns at once when the
        // search is not focused. A fresh id makes each request a change, even with the same text.
        m_router.setSearchFocused(true);
        m_router.setSearchRequestID(QUuid::createUuid());
        break;
    }
    case Kind::library:
        m_state.setFilter(action.library);
        m_state.setRetrieval(emptyRetrieval());
        leaveDetails();
        break;
    case Kind::type: {
        m_state.setFilter(DashboardFilter::all());
        CueRetrieval retrieval;
        retrieval.type = action.type;
        m_state.setRetrieval(retrieval);
        leaveDetails();
        break;
    }
    case Kind::view:
        m_state.setPresentation(action.presentation);
        break;
    case Kind::pause:
        m_services.preferences.setIsPaused(action.pause);
        break;
    case Kind::search:
        // The same order as for searching everything: text, then focus, then request. Limits by
        // type or reminder fall away inside searchRequested().
        m_state.setQuery(query);
        m_router.setSearchFocused(true);
        m_router.setSearchRequestID(QUuid::createUuid());
        break;
    case Kind::all:
        m_state.setFilter(DashboardFilter::all());
        m_state.setRetrieval(emptyRetrieval());
        break;
    case Kind::settings:
        openSettings();
        break;
    case Kind::shortcuts:
        m_model.windowRequests().requestOpenShortcutSettings();
        break;
    }
}

// Widens the list to all saved kinds for a search: the library filter, type and reminder limit go,
// the typed query stays. Without focus there is no search to answer, which is the usual case for
// the call in the constructor.
void DashboardView::searchRequested()
{
    if (!m_router.searchFocused())
        return;
    m_state.setFilter(DashboardFilter::all());
    CueRetrieval retrieval;
    retrieval.query = m_state.retrieval().query;
    m_state.setRetrieval(retrieval);
    m_state.setSearchExpanded(true);
}

// Answers the router's request to show a cue or a kind of cue. `initial` marks the constructor's
// call, which leaves an already chosen deleted list alone; a later request always leaves that
// list.
void DashboardView::revealRequested(bool initial)
{
    if (initial && m_state.showsRecentlyDeleted())
        return;
    m_state.setShowsRecentlyDeleted(false);
    // Filter, query and reminder limit are dropped so that they cannot hide the cue to be
    // revealed. A requested type is the one limit that remains.
    m_state.setFilter(DashboardFilter::all());
    CueRetrieval retrieval;
    retrieval.type = m_router.requestedLibraryType();
    m_state.setRetrieval(retrieval);
    // Cleared before looking for a selection, so a request without a cue, or with one that is
    // gone, does not leave the previous cue open.
    m_state.setInlineDetailsID(std::nullopt);
    m_state.setGridDetailID(std::nullopt);
    const std::optional<QUuid> selected = m_router.selectedContinuationID();
    if (!selected)
        return;
    if (!m_list.containsSource(*selected)) {
        m_model.cues().setOperationError(noLongerAvailable);
        return;
    }
    m_state.setInlineDetailsID(selected);
    // In the grid the cue is opened in the large preview too; in the table, selection and panel
    // are enough.
    if (m_state.presentation() == DashboardPresentation::grid)
        m_state.setGridDetailID(selected);
    m_state.setInspectorVisible(true);
    // Brought to the middle of the list once the list has been laid out.
    QMetaObject::invokeMethod(
        this,
        [this, id = *selected] {
            // Read when the queued call runs, as the window may have been shown in between. Both
            // lists are scrolled so that the other is in place after a switch of presentation, but
            // a hidden one jumps without animation. The call is dropped if the view is destroyed
            // first.
            const bool animated = isVisible() && !dashboard_motion::isReduced(m_router);
            m_grid->scrollToCue(id, animated && m_grid->isVisible());
            m_table->scrollToCue(id, animated && m_table->isVisible());
        },
        Qt::QueuedConnection);
}

// Maps "Website: " plus a domain to icon data. Icons from link previews come first, and stored
// place icons fill in the domains that are still missing.
QHash<QString, QByteArray> DashboardView::websiteFavicons() const
{
    QHash<QString, QByteArray> favicons;
    const QString prefix = QStringLiteral("Website: ");
    for (const Continuation& cue : m_model.cues().continuations()) {
        const std::optional<QString> domain = BrowserPageContext::domainOf(cue.context.urlString);
        const auto* link = cue.payload.as<ContinuationPayload::Link>();
        // A cue counts if it is a link and was saved from a page whose domain is known.
        if (!domain || !link)
            continue;
        const auto preview = m_model.previews().linkPreviews().constFind(cue.id);
        // The preview must belong to the link's present address, and that link must lead to the
        // domain it was saved from. A cue saved on site A that links to site B is skipped, or B's
        // icon would stand for A. When several cues share a domain, the last one replaces the
        // others.
        if (preview == m_model.previews().linkPreviews().cend() ||
            preview->originalURL != link->url ||
            BrowserPageContext::domainOf(preview->originalURL) != domain || !preview->favicon)
            continue;
        favicons.insert(prefix + *domain, *preview->favicon);
    }
    for (auto it = m_model.previews().placeIcons().cbegin();
         it != m_model.previews().placeIcons().cend(); ++it)
        if (!favicons.contains(prefix + it.key()))
            favicons.insert(prefix + it.key(), it.value());
    return favicons;
}

void DashboardView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopped directly, since hiding does not run refresh(), where the clock is otherwise
    // switched.
    m_reminderClock->setActive(false);
}

void DashboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up with what depends on visibility, above all the reminder clock, which hideEvent()
    // stopped.
    refresh();
    // The deleted cues may have changed while the window was closed, so a list that is about to be
    // seen is read again.
    if (m_state.showsRecentlyDeleted()) {
        CueOperations* cues = &m_model.cues();
        cues->enqueueMutation([cues] { return cues->refreshRecentlyDeleted(); });
    }
    // The router's selection may have been made while the window was hidden. It is taken over if
    // its cue is still in the list.
    if (const auto selected = m_router.selectedContinuationID();
        selected && m_list.containsSource(*selected))
        m_state.setInlineDetailsID(selected);
    m_model.previews().requestPlaceIcons();
}

QSize DashboardView::sizeHint() const
{
    // Tall enough for the whole sidebar, but not below the minimum: if its rows need 620 the hint
    // is 760 by 620, if they need 400 it stays 760 by 480.
    return {minimumWidth(), std::max(minimumHeight(), m_sidebar->heightShowingEveryRow())};
}

void DashboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSidebarToggle();
    // The layer is in no layout, so it would keep its old size while the window grows around it.
    m_paletteLayer->fitToParent();
}

void DashboardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The toggle's position is computed and not laid out, so it does not switch sides by itself
    // when the interface changes direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeSidebarToggle();
}

void DashboardView::placeSidebarToggle()
{
    // Centred 37 points in from the leading edge and 32 below the top.
    QRect place(QPoint(), m_sidebarToggle->sizeHint());
    // Counted from the right edge when the interface runs right to left: in a window 1000 wide the
    // centre lies at 963 instead of 37.
    place.moveCenter(QPoint(layoutDirection() == Qt::RightToLeft ? width() - 37 : 37, 32));
    m_sidebarToggle->setGeometry(place);
    // The toggle goes above the sidebar it overlaps, and the palette layer is raised last so that
    // an open palette covers the toggle too.
    m_sidebarToggle->raise();
    m_paletteLayer->raise();
}

void DashboardView::paintEvent(QPaintEvent*)
{
    // The window is see-through where a compositor runs, so the backdrop's opacity shows the
    // desktop behind it; without one the window stays black.
    QPainter painter(this);
    QColor backdrop(Qt::black);
    if (m_services.appearance)
        backdrop.setAlphaF(float(m_services.appearance->backgroundOpacity()));
    // Source mode writes the colour with its alpha in place of what was there. Blending would mix
    // it with the existing pixels, and the window would not get the chosen opacity.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), backdrop);
}

} // namespace pinwell
