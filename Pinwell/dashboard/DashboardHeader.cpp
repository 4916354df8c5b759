/*
 * Lays out the dashboard's top bar and ties its controls to the shared state, router and
 * preferences. Controls write to those objects, and `refresh` reads them back into the title,
 * count, picker and search field, so the widgets hold no choice of their own. `relabel` redoes the
 * words and the sort menu when something they depend on has changed. Geometry runs through
 * `applySearchWidth`, which sizes the search box, and `layoutPieces`, which puts the title group,
 * picker and buttons on one row or two; the search box has to be sized first because it is part of
 * the width being placed.
 */
#include "Pinwell/dashboard/DashboardHeader.h"

#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardHeaderButton.h"
#include "Pinwell/dashboard/DashboardMotion.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/dashboard/HoverLabel.h"
#include "Pinwell/dashboard/PresentationPicker.h"
#include "Pinwell/dashboard/SpringMotion.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/MenuItemDescription.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/SiteIcon.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace pinwell {

namespace {

// A place menu row's 16-point icon, drawn by `paint` as every view draws it.
QIcon placeRowIcon(qreal ratio, const std::function<void(QPainter&, const QRectF&)>& paint)
{
    // The pixmap holds device pixels while the painter works in points: at a ratio of 2 it is 32 x
    // 32 pixels, and `paint` still draws in a 16 x 16 square.
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, 16, 16));
    return QIcon(pixmap);
}

QLabel* plainLabel(QWidget* parent, PinwellTextStyle style, const QColor& color,
                   const LanguageStore& language)
{
    auto* label = new QLabel(parent);
    // Plain text keeps a title that happens to contain markup characters from being read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    pinwellWindowText(label, style, color, std::nullopt, language);
    return label;
}

} // namespace

