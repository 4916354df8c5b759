#pragma once

#include "Pinwell/languages/AppLanguage.h"
#include "Pinwell/storage/PreferenceValues.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QMenu;

namespace pinwell {

class DashboardCueList;
class DashboardRouter;
class DashboardState;
class HoverLabel;
class LanguageStore;
class PinwellIconButton;
class PinwellNativeTextField;
class PinwellPreferences;
class PresentationPicker;
class SpringMotion;
struct CueViewContext;
namespace platform {
class Clock;
}

// The row above the list: the title of the selection with the number of cues shown, the grid/list
// picker, and the toolbar ("Return to grid" while a cue is open in the grid, the information
// toggle, the place filter, the sort menu and the search field). The search field opens from its
// button to 180 points and closes back to the button with a spring.
class DashboardHeader : public QWidget {
    Q_OBJECT
public:
    // Site icons by place text ("Website: host"), for the place menu.
    using Favicons = std::function<QHash<QString, QByteArray>()>;

    DashboardHeader(const CueViewContext& context, DashboardState& state, DashboardRouter& router,
                    PinwellPreferences& preferences, LanguageStore& language, Favicons favicons,
                    std::function<void()> closeGridDetail, platform::Clock& clock,
                    QWidget* parent = nullptr);

    static constexpr int searchClosedWidth = 32;
    static constexpr int searchOpenWidth = 180;
    // The open field gives way to a header short of room, down to this width.
    static constexpr int searchMinimumWidth = 80;

    // Everything shown from the current state.
    void refresh();
    // How far the row starts from the leading edge: 28 points beside the sidebar, 160 without
    // it (room for the sidebar toggle), and the points between while the sidebar slides.
    void setLeadingPadding(int padding);
    static int leadingPadding(double sidebarShown);
    // While the search field holds the keyboard focus, Escape does what its close button does
    // (clears the text, or else closes the field) and answers true; otherwise false.
    bool escapeSearch();

    // The header's three pieces on one row when they fit around the centred picker, otherwise
    // the toolbar on a second row; sizes exclude the header's own padding.
    struct Placement {
        QRect leading;
        QRect centre;
        QRect trailing;
        int height = 0;
    };
    static Placement place(const QSize& leading, const QSize& centre, const QSize& trailing,
                           int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    PinwellNativeTextField* searchField() const { return m_search; }

private:
    void relabel();
    void layoutPieces();
    QSize wholeLeadingSize() const;
    void fitLeading(int room);
    void rebuildPlaceMenu();
    void closeSearch();
    void applySearchWidth(double width);
    // The width the open field may take: 180 points, less what the toolbar lacks, at least 80.
    int searchRoom() const;

    // What the labels and the sort menu show; they are made again only when it changes.
    struct LabelState {
        AppLanguage language;
        bool inspectorShown;
        std::optional<QString> place;
        DashboardSortOrder order;
        bool hasQuery;
        bool operator==(const LabelState&) const = default;
    };

    // What the count shows; it is written again only when it changes.
    struct CountLabel {
        qsizetype count;
        AppLanguage language;
        bool operator==(const CountLabel&) const = default;
    };

    const CueViewContext& m_context;
    DashboardState& m_state;
    DashboardRouter& m_router;
    PinwellPreferences& m_preferences;
    LanguageStore& m_language;
    Favicons m_favicons;
    QWidget* m_leading = nullptr;
    QWidget* m_trailing = nullptr;
    int m_leadingPadding = 28;
    QLabel* m_title;
    QString m_titleText;
    int m_titleWidth = 0;
    QLabel* m_count;
    PresentationPicker* m_picker;
    PinwellIconButton* m_returnToGrid;
    PinwellIconButton* m_info;
    // The information toggle's hover label, made when the pointer first comes over the toggle.
    HoverLabel* m_infoHover = nullptr;
    PinwellIconButton* m_place;
    QMenu* m_placeMenu;
    PinwellIconButton* m_sort;
    QMenu* m_sortMenu;
    QWidget* m_searchBox;
    QWidget* m_searchRow;
    SpringMotion* m_searchWidth;
    PinwellIconButton* m_searchButton;
    PinwellNativeTextField* m_search;
    PinwellIconButton* m_searchClose;
    std::optional<LabelState> m_labelled;
    std::optional<CountLabel> m_counted;
};

} // namespace pinwell
