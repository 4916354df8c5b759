/*
 * Builds the history panel: a header over a stack that shows either the list of cues or an empty
 * state. setContinuations hands the cues to the model and picks the page, and the list then reads
 * its rows from the model through the delegate. User actions leave through two callbacks, and an
 * unset one is skipped. Every visible text of the view's own is set in retranslate, which runs at
 * the end of the constructor and again on each language change.
 */
#include "Pinwell/notch/ContinuationHistoryView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/HistoryListModel.h"
#include "Pinwell/notch/HistoryRowDelegate.h"
#include "Pinwell/notch/NotchGlyphButton.h"
#include "Pinwell/notch/NotchLabel.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/DarkScrollBar.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pinwell {

namespace {

// The peek illustration in a 32 by 32 frame, hidden from assistive technology.
QWidget* emptyStateImage(QWidget* parent)
{
    const std::optional<QImage> image = loadCanonicalPeekImage();
    // Null tells the caller to leave the picture out; the two labels of the empty state are still
    // shown.
    if (!image)
        return nullptr;
    auto* label = new QLabel(parent);
    // The picture is scaled in device pixels and then tagged with the ratio. At a ratio of 1.5 it
    // becomes 48 pixels wide and is laid out as 32. Without the tag those 48 pixels would count as
    // 48 logical ones and be cut by the fixed 32 by 32 label.
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        image->scaled(QSize(32, 32) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    label->setFixedSize(32, 32);
    // Scaling keeps the aspect ratio, so a picture that is not square leaves a gap on two sides,
    // which centring splits evenly.
    label->setAlignment(Qt::AlignCenter);
    setHiddenFromAccessibility(label, true);
    return label;
}

} // namespace

ContinuationHistoryView::ContinuationHistoryView(const LanguageStore& language, Actions actions,
                                                 FileAvailabilityChecker* availability,
                                                 std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent), m_language(language), m_actions(std::move(actions))
{
    // Calling an empty std::function throws, so the default clock has to be in place before `now`
    // is moved into the model.
    if (!now)
        now = [] { return QDateTime::currentDateTimeUtc(); };
    setFocusPolicy(Qt::StrongFocus);
    m_model = new HistoryListModel(language, availability, std::move(now), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(17, 0, 17, 14);
    column->setSpacing(10);
    column->addSpacing(22);

    auto* header = new QHBoxLayout;
    m_title = makeNotchLabel(this, PinwellTextStyle::bodyMedium, 0.95, language);
    m_close = notchGlyphButton(language, Hugeicon::close, 24, false, this);
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(m_close);
    column->addLayout(header);

    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new HistoryRowDelegate(language, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view may then measure one row and use that size for the rest, which holds only while the
    // delegate gives each row the same size.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Together with NoSelection this leaves the list to the mouse alone. Clicking a row does not
    // take keyboard focus from the view, so Escape keeps arriving there.
    m_list->setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events come only while a button is held, so the row under a resting
    // pointer would not be followed.
    m_list->setMouseTracking(true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }") +
                          darkScrollBarSheet());

    m_empty = new QWidget(this);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(8);
    empty->addStretch();
    if (QWidget* image = emptyStateImage(m_empty))
        empty->addWidget(image, 0, Qt::AlignHCenter);
    m_emptyTitle = makeNotchLabel(m_empty, PinwellTextStyle::bodyMedium, 0.6, language);
    m_emptyMessage = makeNotchLabel(m_empty, PinwellTextStyle::metadata, 0.6, language);
    m_emptyMessage->setWordWrap(true);
    m_emptyMessage->setAlignment(Qt::AlignHCenter);
    empty->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    empty->addWidget(m_emptyMessage);
    empty->addStretch();

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    // The model has no rows until the first setContinuations, so the empty page is the matching
    // start.
    m_stack->setCurrentWidget(m_empty);
    column->addWidget(m_stack, 1);

    const auto close = [this] {
        if (m_actions.onClose)
            m_actions.onClose();
    };
    connect(m_close, &QAbstractButton::clicked, this, close);
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    // The shortcut works while focus is on this view or one of its children, and leaves Escape
    // alone elsewhere in the window.
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QAction::triggered, this, close);
    addAction(escape);
    // The cue is reported by its id rather than its row, so the owner needs no knowledge of the
    // list's order or of its cut at twelve.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (m_actions.onOpen)
            m_actions.onOpen(index.data(HistoryListModel::CueIDRole).toUuid());
    });
    connect(&language, &LanguageStore::selectionChanged, this,
            &ContinuationHistoryView::retranslate);
    // The labels and the close button have no text or accessible name before this call, so it must
    // come after all of them are created.
    retranslate();
}

void ContinuationHistoryView::setContinuations(const QList<Continuation>& cues)
{
    m_model->setContinuations(cues);
    // The full list is tested, not the model's shortened one. Both are empty at the same time,
    // because the model keeps up to twelve cues and drops only those beyond.
    m_stack->setCurrentWidget(cues.isEmpty() ? m_empty : static_cast<QWidget*>(m_list));
}

bool ContinuationHistoryView::showsEmptyState() const
{
    return m_stack->currentWidget() == m_empty;
}

void ContinuationHistoryView::retranslate()
{
    const LanguageStore& store = m_language;
    // Children without a direction of their own inherit this one, so the header is mirrored as
    // well.
    setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_title->setText(store.lookup(QStringLiteral("Recent cues")));
    m_close->setAccessibleName(store.lookup(QStringLiteral("Close history")));
    // The tooltip and, below, the list's accessible name are read back from widgets, so those
    // widgets must get their new text first.
    setPlainToolTip(m_close, m_close->accessibleName());
    m_list->setAccessibleName(m_title->text());
    m_emptyTitle->setText(store.lookup(QStringLiteral("Nothing waiting")));
    m_emptyMessage->setText(store.lookup(QStringLiteral("Leave your next step in the notch.")));
}

void ContinuationHistoryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Escape reaches the list's close action from the moment it shows.
    setFocus();
}

void ContinuationHistoryView::keyPressEvent(QKeyEvent* event)
{
    // Handles an Escape that arrives as a plain key press instead of through the shortcut. Escape
    // with a modifier goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_actions.onClose)
            m_actions.onClose();
        // Returning without the base class keeps the event accepted, so a parent widget does not
        // act on the same Escape, even when no onClose is set.
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pinwell