DashboardHeader::DashboardHeader(const CueViewContext& context, DashboardState& state,
                                 DashboardRouter& router, PinwellPreferences& preferences,
                                 LanguageStore& language, Favicons favicons,
                                 std::function<void()> closeGridDetail, platform::Clock& clock,
                                 QWidget* parent)
    : QWidget(parent), m_context(context), m_state(state), m_router(router),
      m_preferences(preferences), m_language(language), m_favicons(std::move(favicons)),
      m_title(plainLabel(this, PinwellTextStyle::emptyTitle, PinwellPalette::grey950(), language)),
      m_count(plainLabel(this, PinwellTextStyle::metadata, PinwellPalette::grey540(), language)),
      m_picker(new PresentationPicker(
          language, [&state](DashboardPresentation p) { state.setPresentation(p); }, this)),
      m_returnToGrid(dashboardHeaderButton(language, image(Hugeicon::close), this)),
      m_info(dashboardHeaderButton(language, image(Hugeicon::about), this)),
      m_place(dashboardHeaderButton(language, image(Hugeicon::rules), this)),
      m_placeMenu(new QMenu(this)),
      m_sort(dashboardHeaderButton(language, image(Hugeicon::sort), this)),
      m_sortMenu(new QMenu(this)), m_searchBox(new QWidget(this)),
      m_searchRow(new QWidget(m_searchBox)),
      // Opening and closing the search field: a spring that settles without overshoot.
      m_searchWidth(new SpringMotion(clock, {0.28, 1.0}, searchClosedWidth, 0.5, this)),
      m_searchButton(dashboardHeaderButton(language, image(Hugeicon::search), m_searchRow, 20, 14)),
      m_search(new PinwellNativeTextField(m_language, QStringLiteral("Search cues"),
                                          QStringLiteral("Search cues"), true, {}, m_searchRow)),
      m_searchClose(dashboardHeaderButton(language, image(Hugeicon::close), m_searchRow, 18, 12))
{
    setObjectName(QStringLiteral("DashboardHeader"));
    // Title and count share one container, as do the buttons and search box below, so that `place`
    // can treat each group as a single rectangle. The header itself has no layout; `layoutPieces`
    // positions the groups.
    m_leading = new QWidget(this);
    auto* leading = new QHBoxLayout(m_leading);
    leading->setContentsMargins(0, 0, 0, 0);
    leading->setSpacing(8);
    m_title->setParent(m_leading);
    m_count->setParent(m_leading);
    leading->addWidget(m_title, 0, Qt::AlignBaseline);
    leading->addWidget(m_count, 0, Qt::AlignBaseline);
    m_trailing = new QWidget(this);
    auto* row = new QHBoxLayout(m_trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_returnToGrid->setParent(m_trailing);
    row->addWidget(m_returnToGrid);
    auto* group = new QWidget(m_trailing);
    group->setObjectName(QStringLiteral("DashboardHeaderGroup"));
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(3, 0, 3, 0);
    groupRow->setSpacing(0);
    for (PinwellIconButton* button : {m_info, m_place, m_sort}) {
        button->setParent(group);
        groupRow->addWidget(button);
    }
    // Grouped, the information toggle and the place filter show the pointer by nothing of their
    // own (the toggle by its label); the sort glyph brightens from 68 % white to 88 %.
    PinwellIconButton::Look grouped = m_info->look();
    grouped.hoverTint = std::nullopt;
    grouped.plate = PinwellPalette::clear();
    m_info->setLook(grouped);
    m_place->setLook(grouped);
    grouped.tint = PinwellPalette::white(0.68);
    grouped.hoverTint = PinwellPalette::white(0.88);
    m_sort->setLook(grouped);
    m_sort->easeHover(clock);
    m_sort->setReduceMotion([this] { return dashboard_motion::isReduced(m_router); });
    group->setStyleSheet(
        QStringLiteral("#DashboardHeaderGroup { background: #121212; border-radius: 10px; }"));
    group->setAttribute(Qt::WA_StyledBackground);
    row->addWidget(group);
    m_searchBox->setParent(m_trailing);
    row->addWidget(m_searchBox);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The row keeps the open width; the box shows as much of it as its own width allows.
    m_searchRow->setFixedSize(searchOpenWidth, 32);
    auto* searchRow = new QHBoxLayout(m_searchRow);
    searchRow->setContentsMargins(6, 0, 6, 0);
    searchRow->setSpacing(8);
    searchRow->addWidget(m_searchButton);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchClose);
    searchRow->addStretch(); // closed, the button keeps to the leading edge
    m_searchBox->setFixedHeight(32);
    m_search->field()->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: #f2f2f2; }"));
    m_searchBox->setObjectName(QStringLiteral("DashboardSearchBox"));
    m_searchBox->setAttribute(Qt::WA_StyledBackground);

    connect(m_searchWidth, &SpringMotion::valueChanged, this, &DashboardHeader::applySearchWidth);
    connect(m_returnToGrid, &QAbstractButton::clicked, this, std::move(closeGridDetail));
    connect(m_info, &QAbstractButton::clicked, this,
            [this] { m_state.setInspectorVisible(!m_state.isInspectorVisible()); });
    connect(m_info, &PinwellIconButton::hoveringChanged, this, [this, &clock](bool hovering) {
        // Made on the first hover, so code elsewhere has to allow for a null `m_infoHover`. The
        // text is set before the label is shown, as the wording depends on whether the inspector
        // is open.
        if (!m_infoHover)
            m_infoHover = new HoverLabel(m_info, m_language, clock,
                                         [this] { return dashboard_motion::isReduced(m_router); });
        m_infoHover->setText(m_info->accessibleName());
        m_infoHover->setHovering(hovering);
    });
    applyPinwellMenuStyle(m_placeMenu, m_language);
    markChoicesAtTrailingEnd(m_placeMenu);
    applyPinwellMenuStyle(m_sortMenu, m_language);
    m_place->setMenu(m_placeMenu);
    // Rebuilt at each opening, because the places on offer and their icons can change while the
    // menu is closed. The sort menu only passes through `relabel`, which leaves it alone when
    // nothing has changed.
    connect(m_placeMenu, &QMenu::aboutToShow, this, &DashboardHeader::rebuildPlaceMenu);
    m_sort->setMenu(m_sortMenu);
    connect(m_sortMenu, &QMenu::aboutToShow, this, [this] { relabel(); });
    // The state is expanded before focus is requested, as the field is hidden while search is
    // closed. A fresh id makes each click a request of its own, even if focus was asked for
    // before.
    connect(m_searchButton, &QAbstractButton::clicked, this, [this] {
        m_state.setSearchExpanded(true);
        m_router.setSearchFocused(true);
        m_search->setFocusRequestID(QUuid::createUuid());
    });
    connect(m_searchClose, &QAbstractButton::clicked, this, &DashboardHeader::closeSearch);
    connect(m_search, &PinwellNativeTextField::textChanged, this,
            [this](const QString& text) { m_state.setQuery(text); });
    // This connection and the next keep focus in step both ways: the field reports to the router,
    // and a change in the router moves the field.
    connect(m_search, &PinwellNativeTextField::focusedChanged, this,
            [this](bool focused) { m_router.setSearchFocused(focused); });
    connect(&router, &DashboardRouter::searchFocusedChanged, this,
            [this] { m_search->setFocused(m_router.searchFocused()); });
    connect(&router, &DashboardRouter::searchRequestIDChanged, this, [this] {
        m_search->setFocused(m_router.searchFocused());
        m_search->setFocusRequestID(m_router.searchRequestID());
    });
    connect(&language, &LanguageStore::selectionChanged, this, &DashboardHeader::relabel);
    relabel();
    refresh();
}

