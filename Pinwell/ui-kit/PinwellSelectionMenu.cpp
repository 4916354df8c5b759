#include "Pinwell/ui-kit/PinwellSelectionMenu.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSecondaryControlChrome.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TemplateImage.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace pinwell {

namespace {

constexpr int spacing = 10;
constexpr qreal chevronSide = 10;

} // namespace

PinwellSelectionMenu::PinwellSelectionMenu(const LanguageStore& store, const QString& title,
                                           const QString& value, bool localizesValue,
                                           QList<Option> options, QWidget* parent)
    : PinwellButtonBase(store, parent), m_title(title), m_value(value),
      m_localizesValue(localizesValue), m_options(std::move(options))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    relabel();
    connect(this, &QAbstractButton::clicked, this, &PinwellSelectionMenu::openMenu);
    connect(&store, &LanguageStore::selectionChanged, this, &QWidget::updateGeometry);
}

void PinwellSelectionMenu::setValue(const QString& value)
{
    if (m_value == value)
        return;
    m_value = value;
    relabel();
    updateGeometry();
    update();
}

void PinwellSelectionMenu::setLocalizesValue(bool localizes)
{
    m_localizesValue = localizes;
    relabel();
    updateGeometry();
    update();
}

void PinwellSelectionMenu::setOptions(QList<Option> options)
{
    m_options = std::move(options);
    updateGeometry();
}

void PinwellSelectionMenu::setSelection(const QVariant& selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    emit selectionChanged(selection);
}

void PinwellSelectionMenu::languageChanged()
{
    relabel();
}

QString PinwellSelectionMenu::accessibleLabel() const
{
    return store().lookup(m_title);
}

void PinwellSelectionMenu::relabel()
{
    setAccessibleName(store().lookup(m_title));
    setPlainToolTip(this, displayText());
}

QString PinwellSelectionMenu::displayText() const
{
    return m_localizesValue ? store().lookup(m_value) : m_value;
}

QColor PinwellSelectionMenu::ringColor() const
{
    if (hasKeyboardFocus())
        return PinwellPalette::grey500();
    if (m_hoverRing)
        return PinwellPalette::whiteAlpha12();
    return PinwellPalette::clear();
}

void PinwellSelectionMenu::hoverChanged(bool hovering)
{
    m_hoverRing = hovering && isEnabled();
    update();
}

bool PinwellSelectionMenu::hitButton(const QPoint& pos) const
{
    return controls::continuousRoundedRect(rect(), controls::cornerRadius).contains(pos);
}

const std::optional<TemplateImage>& PinwellSelectionMenu::chevron()
{
    static const std::optional<TemplateImage> image =
        TemplateImage::fromSvgFile(QStringLiteral(":/Symbols/chevron.down.svg"));
    return image;
}

QSize PinwellSelectionMenu::sizeHint() const
{
    // Wide enough for the current text and every option's, so no choice is cut short and the
    // control keeps its width from one choice to the next.
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::navigation, std::nullopt, store()));
    qreal widest = metrics.horizontalAdvance(displayText());
    for (const Option& option : m_options)
        widest = std::max(widest, metrics.horizontalAdvance(option.localizesTitle
                                                                ? store().lookup(option.title)
                                                                : option.title));
    const int textWidth = int(std::ceil(widest));
    return {textWidth + spacing + int(chevronSide) +
                2 * PinwellSecondaryControlChrome::horizontalPadding,
            controls::controlHeight};
}

QSize PinwellSelectionMenu::minimumSizeHint() const
{
    return {spacing + int(chevronSide) + 2 * PinwellSecondaryControlChrome::horizontalPadding,
            controls::controlHeight};
}

void PinwellSelectionMenu::openMenu()
{
    if (m_menu || !isEnabled())
        return;
    auto* menu = new QMenu(this);
    applyPinwellMenuStyle(menu, store());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTitle(store().lookup(m_title));
    menu->setAccessibleName(store().lookup(m_title));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const Option& option : m_options) {
        QAction* action =
            menu->addAction(option.localizesTitle ? store().lookup(option.title) : option.title);
        action->setCheckable(true);
        action->setChecked(option.value == m_selection);
        group->addAction(action);
        const QVariant value = option.value;
        connect(action, &QAction::triggered, this, [this, value] { setSelection(value); });
    }
    // An option chosen without the pointer (a screen reader's press) closes the menu as a click
    // does.
    connect(menu, &QMenu::triggered, menu, &QWidget::close);
    // A control whose owner fixed its direction (values shown as written keep left to right)
    // lists its options in that direction too; otherwise the list follows the language.
    if (testAttribute(Qt::WA_SetLayoutDirection))
        menu->setLayoutDirection(layoutDirection());
    else
        applyLanguageLayoutDirection(menu, store());
    menu->setMinimumWidth(width());
    m_menu = menu;
    // The menu opens from the end its rows start at, which may differ from the control's.
    const bool leftToRight = menu->layoutDirection() == Qt::LeftToRight;
    const QPoint anchor = mapToGlobal(QPoint(leftToRight ? 0 : width(), height() + 2));
    const int x = leftToRight ? anchor.x() : anchor.x() - menu->sizeHint().width();
    menu->popup(QPoint(x, anchor.y()));
}

void PinwellSelectionMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    PinwellSecondaryControlChrome{true}.paint(painter, bounds, isHovering());
    controls::strokeRoundedRect(painter, bounds, controls::cornerRadius, 0.75, ringColor());

    // The face's content dims when the control is disabled; the chrome keeps its look.
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    const qreal padding = PinwellSecondaryControlChrome::horizontalPadding;
    const QRectF content = bounds.adjusted(padding, 0, -padding, 0);
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const QRectF chevronRect(leftToRight ? content.right() - chevronSide : content.left(),
                             content.center().y() - chevronSide / 2, chevronSide, chevronSide);
    const QRectF textRect = leftToRight ? content.adjusted(0, 0, -(chevronSide + spacing), 0)
                                        : content.adjusted(chevronSide + spacing, 0, 0, 0);
    const QFont font = windowTextFont(PinwellTextStyle::navigation, std::nullopt, store());
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString shown =
        QFontMetricsF(font).elidedText(displayText(), Qt::ElideRight, textRect.width());
    drawOwnDirectionText(painter, textRect,
                         Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown,
                         layoutDirection());
    if (const auto& glyph = chevron())
        glyph->paint(painter, chevronRect, Qt::white);
}

} // namespace pinwell
