/*
 * Builds the dashboard's left column once, then keeps its words and marks up to date. The
 * constructor creates sections of rows inside a scroll area, with Settings below it, and connects
 * each row's click to one of the actions. relabel() sets the translated texts and runs again when
 * the language changes, while refresh() copies counts and selection from the cue list and the
 * state. A click changes nothing here by itself: the new marks appear at the next refresh().
 */
#include "Pinwell/dashboard/DashboardSidebar.h"

#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/SidebarRow.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pinwell {

namespace {

constexpr int settingsGap = 8;

} // namespace

// The state, the list and the language store are held by reference and must outlive the sidebar.
// The click handlers call their actions without testing them, and calling an empty std::function
// throws, so each one needs a target.
DashboardSidebar::DashboardSidebar(const DashboardState& state, const DashboardCueList& list,
                                   LanguageStore& language, Actions actions, platform::Clock& clock,
                                   QWidget* parent)
    : QWidget(parent), m_state(state), m_list(list), m_language(language),
      m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("DashboardSidebar"));
    // A surface 260 points wide with 10 points of room on every side.
    setFixedWidth(surfaceWidth + 2 * margin);
    auto* column = new QVBoxLayout(this);
    // The surface starts 10 points in, so the first title gets 40 points of room below the
    // surface's top edge and the Settings row 8 above its bottom edge.
    column->setContentsMargins(margin, margin + 40, margin, margin + 8);
    column->setSpacing(0);
    // The libraries, types, Recently Deleted and reminders scroll when the window is too low for
    // them; the Settings row stays at the bottom.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SidebarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars hidden the rows can still be scrolled with the wheel.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sections widget follows the viewport's size, so rows take its full width and the stretch
    // at their end absorbs spare height.
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* sections = new QWidget(m_scroll->viewport());
    sections->setObjectName(QStringLiteral("SidebarSections"));
    // The sections follow one another 18 points apart; within a section the title and the rows
    // stand 4 points apart.
    m_sections = new QVBoxLayout(sections);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    column->addWidget(m_scroll, 1);

    QVBoxLayout* layout = addSection("Library", true);
    // The order of this table is a contract with refresh(), which pairs the rows with their counts
    // by position: all, waiting, later, done. Reorder or extend both together.
    const struct {
        const char* title;
        Hugeicon icon;
        DashboardFilter filter;
    } libraries[] = {{"All", Hugeicon::all, DashboardFilter::all()},
                     {"Waiting", Hugeicon::active, DashboardFilter::active()},
                     {"Later", Hugeicon::later, DashboardFilter::later()},
                     {"Done", Hugeicon::done, DashboardFilter::done()}};
    for (const auto& entry : libraries) {
        auto* row = new SidebarRow(SidebarRow::Kind::library, QString::fromUtf8(entry.title),
                                   entry.icon, language, this);
        // The click handler outlives this local table, so it captures its own copy of the filter.
        const DashboardFilter filter = entry.filter;
        connect(row, &SidebarRow::clicked, this,
                [this, filter] { m_actions.selectLibrary(filter); });
        layout->addWidget(row);
        m_libraryRows.append({row, filter});
    }
    layout = addSection("Type", false);
    for (AttachmentType type : allCases<AttachmentType>()) {
        auto* row =
            new SidebarRow(SidebarRow::Kind::type, kindWord(type), kindIcon(type), language, this);
        // The handler only passes the type on. Whether the click sets or clears the type filter is
        // decided by the action, and the row's mark follows from the state.
        connect(row, &SidebarRow::clicked, this, [this, type] { m_actions.toggleType(type); });
        layout->addWidget(row);
        m_typeRows.append({row, type});
    }
    layout = addSection("Recovery", false);
    m_recentlyDeleted =
        new SidebarRow(SidebarRow::Kind::library, QStringLiteral("Recently Deleted"),
                       Hugeicon::delete_, language, this);
    connect(m_recentlyDeleted, &SidebarRow::clicked, this,
            [this] { m_actions.openRecentlyDeleted(); });
    layout->addWidget(m_recentlyDeleted);
    layout = addSection("Reminder", false);
    // As with the libraries, refresh() matches these rows to overdue, dueToday and upcoming by
    // position.
    const struct {
        const char* title;
        Hugeicon icon;
        ReminderDateFilter filter;
    } reminders[] = {{"Overdue", Hugeicon::notifications, ReminderDateFilter::overdue},
                     {"Due today", Hugeicon::reminderToday, ReminderDateFilter::dueToday},
                     {"Upcoming", Hugeicon::reminderUpcoming, ReminderDateFilter::upcoming}};
    for (const auto& entry : reminders) {
        auto* row = new SidebarRow(SidebarRow::Kind::library, QString::fromUtf8(entry.title),
                                   entry.icon, language, this);
        const ReminderDateFilter filter = entry.filter;
        connect(row, &SidebarRow::clicked, this,
                [this, filter] { m_actions.selectReminder(filter); });
        layout->addWidget(row);
        m_reminderRows.append({row, filter});
    }
    // Takes the height left over in a tall window, so the sections stay together at the top
    // instead of spreading out.
    m_sections->addStretch(1);
    m_scroll->setWidget(sections);
    // Handed to the scroll view the rows would fill their background; they lie on the surface.
    sections->setAutoFillBackground(false);
    // Settings belongs to the outer column rather than to the sections, so it does not scroll. It
    // must exist before relabel() runs, which sets its tooltip.
    m_settings = new SidebarRow(SidebarRow::Kind::library, QStringLiteral("Settings"),
                                Hugeicon::settings, language, this);
    connect(m_settings, &SidebarRow::clicked, this, [this] { m_actions.openSettings(); });
    // Rows scrolled under the fold end a little above Settings instead of touching it.
    column->addSpacing(settingsGap);
    column->addWidget(m_settings);
    // The libraries' rows fade their hover fill in and out; the type rows change at once.
    for (SidebarRow* row : findChildren<SidebarRow*>())
        if (row->kind() == SidebarRow::Kind::library)
            row->setHoverMotion(clock, m_actions.reducedMotion);

    // Only the language is followed by a connection made here. Changes to the state or the counts
    // show after someone calls refresh().
    connect(&language, &LanguageStore::selectionChanged, this, &DashboardSidebar::relabel);
    // The section titles are created without text and get their first words from this call.
    relabel();
    refresh();
}