void DashboardHeader::setLeadingPadding(int padding)
{
    if (padding == m_leadingPadding)
        return;
    m_leadingPadding = padding;
    applySearchWidth(m_searchWidth->value());
    layoutPieces();
}

int DashboardHeader::leadingPadding(double sidebarShown)
{
    // Slides from 160 with the sidebar hidden to 28 with it fully shown; half shown gives 160 -
    // 132 * 0.5 = 94. Values outside 0 to 1 are clamped, so an overshooting animation can't push
    // the title past either end.
    return int(std::lround(160 - (160 - 28) * std::clamp(sidebarShown, 0.0, 1.0)));
}

// One row needs 8 free on both sides of a centred picker. With a picker of 120, a title group of
// 200 and buttons of 250, a width of 700 fits: 208 <= 290 and 418 <= 450. At 600 the right side
// fails, 368 > 350, so the buttons drop to a second row and the picker moves to the trailing edge.
// The rectangles are left to right and without margins; `layoutPieces` adds both.
DashboardHeader::Placement DashboardHeader::place(const QSize& leading, const QSize& centre,
                                                  const QSize& trailing, int width)
{
    // The caller subtracts margins first, so a very narrow header can pass zero or less.
    const int w = std::max(width, 1);
    const bool oneRow = leading.width() + 8 <= (w - centre.width()) / 2.0 &&
                        (w + centre.width()) / 2.0 + 8 <= w - trailing.width();
    const int firstRow = std::max(leading.height(), centre.height());
    Placement p;
    p.height = oneRow ? std::max(firstRow, trailing.height()) : firstRow + 8 + trailing.height();
    const int centreLine = (oneRow ? p.height : firstRow) / 2;
    // Wrapped in a narrow column, the title group gives way to the picker rather than run under it.
    const int leadingRoom = oneRow ? leading.width() : std::max(0, w - centre.width() - 8);
    p.leading = QRect(QPoint(0, centreLine - leading.height() / 2),
                      QSize(std::min(leading.width(), leadingRoom), leading.height()));
    p.centre = QRect(QPoint(oneRow ? (w - centre.width()) / 2 : w - centre.width(),
                            centreLine - centre.height() / 2),
                     centre);
    p.trailing = QRect(QPoint(w - trailing.width(), oneRow ? centreLine - trailing.height() / 2
                                                           : p.height - trailing.height()),
                       trailing);
    return p;
}

// Has to subtract and add the same margins as `layoutPieces`: the leading padding and 28 across,
// 16 above and 16 below. Otherwise the height promised to a parent layout would differ from the
// one the header then fixes.
int DashboardHeader::heightForWidth(int width) const
{
    return place(wholeLeadingSize(), m_picker->sizeHint(), m_trailing->sizeHint(),
                 width - m_leadingPadding - 28)
               .height +
           32;
}

QSize DashboardHeader::sizeHint() const
{
    return {760, heightForWidth(760)};
}

void DashboardHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The room for the search field depends on the new width, so it is settled before placing.
    // `applySearchWidth` places the pieces only when the box changes width, hence the separate
    // call after it.
    applySearchWidth(m_searchWidth->value());
    layoutPieces();
}

// Uses the title width measured by `refresh`, not the label's present one. The label may hold a
// shortened title, and measuring that would make the group seem to fit and the layout flip back
// and forth. The 8 matches the spacing of the leading row.
QSize DashboardHeader::wholeLeadingSize() const
{
    const int height = std::max(m_title->sizeHint().height(), m_count->sizeHint().height());
    return {m_titleWidth + 8 + m_count->sizeHint().width(), height};
}

