#include "Pinwell/dashboard/CueTableView.h"

#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CueRowDelegate.h"
#include "Pinwell/dashboard/CueTableColumns.h"
#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace pinwell {

using namespace cue_painting;

CueTableHeader::CueTableHeader(const CueViewContext& context, std::function<void()> toggleSort,
                               QWidget* parent)
    : QWidget(parent), m_context(context), m_sort(new QToolButton(this))
{
    setFixedHeight(32);
    m_sort->setAutoRaise(true);
    m_sort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_sort->setCursor(Qt::PointingHandCursor);
    m_sort->setStyleSheet(QStringLiteral("QToolButton { border: none; color: #8a8a8a; }"));
    connect(m_sort, &QToolButton::clicked, this, [toggleSort] { toggleSort(); });
    refresh();
}

QString CueTableHeader::dateLabel() const
{
    return QString::fromUtf8(m_context.state.showsRecentlyDeleted() ? "Deleted" : "Saved");
}

void CueTableHeader::refresh()
{
    const LanguageStore& language = m_context.language;
    const bool oldest = m_context.preferences.dashboardSortOrder() == DashboardSortOrder::oldest;
    m_sort->setFont(windowTextFont(PinwellTextStyle::metadataMedium));
    m_sort->setText(language.lookup(dateLabel()) +
                    (oldest ? QStringLiteral(" \u2191") : QStringLiteral(" \u2193")));
    m_sort->setToolTip(
        language.lookup(oldest ? QStringLiteral("Oldest first. Click to sort newest first.")
                               : QStringLiteral("Newest first. Click to sort oldest first.")));
    m_sort->setAccessibleName(language.lookup(dateLabel() == QStringLiteral("Saved")
                                                  ? QStringLiteral("Sort by saved date")
                                                  : QStringLiteral("Deleted")));
    m_sort->setAccessibleDescription(
        language.lookup(oldest ? QStringLiteral("Oldest first") : QStringLiteral("Newest first")));
    placeSortButton();
    update();
}

void CueTableHeader::placeSortButton()
{
    const double width = this->width();
    const std::optional<CueTableColumns> columns = CueTableColumns::forWidth(width);
    // Over the rows' dates, which end one gap before the actions column in either form.
    const int dateWidth = int(std::ceil(m_dates.width(width, m_context.state.showsRecentlyDeleted(),
                                                      m_context.language, m_context.now())));
    const int right = int(width) - 12 - 32 - 8;
    QRect rect(right - dateWidth, 0, dateWidth, 32);
    if (layoutDirection() == Qt::RightToLeft)
        rect.moveLeft(int(width) - rect.right() - 1);
    m_sort->setGeometry(rect);
    m_sort->setVisible(columns || width >= 270);
}

void CueTableHeader::resizeEvent(QResizeEvent*)
{
    placeSortButton();
}

void CueTableHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    const LanguageStore& language = m_context.language;
    const QColor color = PinwellPalette::grey540();
    const auto draw = [&](qreal x, qreal width, const char* english) {
        QRectF rect(x, 0, width, 32);
        if (layoutDirection() == Qt::RightToLeft)
            rect.moveLeft(this->width() - rect.right());
        drawLine(painter, rect, language.lookup(QString::fromUtf8(english)),
                 PinwellTextStyle::metadataMedium, color);
    };
    const std::optional<CueTableColumns> columns = CueTableColumns::forWidth(width());
    if (!columns) {
        draw(12, width() - 24, "Cue");
        return;
    }
    qreal x = 12;
    draw(x, columns->title, "Cue");
    x += columns->title + 8;
    draw(x, columns->place, "Place");
    x += columns->place + 8;
    if (columns->reminder > 0) {
        draw(x, columns->reminder, "Reminder");
        x += columns->reminder + 8;
    }
    draw(x, columns->status, "Status");
}

CueTableView::CueTableView(const CueViewContext& context, CueListModel* model, CueActions actions,
                           QWidget* parent)
    : QListView(parent), m_context(context), m_model(model), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("DashboardTable"));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setItemDelegate(new CueRowDelegate(context, this));
    setModel(model);
}

void CueTableView::scrollToCue(const QUuid& id)
{
    const qsizetype row = m_context.list.visibleRow(id);
    if (row >= 0)
        scrollTo(m_model->index(int(row)), QAbstractItemView::PositionAtCenter);
}

void CueTableView::showMenu(const QModelIndex& index, const QPoint& globalPos)
{
    const QUuid id = m_model->cue(index.row()).id;
    const bool deleted = m_context.list.recoveryDeletedAt(id).has_value();
    cueActionsMenu(this, m_context.language, deleted, id, m_actions)->popup(globalPos);
}

void CueTableView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    if (CueRowDelegate::actionsButtonRect(visualRect(index), layoutDirection() == Qt::RightToLeft)
            .contains(event->position())) {
        showMenu(index, event->globalPosition().toPoint());
        return;
    }
    m_actions.select(m_model->cue(index.row()).id);
}

void CueTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        showMenu(index, event->globalPos());
}

void CueTableView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        m_actions.select(m_model->cue(currentIndex().row()).id);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pinwell
