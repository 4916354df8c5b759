/*
 * Treats DashboardState as the one holder of the zoom: the slider and the menu write to it, and
 * its gridZoomChanged signal comes back to zoomDidChange, which starts the feedback time and calls
 * applyDetail. That method brings the slider, percentage, padding and size into line with the
 * state, and also runs when the pointer enters or leaves, the feedback time ends or the layout
 * direction changes. Hovering and feedback have a flag each, so the end of one does not hide the
 * detail while the other still holds.
 */
#include "Pinwell/dashboard/GridZoomControl.h"

#include "Pinwell/dashboard/DashboardMotion.h"

#include "Pinwell/dashboard/DashboardHeaderButton.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/RollingTextLabel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Platform/Clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <cmath>

namespace pinwell {

namespace {
// The slider counts in whole steps, so a zoom of 0.25 is the value 250.
constexpr int sliderSteps = 1000;
}

GridZoomControl::GridZoomControl(DashboardState& state, const DashboardRouter& router,
                                 LanguageStore& language, platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_state(state), m_router(router), m_language(language),
      m_menuButton(dashboardHeaderButton(language, image(Hugeicon::search), this)),
      m_menu(new QMenu(this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_percentage(new RollingTextLabel(clock, this)), m_shownZoom(state.gridZoom()),
      m_feedback(clock.makeTimer())
{
    setObjectName(QStringLiteral("GridZoomControl"));
    setFixedHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_menuButton);
    row->addWidget(m_slider);
    row->addWidget(m_percentage);
    m_slider->setFixedWidth(108);
    m_slider->setRange(0, sliderSteps);
    m_percentage->setFixedWidth(38);
    m_percentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pinwellWindowText(m_percentage, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                      std::nullopt, m_language);
    applyPinwellMenuStyle(m_menu, m_language);
    m_menuButton->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &GridZoomControl::relabel);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // A value counts as the user's only while the handle is held or the slider has the focus.
        if (m_slider->isSliderDown() || m_slider->hasFocus())
            m_state.setGridZoom(double(value) / sliderSteps);
    });
    m_feedback->setSingleShot(true);
    m_feedback->onTimeout = [this] {
        m_showingFeedback = false;
        applyDetail();
    };
    connect(&state, &DashboardState::gridZoomChanged, this, &GridZoomControl::zoomDidChange);
    connect(&language, &LanguageStore::selectionChanged, this, &GridZoomControl::relabel);
    relabel();
    applyDetail();
}

// Defined here because the header only declares platform::Timer, and the unique_ptr needs the
// whole type to delete it.
GridZoomControl::~GridZoomControl() = default;

bool GridZoomControl::showsDetail() const
{
    return m_hovering || m_showingFeedback;
}

QString GridZoomControl::percentageText() const
{
    const auto rounded = qint64(std::lround(grid_zoom::percentage(m_state.gridZoom())));
    return localizedPercent(rounded, m_language);
}

void GridZoomControl::zoomDidChange()
{
    // Each change starts the time anew: with changes at 0 and 800 ms, the feedback ends at 1900
    // ms, not at 1100.
    m_showingFeedback = true;
    m_feedback->stop();
    m_feedback->start(feedbackTime);
    applyDetail();
}

void GridZoomControl::applyDetail()
{
    const bool shown = showsDetail();
    const bool reduced = dashboard_motion::isReduced(m_router);
    // Must be asked before setVisible below, after which the percentage no longer counts as hidden
    // and would not fade in.
    if (shown && m_percentage->isHidden() && !reduced)
        dashboard_motion::fadeIn(m_percentage, 160); // the percentage fades in as it comes
    m_slider->setVisible(shown);
    m_percentage->setVisible(shown);
    // Without the blocker a focused slider would write its rounded value back to the state: a zoom
    // of 0.1234 sets the value 123, which would return as 0.123.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(int(std::lround(m_state.gridZoom() * sliderSteps)));
    const double zoom = m_state.gridZoom();
    // The direction is judged against the zoom of the previous call, so m_shownZoom is updated
    // only afterwards. Going from 0.2 to 0.3 passes true, an unchanged zoom false.
    m_percentage->roll(percentageText(), zoom > m_shownZoom, !reduced);
    m_shownZoom = zoom;
    // A box layout mirrors its items but not its margins: the padding goes on the trailing side.
    const int trailing = shown ? 8 : 0;
    layout()->setContentsMargins(isRightToLeft() ? trailing : 0, 0, isRightToLeft() ? 0 : trailing,
                                 0);
    adjustSize();
    update();
}

// Writes the words anew on a language change and each time the menu is about to open. Clearing the
// menu deletes the actions it owns and their connections with them, so a choice is not handled
// twice.
void GridZoomControl::relabel()
{
    const auto lookup = [this](const char* english) {
        return m_language.lookup(QString::fromUtf8(english));
    };
    setPlainToolTip(m_menuButton, lookup("Grid zoom"));
    m_menuButton->setAccessibleName(lookup("Grid zoom options"));
    m_slider->setAccessibleName(lookup("Grid zoom"));
    m_menu->clear();
    // The zoom is read when the item is chosen, not when the menu is built.
    connect(m_menu->addAction(lookup("Smaller")), &QAction::triggered, this,
            [this] { m_state.setGridZoom(m_state.gridZoom() - grid_zoom::step); });
    connect(m_menu->addAction(lookup("Default")), &QAction::triggered, this,
            [this] { m_state.setGridZoom(0); });
    connect(m_menu->addAction(lookup("Larger")), &QAction::triggered, this,
            [this] { m_state.setGridZoom(m_state.gridZoom() + grid_zoom::step); });
}

void GridZoomControl::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    applyDetail();
    QWidget::enterEvent(event);
}

void GridZoomControl::leaveEvent(QEvent* event)
{
    m_hovering = false;
    applyDetail();
    QWidget::leaveEvent(event);
}

void GridZoomControl::changeEvent(QEvent* event)
{
    // The trailing padding is stored as a left or a right margin, so it has to change sides with
    // the direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        applyDetail();
    QWidget::changeEvent(event);
}

void GridZoomControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::Antialiasing);
    controls::fillPath(painter, controls::continuousRoundedRect(QRectF(rect()), 10),
                       PinwellPalette::grey071());
}

} // namespace pinwell