// Too narrow for the whole title group, the count goes first, then the title ends in an
// ellipsis: no word is cut off part way through a letter.
void DashboardHeader::fitLeading(int room)
{
    const bool countFits = wholeLeadingSize().width() <= room;
    // `isVisibleTo` asks whether the count would show if its parent did. Plain `isVisible` is
    // false throughout while the header is hidden and would misread the state.
    if (m_count->isVisibleTo(m_leading) != countFits)
        m_count->setVisible(countFits);
    if (countFits || m_titleWidth <= room) {
        if (m_title->text() != m_titleText)
            m_title->setText(m_titleText);
        return;
    }
    // The label needs a little more than the text's advance (side bearings, joined letters).
    int budget = room;
    // Each try takes the overshoot off the budget: with room for 100 and a label that wants 103,
    // the next try shortens to 97. After four tries the last text stays, even if slightly too
    // wide.
    for (int tries = 0; tries < 4; ++tries) {
        m_title->setText(m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, budget));
        const int over = m_title->sizeHint().width() - room;
        if (over <= 0)
            return;
        budget -= over;
    }
}

void DashboardHeader::layoutPieces()
{
    const Placement p = place(wholeLeadingSize(), m_picker->sizeHint(), m_trailing->sizeHint(),
                              width() - m_leadingPadding - 28);
    fitLeading(p.leading.width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto put = [&](QWidget* piece, QRect r) {
        r.translate(m_leadingPadding, 16);
        // Mirrors the rectangle across the header. `QRect::right` is the last pixel inside, hence
        // the extra 1: in a width of 800, a piece from 28 that is 200 wide has right 227 and moves
        // to 572, leaving 28 free on the right.
        if (rtl)
            r.moveLeft(width() - r.right() - 1);
        piece->setGeometry(r);
    };
    put(m_leading, p.leading);
    put(m_picker, p.centre);
    put(m_trailing, p.trailing);
    // Fixing the height resizes the header and brings control back here through `resizeEvent`. The
    // test ends that loop once the height agrees.
    if (height() != p.height + 32)
        setFixedHeight(p.height + 32);
}

void DashboardHeader::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden header has no use for the rest of the animation; ending it leaves the field at its
    // final width for the next showing.
    m_searchWidth->finish();
}

void DashboardHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        applySearchWidth(m_searchWidth->value());
        layoutPieces();
    }
}

// Tells the caller whether Escape was used up. The text field is a wrapper around an inner line
// edit, so focus on a descendant counts as well as focus on the wrapper.
bool DashboardHeader::escapeSearch()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !(focus == m_search || m_search->isAncestorOf(focus)))
        return false;
    closeSearch();
    return true;
}

// Works in two steps: with text in the field, the first call clears it and leaves search open; a
// call with the field empty drops focus and closes it. The close button's label in `relabel`
// follows the same test.
void DashboardHeader::closeSearch()
{
    if (!m_state.retrieval().query.isEmpty()) {
        m_state.setQuery(QString());
        return;
    }
    m_router.setSearchFocused(false);
    m_state.setSearchExpanded(false);
}

void DashboardHeader::relabel()
{
    // The key for the work below: a value that affects a label, tint or menu row here must be part
    // of it, or the header would keep showing the old one. The query counts just as empty or not,
    // so typing further letters doesn't rebuild the sort menu.
    const LabelState labelled{m_language.effectiveLanguage(), m_state.isInspectorVisible(),
                              m_state.retrieval().place, m_preferences.dashboardSortOrder(),
                              !m_state.retrieval().query.isEmpty()};
    if (m_labelled == labelled)
        return;
    m_labelled = labelled;
    const auto lookup = [this](const char* english) {
        return m_language.lookup(QString::fromUtf8(english));
    };
    m_returnToGrid->setLabel(QStringLiteral("Return to grid"));
    const bool shown = m_state.isInspectorVisible();
    // The hover label under the button says these words; a tooltip saying them again would
    // cover it.
    m_info->setAccessibleName(lookup(shown ? "Hide information" : "Show information"));
    if (m_infoHover)
        m_infoHover->setText(m_info->accessibleName());
    m_info->setAccessibleDescription(lookup(shown ? "Shown" : "Hidden"));
    m_info->setTint(shown ? PinwellPalette::grey950() : PinwellPalette::grey600());
    m_place->setLabel(QStringLiteral("Filter by place"));
    const auto& place = m_state.retrieval().place;
    m_place->setAccessibleDescription(place ? *place : lookup("All places"));
    m_place->setMarked(place.has_value());
    m_place->setTint(place ? PinwellPalette::grey950() : PinwellPalette::grey600());
    m_sort->setLabel(QStringLiteral("Sort cues"));
    const bool oldest = m_preferences.dashboardSortOrder() == DashboardSortOrder::oldest;
    m_sort->setAccessibleDescription(lookup(oldest ? "Oldest first" : "Newest first"));
    m_sortMenu->clear();
    // The group makes the two orders exclusive, so checking one unchecks the other.
    auto* group = new QActionGroup(m_sortMenu);
    for (const auto& [english, order] : {std::pair{"Newest first", DashboardSortOrder::newest},
                                         std::pair{"Oldest first", DashboardSortOrder::oldest}}) {
        QAction* action = m_sortMenu->addAction(lookup(english));
        action->setCheckable(true);
        action->setChecked(m_preferences.dashboardSortOrder() == order);
        group->addAction(action);
        const DashboardSortOrder chosen = order;
        connect(action, &QAction::triggered, this,
                [this, chosen] { m_preferences.setDashboardSortOrder(chosen); });
    }
    m_searchButton->setLabel(QStringLiteral("Search cues"));
    m_searchBox->setAccessibleName(lookup("Search"));
    m_searchClose->setLabel(m_state.retrieval().query.isEmpty() ? QStringLiteral("Close search")
                                                                : QStringLiteral("Clear search"));
    m_picker->relabel();
}

