/*
 * Draws a rounded track holding one button for each presentation and reports clicks to its owner.
 * A click runs the owner's `choose` and leaves the picker's own selection as it was; the display
 * changes when setSelection() brings the new value. From there relabel() goes through the
 * segments, and each one takes its state, texts and width and repaints. After a language change
 * relabel() has to be called, or the names, tooltips and widths stay in the former language.
 */
#include "Pinwell/dashboard/PresentationPicker.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace pinwell {

// One segment of the picker; the chosen one reads as selected.
class PresentationSegment : public QAbstractButton, public AccessibleControl {
public:
    PresentationSegment(DashboardPresentation presentation, const LanguageStore& language,
                        QWidget* parent)
        : QAbstractButton(parent), presentation(presentation), m_language(language)
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        installControlAccessibility();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    std::optional<bool> accessibleSelected() const override { return m_selected; }
    // Goes through click(), so a screen reader's press reaches `choose` by the same signal as a
    // mouse click.
    void accessiblePress() override { click(); }

    // The lookup key of the visible text, used both for drawing and for measuring, so the width
    // fits what is drawn. The tooltip and accessible name use the longer "Grid view" and "List
    // view" instead.
    QString english() const
    {
        return presentation == DashboardPresentation::grid ? QStringLiteral("Grid")
                                                           : QStringLiteral("List");
    }
    void relabel(bool selected)
    {
        // Compared before the member is overwritten, so that relabelling for a new language alone
        // announces no selection change.
        const bool changed = m_selected != selected;
        m_selected = selected;
        const QString label = m_language.lookup(presentation == DashboardPresentation::grid
                                                    ? QStringLiteral("Grid view")
                                                    : QStringLiteral("List view"));
        setPlainToolTip(this, label);
        setAccessibleName(label);
        setAccessibleDescription(m_language.lookup(selected ? QStringLiteral("Selected")
                                                            : QStringLiteral("Not selected")));
        // Set again on each relabel because the looked-up text, and so its width, depends on the
        // language.
        setFixedSize(PresentationPicker::segmentWidth(english(), m_language), 32);
        update();
        if (changed)
            announceSelectionChange(this);
    }

    const DashboardPresentation presentation;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setLayoutDirection(layoutDirection());
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill is inset by 3, so a segment of 48 by 32 shows a fill of 42 by 26. The focus
        // ring below is inset by only 1 and therefore runs around the fill, not over it.
        if (m_selected)
            controls::fillPath(
                painter, controls::continuousRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 7),
                PinwellPalette::grey125());
        if (hasFocus())
            controls::strokeRoundedRect(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 8, 0.75,
                                        PinwellPalette::grey500());
        cue_painting::drawLine(painter, m_language, QRectF(rect()), m_language.lookup(english()),
                               PinwellTextStyle::metadataMedium,
                               m_selected ? PinwellPalette::grey950() : PinwellPalette::grey600(),
                               Qt::AlignCenter);
    }

private:
    const LanguageStore& m_language;
    bool m_selected = false;
};

PresentationPicker::PresentationPicker(const LanguageStore& language,
                                       std::function<void(DashboardPresentation)> choose,
                                       QWidget* parent)
    : QWidget(parent), m_language(language)
{
    setObjectName(QStringLiteral("PresentationPicker"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (DashboardPresentation p : allCases<DashboardPresentation>()) {
        auto* segment = new PresentationSegment(p, language, this);
        // Each connection keeps its own copy of `choose` and its presentation. The callback is
        // called unchecked, so it must not be empty.
        connect(segment, &QAbstractButton::clicked, this, [choose, p] { choose(p); });
        layout->addWidget(segment);
        m_segments.append(segment);
    }
    // Needed here because setSelection() returns early for grid, the initial selection, and the
    // segments would otherwise have neither texts nor sizes.
    relabel();
}

int PresentationPicker::segmentWidth(const QString& english, const LanguageStore& language)
{
    const QFont font = windowTextFont(PinwellTextStyle::metadataMedium, 12, language);
    const double measured = QFontMetricsF(font).horizontalAdvance(language.lookup(english));
    // A text measuring 40.3 gives 41 + 16 = 57, while one of 20 would give 36 and is raised to 48.
    // Rounding up keeps a fraction of a pixel from being cut off.
    return std::max(48, int(std::ceil(measured)) + 16);
}

void PresentationPicker::setSelection(DashboardPresentation selection)
{
    // This also skips relabelling when only the language changed, which is why relabel() is
    // public.
    if (selection == m_selection)
        return;
    m_selection = selection;
    relabel();
}

void PresentationPicker::relabel()
{
    setAccessibleName(m_language.lookup(QStringLiteral("Cue presentation")));
    for (PresentationSegment* segment : m_segments)
        segment->relabel(segment->presentation == m_selection);
}

void PresentationPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::Antialiasing);
    controls::fillPath(painter, controls::continuousRoundedRect(QRectF(rect()), 10),
                       PinwellPalette::grey071());
}

} // namespace pinwell
