#pragma once

#include "Pinwell/dashboard/DashboardFilter.h"
#include "Pinwell/model/CueRetrieval.h"

#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace pinwell {

class DashboardCueList;
class DashboardState;
class LanguageStore;
class SidebarRow;
namespace platform {
class Clock;
}

// The dashboard's left column: the libraries, the type filters, Recently Deleted and the
// reminder filters, each with its count, and the Settings row at the bottom. It shows the
// dashboard's state and counts and hands every choice to `Actions`.
class DashboardSidebar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const DashboardFilter&)> selectLibrary;
        std::function<void(AttachmentType)> toggleType;
        std::function<void()> openRecentlyDeleted;
        std::function<void(ReminderDateFilter)> selectReminder;
        std::function<void()> openSettings;
        // Whether motion is reduced now (hover fades then change at once).
        std::function<bool()> reducedMotion;
    };

    DashboardSidebar(const DashboardState& state, const DashboardCueList& list,
                     LanguageStore& language, Actions actions, platform::Clock& clock,
                     QWidget* parent = nullptr);

    // The sidebar's surface, and the room around it.
    static constexpr int surfaceWidth = 260;
    static constexpr int margin = 10;

    // Counts and selection marks from the current state.
    void refresh();
    // How tall the sidebar is when every row shows without scrolling, in the chosen language.
    int heightShowingEveryRow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relabel();
    // Adds a section's title and answers the layout its rows go into.
    QVBoxLayout* addSection(const char* title, bool first);

    const DashboardState& m_state;
    const DashboardCueList& m_list;
    LanguageStore& m_language;
    Actions m_actions;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QList<std::pair<QLabel*, QString>> m_sectionTitles;
    QList<std::pair<SidebarRow*, DashboardFilter>> m_libraryRows;
    QList<std::pair<SidebarRow*, AttachmentType>> m_typeRows;
    SidebarRow* m_recentlyDeleted = nullptr;
    QList<std::pair<SidebarRow*, ReminderDateFilter>> m_reminderRows;
    SidebarRow* m_settings = nullptr;
};

} // namespace pinwell