void DashboardHeader::refresh()
{
    // Comes first because the count below reads the language that `relabel` stores in
    // `m_labelled`.
    relabel();
    m_titleText = m_language.lookup(sidebarSelectionTitle(
        m_state.showsRecentlyDeleted(), m_state.retrieval().reminderDateFilter, m_state.filter()));
    // The whole title goes in before measuring, as the last layout may have left it shortened.
    // `layoutPieces` may shorten it again, while the accessible name keeps the full words.
    m_title->setText(m_titleText);
    m_title->setAccessibleName(m_titleText);
    m_titleWidth = m_title->sizeHint().width();
    const CountLabel count{m_context.list.visibleCount(), m_labelled->language};
    // The count text depends on both number and language, so it is worded again when either
    // differs.
    if (m_counted != count) {
        m_counted = count;
        m_count->setText(localizedCueCount(count.count, m_language));
    }
    m_picker->setSelection(m_state.presentation());
    m_returnToGrid->setVisible(m_state.gridDetailID().has_value());
    const bool expanded = m_state.isSearchExpanded();
    m_search->setVisible(expanded);
    m_searchClose->setVisible(expanded);
    m_searchWidth->moveTo(expanded ? searchOpenWidth : searchClosedWidth,
                          isVisible() && !dashboard_motion::isReduced(m_router));
    // `moveTo` may leave the spring's value as it was, yet showing or hiding the return button
    // changes the room beside the search box. Applying the current value again fits the box to
    // that room.
    applySearchWidth(m_searchWidth->value());
    m_leading->adjustSize();
    m_trailing->adjustSize();
    layoutPieces();
    const QString look =
        expanded && m_router.searchFocused()
            ? QStringLiteral("#DashboardSearchBox { background: #121212; border-radius: 10px; "
                             "border: 0.5px solid rgba(128,128,128,0.6); }")
            : QStringLiteral("#DashboardSearchBox { background: #121212; border-radius: 10px; }");
    // Setting a style sheet makes Qt work out the widget's style again even if the text is the
    // same, so it is set only on a change.
    if (m_searchBox->styleSheet() != look)
        m_searchBox->setStyleSheet(look);
    // While the user types, the query came from this field and is already equal. Setting it again
    // could move the cursor.
    if (m_search->text() != m_state.retrieval().query)
        m_search->setText(m_state.retrieval().query);
}

// The box's present width is taken out of the group's, leaving what the other buttons need; the
// rest of the row is what search may fill. Title and picker are not subtracted, because the
// buttons can wrap to a row of their own. The minimum wins even when less is free.
int DashboardHeader::searchRoom() const
{
    const int available = width() - m_leadingPadding - 28;
    const int others = m_trailing->sizeHint().width() - m_searchBox->width();
    return std::clamp(available - others, searchMinimumWidth, searchOpenWidth);
}

