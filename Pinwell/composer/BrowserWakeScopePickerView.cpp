/*
 * A fixed-size button that shows the model's selected wake scope and lets the user change it
 * through a popup menu. The scope itself is kept in the model: a menu choice goes to
 * selectWakeScope, and the model's change signal brings refresh back to renew the tooltip,
 * accessible name, size and picture. Save status and language changes reach the same refresh, so
 * the texts and the enabled state are worked out in one place. The static functions yield English
 * keys, which are translated through the language store when shown.
 */
#include "Pinwell/composer/BrowserWakeScopePickerView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellSecondaryControlChrome.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TemplateImage.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>

namespace pinwell {
namespace {

constexpr qreal pickerChevronSide = 9;
constexpr int pickerSpacing = 5;

const std::optional<TemplateImage>& pickerChevron()
{
    // Loaded on first use and kept for the life of the program. A failed load is kept too, as an
    // empty optional, and paintEvent then leaves the chevron out.
    static const std::optional<TemplateImage> image =
        TemplateImage::fromSvgFile(QStringLiteral(":/Symbols/chevron.down.svg"));
    return image;
}

} // namespace

BrowserWakeScopePickerView::BrowserWakeScopePickerView(LanguageStore& store, NotchViewModel& model,
                                                       QWidget* parent)
    : PinwellButtonBase(store, parent), m_store(store), m_model(model)
{
    setObjectName(QStringLiteral("wakeScopePicker"));
    // With a fixed policy sizeHint is the exact size, so a new label fits only after refresh has
    // called updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &BrowserWakeScopePickerView::openMenu);
    connect(&model, &NotchViewModel::selectedWakeScopeChanged, this,
            &BrowserWakeScopePickerView::refresh);
    connect(&model.saving(), &SaveStatus::isSavingChanged, this,
            &BrowserWakeScopePickerView::refresh);
    // No signal has fired yet, so the first state is set by hand.
    refresh();
}

QString BrowserWakeScopePickerView::buttonLabel(PinWellScope scope)
{
    switch (scope) {
    case PinWellScope::application:
        // A label exists for this scope although the menu has no row for it; while it is selected,
        // no row in the menu is checked.
        return QStringLiteral("App");
    case PinWellScope::page:
        return QStringLiteral("Page");
    case PinWellScope::website:
        return QStringLiteral("Site");
    case PinWellScope::browser:
        return QStringLiteral("Browser");
    }
    return {};
}

QString BrowserWakeScopePickerView::scopeName(PinWellScope scope)
{
    switch (scope) {
    case PinWellScope::application:
        return QStringLiteral("This application");
    case PinWellScope::page:
        return QStringLiteral("This page");
    case PinWellScope::website:
        return QStringLiteral("This website");
    case PinWellScope::browser:
        return QStringLiteral("This browser");
    }
    return {};
}

QString BrowserWakeScopePickerView::shownLabel() const
{
    return m_store.lookup(buttonLabel(m_model.selectedWakeScope()));
}

void BrowserWakeScopePickerView::refresh()
{
    const PinWellScope scope = m_model.selectedWakeScope();
    // openMenu tests the save again, because it is public and can be called without a click.
    setEnabled(!m_model.saving().isSaving());
    // The scope name is translated by itself, then filled into the translated sentence.
    setAccessibleName(m_store.lookupFilled(QStringLiteral("Wake destination: {0}"),
                                           {m_store.lookup(scopeName(scope))}));
    setPlainToolTip(
        this,
        m_store.lookup(
            scope == PinWellScope::browser
                ? QStringLiteral("This cue waits in this browser. Choose a page or website when "
                                 "recognition is available.")
                : QStringLiteral(
                      "Change where this cue should wait before choosing Leave it here.")));
    setFont(windowTextFont(PinwellTextStyle::navigation, std::nullopt, m_store));
    updateGeometry();
    update();
}

void BrowserWakeScopePickerView::openMenu()
{
    if (openedMenu() || m_model.saving().isSaving())
        return;
    // The menu closed last goes only now: keys typed as it closed may still arrive at its window.
    delete m_menu;
    // Read at each opening, so the rows match the page of that moment. With a domain but no
    // normalized URL, for example, the website and browser rows are enabled and the page row is
    // grey; with no page, only the browser row is left.
    const auto page = BrowserPageContext::from(m_model.captureContextForComposer());
    auto* menu = new QMenu(this);
    applyPinwellMenuStyle(menu, m_store);
    struct Row {
        PinWellScope scope;
        bool enabled;
    };
    const Row rows[] = {
        {PinWellScope::page, page && page->normalizedURLString.has_value()},
        {PinWellScope::website, page && page->domain.has_value()},
        {PinWellScope::browser, true},
    };
    // The scope the cue waits at now is marked.
    auto* current = new QActionGroup(menu);
    for (const Row& row : rows) {
        QAction* action = menu->addAction(m_store.lookup(scopeName(row.scope)));
        action->setEnabled(row.enabled);
        action->setCheckable(true);
        action->setChecked(row.scope == m_model.selectedWakeScope());
        // An action group is exclusive by default, so at most one row carries the mark.
        current->addAction(action);
        // Copied by value: popup returns at once, and the rows array is gone by the time an action
        // is triggered.
        const PinWellScope scope = row.scope;
        connect(action, &QAction::triggered, this,
                [this, scope] { m_model.selectWakeScope(scope); });
    }
    m_menu = menu;
    // The menu starts at the button's leading lower corner: x is 0 in a left-to-right layout and
    // width() in a right-to-left one.
    const QPoint below =
        mapToGlobal(QPoint(layoutDirection() == Qt::RightToLeft ? width() : 0, height()));
    menu->popup(below);
}

QSize BrowserWakeScopePickerView::sizeHint() const
{
    // A label 30 pixels wide gives 30 + 5 + 9 = 44, plus the padding on both sides. paintEvent
    // divides the width by the same constants, so change the two together.
    const int text = fontMetrics().horizontalAdvance(shownLabel());
    return {text + pickerSpacing + int(pickerChevronSide) +
                2 * PinwellSecondaryControlChrome::horizontalPadding,
            28};
}

void BrowserWakeScopePickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    PinwellSecondaryControlChrome{true}.paint(painter, bounds, isHovering());
    // Set after the chrome is painted, so a disabled button dims its label and chevron but not its
    // background.
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    const qreal padding = PinwellSecondaryControlChrome::horizontalPadding;
    const QRectF content = bounds.adjusted(padding, 0, -padding, 0);
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    // The chevron takes the trailing 9 pixels, centred vertically; the text gets the rest less a
    // gap of 5. Of 60 pixels of content, 46 are left for the label.
    const QRectF chevronRect(leftToRight ? content.right() - pickerChevronSide : content.left(),
                             content.center().y() - pickerChevronSide / 2, pickerChevronSide,
                             pickerChevronSide);
    const QRectF textRect = leftToRight
                                ? content.adjusted(0, 0, -(pickerChevronSide + pickerSpacing), 0)
                                : content.adjusted(pickerChevronSide + pickerSpacing, 0, 0, 0);
    painter.setFont(font());
    painter.setPen(Qt::white);
    drawOwnDirectionText(painter, textRect,
                         Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shownLabel(),
                         layoutDirection());
    if (const auto& glyph = pickerChevron())
        glyph->paint(painter, chevronRect, Qt::white);
}

} // namespace pinwell
