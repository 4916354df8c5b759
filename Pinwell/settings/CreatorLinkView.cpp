/*
 * Draws a credit line from separate pieces of text, so the name can have its own font, colour and
 * underline while the whole stays one button. credit() cuts the translated sentence into parts,
 * and sizeHint() and paintEvent() walk that same list with the same fonts and spacing, which keeps
 * measuring and drawing in step. The optional home page, fixed at construction, decides whether
 * the control acts as a link. A change of language or layout direction goes through relabel(), as
 * either can alter the parts.
 */
#include "Pinwell/settings/CreatorLinkView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace pinwell {

CreatorLinkView::CreatorLinkView(const LanguageStore& language, std::optional<QUrl> homePage,
                                 std::function<void(const QUrl&)> openUrl, QWidget* parent)
    : QAbstractButton(parent), m_language(language), m_homePage(std::move(homePage))
{
    installControlAccessibility();
    setObjectName(QStringLiteral("CreatorLink"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_homePage) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // The slot owns its copies of the address and the opener, so it reads nothing from the
        // view when it runs.
        connect(this, &QAbstractButton::clicked, this,
                [url = *m_homePage, openUrl = std::move(openUrl)] {
                    if (openUrl)
                        openUrl(url);
                });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    connect(&m_language, &LanguageStore::selectionChanged, this, [this] { relabel(); });
    relabel();
}

CreatorLinkView::Credit CreatorLinkView::credit() const
{
    // The line is one template, so a language may name the contributors first or last; the name
    // is drawn apart from the words around it.
    const QString line = m_language.lookup(QStringLiteral("Built by {0}"));
    const qsizetype at = line.indexOf(QStringLiteral("{0}"));
    // In "Built by {0}" the marker is at 9, so `before` is "Built by" and `after` is empty. The 3
    // is the marker's length. Trimming drops the blanks beside the marker, since `spacing` makes
    // the gap. A translation without a marker goes wholly into `before`, and the name follows it.
    const QString before = (at < 0 ? line : line.left(at)).trimmed();
    const QString after = at < 0 ? QString() : line.mid(at + 3).trimmed();
    Credit credit;
    if (!before.isEmpty())
        credit.parts.append(before);
    // Taken before the name is appended: 1 when words come before the name, 0 when the line begins
    // with it.
    credit.name = int(credit.parts.size());
    credit.parts.append(m_language.lookup(QStringLiteral("the Pinwell contributors")));
    if (!after.isEmpty())
        credit.parts.append(after);
    if (m_homePage)
        // The arrow points up and away from the text: to the left in right-to-left writing.
        credit.parts.append(layoutDirection() == Qt::RightToLeft ? QStringLiteral("↖")
                                                                 : QStringLiteral("↗"));
    return credit;
}

QStringList CreatorLinkView::parts() const
{
    return credit().parts;
}

QSize CreatorLinkView::sizeHint() const
{
    qreal width = 0;
    qreal height = 0;
    const Credit shown = credit();
    for (int i = 0; i < shown.parts.size(); ++i) {
        const QFontMetricsF metrics(partFont(i == shown.name));
        width += metrics.horizontalAdvance(shown.parts.at(i)) + (i > 0 ? spacing : 0);
        height = std::max(height, metrics.height());
    }
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QAccessible::Role CreatorLinkView::accessibleRole() const
{
    return m_homePage ? QAccessible::Link : QAccessible::StaticText;
}

void CreatorLinkView::accessiblePress()
{
    if (m_homePage)
        click();
}

void CreatorLinkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const Credit shown = credit();
    // `x` is the edge where the next part begins. In right-to-left writing it is the part's right
    // edge: with a width of 100 and an advance of 30 the first box spans 70 to 100, and the next
    // part ends at 66.
    qreal x = rightToLeft ? width() : 0;
    for (int i = 0; i < shown.parts.size(); ++i) {
        const bool name = i == shown.name;
        QFont font = partFont(name);
        font.setUnderline(name && m_hovered);
        const qreal advance = QFontMetricsF(font).horizontalAdvance(shown.parts.at(i));
        const QRectF box(rightToLeft ? x - advance : x, 0, advance, height());
        painter.setFont(font);
        painter.setPen(name ? PinwellPalette::grey950() : PinwellPalette::grey600());
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown.parts.at(i));
        x += (rightToLeft ? -1 : 1) * (advance + spacing);
    }
}

bool CreatorLinkView::event(QEvent* event)
{
    if (m_homePage &&
        (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)) {
        m_hovered = event->type() == QEvent::HoverEnter;
        update();
    }
    return QAbstractButton::event(event);
}

void CreatorLinkView::changeEvent(QEvent* event)
{
    // The arrow depends on the direction, so the parts must be measured and drawn anew.
    if (event->type() == QEvent::LayoutDirectionChange)
        relabel();
    QAbstractButton::changeEvent(event);
}

QFont CreatorLinkView::partFont(bool name) const
{
    return windowTextFont(name ? PinwellTextStyle::bodyMedium : PinwellTextStyle::body,
                          std::nullopt, m_language);
}

void CreatorLinkView::relabel()
{
    setAccessibleName(m_language.lookup(QStringLiteral("Built by the Pinwell contributors")));
    if (m_homePage)
        setPlainToolTip(this, m_language.lookup(QStringLiteral("Visit the Pinwell home page")));
    updateGeometry();
    update();
}

} // namespace pinwell