// Turns the spring's value into a box width between closed and the available room. `std::clamp`
// needs its bounds in order, so `searchClosedWidth` must not exceed `searchMinimumWidth`, the
// least that `searchRoom` returns.
void DashboardHeader::applySearchWidth(double width)
{
    const int room = searchRoom();
    const int shown = int(std::lround(std::clamp(width, double(searchClosedWidth), double(room))));
    // The field's row is as wide as the open field may be, so that its close button stays in
    // sight; the box shows as much of it as its own width allows.
    if (m_searchRow->width() != room)
        m_searchRow->setFixedSize(room, 32);
    // Matching width alone doesn't show that the width has been fixed, so the minimum is compared
    // too. Skipping the unchanged case saves a layout pass.
    if (m_searchBox->width() != shown || m_searchBox->minimumWidth() != shown) {
        m_searchBox->setFixedWidth(shown);
        m_trailing->adjustSize();
        layoutPieces();
    }
    // The field's row starts at the box's leading edge, so the search button stays in place.
    m_searchRow->move(layoutDirection() == Qt::RightToLeft ? shown - room : 0, 0);
}

void DashboardHeader::rebuildPlaceMenu()
{
    m_placeMenu->clear();
    const auto lookup = [this](const char* english) {
        return m_language.lookup(QString::fromUtf8(english));
    };
    const std::optional<QString> chosen = m_state.retrieval().place;
    // Changes the place in a copy of the current retrieval, so the query and the other filters
    // survive the choice.
    const auto choose = [this](const std::optional<QString>& place) {
        CueRetrieval next = m_state.retrieval();
        next.place = place;
        m_state.setRetrieval(next);
    };
    const auto addRow = [&](const QString& title, const std::optional<QString>& place,
                            const QIcon& icon) {
        QAction* action = m_placeMenu->addAction(icon, plainMenuText(title));
        action->setCheckable(true);
        // An empty optional equals another empty one, so "All places" is checked when no place is
        // chosen.
        action->setChecked(chosen == place);
        // `choose` and `place` are captured by copy because the action is triggered after this
        // function has returned; `choose` itself holds nothing but `this`.
        connect(action, &QAction::triggered, this, [choose, place] { choose(place); });
    };
    m_placeMenu->addSection(lookup("Place"));
    addRow(lookup("All places"), std::nullopt, {});
    const QStringList& places = m_context.list.placeOptions();
    // These prefixes are part of the stored place text and are not translated. Rows show what
    // follows them, "App: Notes" as "Notes", while the filter receives the whole text.
    const QString app = QStringLiteral("App: ");
    const QString website = QStringLiteral("Website: ");
    const QHash<QString, QByteArray> favicons = m_favicons();
    const qreal ratio = devicePixelRatioF();
    QStringList others;
    bool appsShown = false;
    for (const QString& place : places)
        if (place.startsWith(app)) {
            // `std::exchange` returns the old flag and sets it, so the heading is added before the
            // first application and not at all when there is none.
            if (!std::exchange(appsShown, true))
                m_placeMenu->addSection(lookup("Apps"));
            const auto icon =
                m_context.applicationIcon(m_context.list.applicationIDForPlace(place));
            addRow(place.mid(app.size()), place,
                   placeRowIcon(ratio, [&](QPainter& painter, const QRectF& square) {
                       paintApplicationIcon(painter, square, icon);
                   }));
        }
    bool sitesShown = false;
    // A second pass keeps websites below applications whatever their order in the list. It also
    // gathers places with neither prefix, which follow under their own heading.
    for (const QString& place : places)
        if (place.startsWith(website)) {
            if (!std::exchange(sitesShown, true))
                m_placeMenu->addSection(lookup("Websites"));
            // An icon still being decoded shows the next time the menu opens; until then, and
            // for a site without one, the link glyph stands in.
            const auto data = favicons.constFind(place);
            const QImage icon = data != favicons.cend()
                                    ? m_context.siteIcons.image(*data).value_or(QImage())
                                    : QImage();
            addRow(place.mid(website.size()), place,
                   placeRowIcon(ratio, [&](QPainter& painter, const QRectF& square) {
                       paintSiteIcon(painter, square, icon);
                   }));
        } else if (!place.startsWith(app)) {
            others.append(place);
        }
    if (!others.isEmpty()) {
        m_placeMenu->addSection(lookup("Other"));
        for (const QString& place : others)
            addRow(place, place, {});
    }
    m_placeMenu->addSeparator();
    QAction* clear = m_placeMenu->addAction(lookup("Clear place filter"));
    clear->setEnabled(chosen.has_value());
    setMenuItemDescription(clear, lookup("Keeps Type, search and Library selection."));
    connect(clear, &QAction::triggered, this, [choose] { choose(std::nullopt); });
}

} // namespace pinwell