// Creates the title label and a layout for the rows, and places both below the earlier sections.
// The first section gets no gap above it; later ones get 18 points. The label's parent starts as
// the sidebar and becomes the sections widget once the layout is attached, as Qt reparents the
// widgets of a nested layout.
QVBoxLayout* DashboardSidebar::addSection(const char* title, bool first)
{
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(19, 0, 19, 5);
    pinwellWindowText(label, PinwellTextStyle::metadataMedium, PinwellPalette::grey540(),
                      std::nullopt, m_language);
    auto* section = new QVBoxLayout;
    section->setSpacing(4);
    section->addWidget(label);
    if (!first)
        m_sections->addSpacing(18);
    m_sections->addLayout(section);
    // The English title is kept beside its label because it is the lookup key for each later
    // language change; the label's own text may already be translated.
    m_sectionTitles.append({label, QString::fromUtf8(title)});
    return section;
}

void DashboardSidebar::relabel()
{
    for (const auto& [label, title] : m_sectionTitles)
        label->setText(m_language.lookup(title, QStringLiteral("sidebar section")));
    // The search goes through all descendants, so it finds the rows inside the scroll area as well
    // as Settings.
    for (SidebarRow* row : findChildren<SidebarRow*>())
        row->relabel();
    setPlainToolTip(m_settings, m_language.lookup(QStringLiteral("Open Pinwell Settings")));
    update();
}

int DashboardSidebar::heightShowingEveryRow() const
{
    // Uses the size hint of the scrolled content rather than the scroll area's present height, so
    // the answer does not depend on how tall the window is now. The margins add 50 points above
    // and 18 below, and the gap over Settings adds 8.
    const QMargins around = layout()->contentsMargins();
    return around.top() + m_scroll->widget()->sizeHint().height() + settingsGap +
           m_settings->sizeHint().height() + around.bottom();
}

// Marks follow a precedence: Recently Deleted suppresses every other mark, and a reminder filter
// suppresses the library mark. The type mark yields only to Recently Deleted, so Done and a type
// can be marked together.
void DashboardSidebar::refresh()
{
    const SidebarCounts& counts = m_list.counts();
    const bool deleted = m_state.showsRecentlyDeleted();
    const auto& reminder = m_state.retrieval().reminderDateFilter;
    const int libraryCounts[] = {counts.all, counts.waiting, counts.later, counts.done};
    for (qsizetype i = 0; i < m_libraryRows.size(); ++i) {
        auto& [row, filter] = m_libraryRows[i];
        row->setCount(libraryCounts[i]);
        row->setSelected(!deleted && !reminder && m_state.filter() == filter);
    }
    for (auto& [row, type] : m_typeRows) {
        // The type's numeric value is the index into the counts, so that array needs an entry for
        // each attachment type.
        row->setCount(counts.types[std::size_t(type)]);
        row->setSelected(!deleted && m_state.retrieval().type == type);
    }
    m_recentlyDeleted->setCount(counts.recentlyDeleted);
    m_recentlyDeleted->setSelected(deleted);
    const int reminderCounts[] = {counts.overdue, counts.dueToday, counts.upcoming};
    for (qsizetype i = 0; i < m_reminderRows.size(); ++i) {
        auto& [row, filter] = m_reminderRows[i];
        row->setCount(reminderCounts[i]);
        // An unset reminder filter equals no row's filter, so none of the three is marked then.
        row->setSelected(!deleted && reminder == filter);
    }
}

void DashboardSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills only the surface: the widget is 280 points wide, and insetting by the margin on each
    // side leaves 260. The child rows paint on top of it.
    controls::fillPath(painter,
                       controls::continuousRoundedRect(
                           QRectF(rect()).adjusted(margin, margin, -margin, -margin), 16),
                       PinwellPalette::grey071());
}

} // namespace pinwell
