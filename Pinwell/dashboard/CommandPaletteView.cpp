/*
 * Shows the search palette and carries input between its widgets and the shared
 * CommandPaletteState. Typed text goes from the field into the state's query, and the entries to
 * show come back in through setEntries, which passes them on to the list model. Which entry is
 * selected is not stored here: the model, the submit handler and selectionDidChange each ask the
 * state's selectedEntry, and a change of selected id makes the view repaint, scroll and update
 * what screen readers hear. A click and a submit both end in the perform callback with the entry's
 * action.
 */
#include "Pinwell/dashboard/CommandPaletteView.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/ShortcutText.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace pinwell {

using namespace cue_painting;

// The palette's entries as a list model; commands are read in the chosen language.
class PaletteListModel : public QAbstractListModel {
public:
    // Language and state are kept by reference, so both must outlive the model.
    PaletteListModel(const LanguageStore& language, const CommandPaletteState& state,
                     QObject* parent)
        : QAbstractListModel(parent), m_language(language), m_state(state)
    {
    }
    void setEntries(const QList<PaletteEntry>& entries)
    {
        // A reset makes attached views drop their indexes and also empties the list's selection.
        // Callers therefore run selectionDidChange afterwards, as relabel and setEntries do.
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }
    // The row is not checked and must lie between 0 and rowCount() - 1. The reference holds only
    // until the next setEntries.
    const PaletteEntry& entry(int row) const { return m_entries[row]; }
    // A cue's text passes through untouched, so a cue whose title happens to equal a known phrase
    // is not translated. The text of other kinds serves as the lookup key.
    QString shown(const QString& text, const PaletteEntry& entry) const
    {
        return entry.action.kind == PaletteAction::Kind::cue ? text : m_language.lookup(text);
    }
    // Asks the state afresh on each call and compares ids rather than rows, so a repaint is enough
    // to move the highlight. With nothing selected no row matches.
    bool isSelected(int row) const
    {
        const auto selected = m_state.selectedEntry(m_entries);
        return selected && selected->id == m_entries[row].id;
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: rows have no children, and Qt expects 0 for a valid parent.
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const PaletteEntry& e = m_entries[index.row()];
        // Both roles give one string for title and subtitle: "Open" and "Settings" read "Open,
        // Settings" where the language leaves the pattern as it is. The delegate does not paint
        // this string.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_language.lookupFilled(QStringLiteral("{0}, {1}"),
                                           {shown(e.title, e), shown(e.subtitle, e)});
        return {};
    }
    const LanguageStore& language() const { return m_language; }

private:
    const LanguageStore& m_language;
    const CommandPaletteState& m_state;
    QList<PaletteEntry> m_entries;
};

namespace {

// Paints straight from the model's entry, and takes the highlight from isSelected instead of the
// style option's selected flag.
class PaletteRowDelegate : public QStyledItemDelegate {
public:
    PaletteRowDelegate(const PaletteListModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // fitList counts on the same 48 per row, so the two must change together.
        return {option.rect.width(), 48};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const PaletteEntry& e = m_model.entry(index.row());
        const bool rtl = option.direction == Qt::RightToLeft;
        // One point off the top and bottom leaves 46 of the 48: the title takes 5 to 24, the
        // subtitle 25 to 41.
        const QRectF row = QRectF(option.rect).adjusted(0, 1, 0, -1);
        // Takes x from the leading edge and mirrors the result for right-to-left. In a row from 0
        // to 400, x 10 and width 20 end at 30, so the mirrored rectangle starts at 400 - 30 = 370
        // and again stands 10 from its edge.
        const auto at = [&](qreal x, qreal y, qreal w, qreal h) {
            QRectF r(row.left() + x, row.top() + y, w, h);
            if (rtl)
                r.moveLeft(row.left() + row.right() - r.right());
            return r;
        };
        painter->save();
        painter->setLayoutDirection(option.direction);
        painter->setRenderHint(QPainter::Antialiasing);
        const bool selected = m_model.isSelected(index.row());
        if (selected)
            controls::fillPath(*painter, controls::continuousRoundedRect(row, 10),
                               PinwellPalette::grey125());
        drawGlyph(*painter, e.icon, at(10, 0, 20, row.height()).center(), 14,
                  PinwellPalette::grey880());
        // Leaves 40 before the text for the icon and 38 after it for the return sign. A row 400
        // wide gives 322: the text ends at 362 and the sign's box starts at 370.
        const qreal textWidth = row.width() - 40 - 10 - 28;
        drawLine(*painter, m_model.language(), at(40, 5, textWidth, 19), m_model.shown(e.title, e),
                 PinwellTextStyle::navigation, PinwellPalette::grey950());
        drawLine(*painter, m_model.language(), at(40, 25, textWidth, 16),
                 m_model.shown(e.subtitle, e), PinwellTextStyle::metadata,
                 PinwellPalette::grey600());
        // Only the selected row bears the return sign, since that is the entry a submit performs.
        if (selected)
            drawLine(*painter, m_model.language(), at(row.width() - 30, 0, 20, row.height()),
                     QStringLiteral("\u21B5"), PinwellTextStyle::metadata,
                     PinwellPalette::grey600(), Qt::AlignRight | Qt::AlignVCenter);
        painter->restore();
    }

private:
    const PaletteListModel& m_model;
};

// The entries' list: hovering a row selects it, clicking chooses it.
class PaletteList : public QListView {
public:
    // The model given here must also be the one set on the view, because rows found by indexAt are
    // used to read its entries.
    PaletteList(CommandPaletteState& state, PaletteListModel* model,
                std::function<void(int)> choose, QWidget* parent)
        : QListView(parent), m_state(state), m_model(model), m_choose(std::move(choose))
    {
        // Without tracking, moves arrive only while a button is held, and hovering would select
        // nothing.
        setMouseTracking(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A list longer than its height still scrolls: selectionDidChange brings the selected row
        // into view.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The selected entry is the state's; the list's own selection mirrors it so that screen
        // readers read which row is selected. Clicks never change it.
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Keeps the keyboard in the search field when a row is clicked.
        setFocusPolicy(Qt::NoFocus);
        setSpacing(1);
        // Lets the view measure one row for all of them, which holds as long as sizeHint gives
        // each row the same height.
        setUniformItemSizes(true);
        setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        viewport()->setAutoFillBackground(false);
    }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex&,
                                                         const QEvent*) const override
    {
        // Refuses the selection change that a mouse or key event would make, so the explicit calls
        // in selectionDidChange decide what is selected.
        return QItemSelectionModel::NoUpdate;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Off the rows the index is invalid and the last selection stays, so leaving the list does
        // not clear it.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            m_state.setSelectedID(m_model->entry(index.row()).id);
        QListView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The row under the pointer at release counts, even if the press began on another. The
        // callback runs last, when the base class is done with the event, as it may change the
        // palette.
        const QModelIndex index = indexAt(event->position().toPoint());
        QListView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && index.isValid())
            m_choose(index.row());
    }

private:
    CommandPaletteState& m_state;
    PaletteListModel* m_model;
    std::function<void(int)> m_choose;
};

} // namespace

// Members are initialised in the header's order, so m_language is ready for the field and m_model
// for the list. The click handler looks the entry up when the click comes, not now. State and
// language are held by reference and must outlive the view.
CommandPaletteView::CommandPaletteView(CommandPaletteState& state, const LanguageStore& language,
                                       std::function<void(const PaletteAction&)> perform,
                                       std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_state(state), m_language(language), m_perform(std::move(perform)),
      m_field(new PinwellNativeTextField(m_language, QStringLiteral("Search cues and actions…"),
                                         QStringLiteral("Search cues and actions"), true, {},
                                         this)),
      m_model(new PaletteListModel(language, state, this)),
      m_list(new PaletteList(
          state, m_model, [this](int row) { m_perform(m_model->entry(row).action); }, this)),
      m_empty(new QLabel(this))
{
    setObjectName(QStringLiteral("CommandPalette"));
    setFixedWidth(480);
    // Must precede relabel below: the selection model that selectionDidChange writes to exists
    // only once a model is set.
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so the list is made its parent.
    m_list->setItemDelegate(new PaletteRowDelegate(*m_model, m_list));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 10);
    header->setSpacing(10);
    auto* glyph = new QLabel(this);
    // Where the icon is not found the label gets an empty pixmap instead of a null dereference.
    glyph->setPixmap(image(Hugeicon::search) ? image(Hugeicon::search)
                                                   ->pixmap(QSize(16, 16), devicePixelRatioF(),
                                                            PinwellPalette::grey600())
                                             : QPixmap());
    setHiddenFromAccessibility(glyph, true);
    header->addWidget(glyph);
    m_field->setFixedHeight(32);
    header->addWidget(m_field, 1);
    m_close = new QPushButton(this);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #999999; }"));
    connect(m_close, &QPushButton::clicked, this, [dismiss] { dismiss(); });
    header->addWidget(m_close);
    column->addLayout(header);
    // Plain text keeps a translated phrase from being read as markup.
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 28, 0, 28);
    pinwellWindowText(m_empty, PinwellTextStyle::navigation, PinwellPalette::grey600(),
                      std::nullopt, m_language);
    m_list->setContentsMargins(6, 6, 6, 6);
    column->addWidget(m_list);
    column->addWidget(m_empty);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 10, 16, 10);
    m_keys = new QLabel(this);
    m_toggle = new QLabel(this);
    for (QLabel* label : {m_keys, m_toggle}) {
        label->setTextFormat(Qt::PlainText);
        pinwellWindowText(label, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                          std::nullopt, m_language);
    }
    footer->addWidget(m_keys);
    footer->addStretch(1);
    footer->addWidget(m_toggle);
    column->addLayout(footer);
    // Writes to the close button and the footer labels, so it can run only now that they exist.
    // The connection below runs it again on each change of language.
    relabel();
    connect(&language, &LanguageStore::selectionChanged, this, &CommandPaletteView::relabel);

    m_field->setOnSubmit([this] {
        if (const auto entry = m_state.selectedEntry(m_entries))
            m_perform(entry->action);
    });
    connect(m_field, &PinwellNativeTextField::textChanged, this,
            [this](const QString& text) { m_state.setQuery(text); });
    connect(m_field, &PinwellNativeTextField::focusedChanged, this,
            [this](bool focused) { m_state.setFocused(focused); });
    // Text typed in the field comes back as a query change. The comparison stops it from being set
    // a second time while the person is typing.
    connect(&state, &CommandPaletteState::queryChanged, this, [this] {
        if (m_field->text() != m_state.query())
            m_field->setText(m_state.query());
    });
    // The wanted focus goes in before the request's number, so the field already holds the current
    // value when the number arrives.
    connect(&state, &CommandPaletteState::focusRequestIDChanged, this, [this] {
        m_field->setFocused(m_state.focused());
        m_field->setFocusRequestID(m_state.focusRequestID());
    });
    connect(&state, &CommandPaletteState::focusedChanged, this,
            [this] { m_field->setFocused(m_state.focused()); });
    connect(&state, &CommandPaletteState::selectedIDChanged, this,
            &CommandPaletteView::selectionDidChange);
}

void CommandPaletteView::relabel()
{
    setAccessibleName(m_language.lookup(QStringLiteral("Pinwell quick search")));
    m_close->setText(shortcutText(QKeySequence(Qt::Key_Escape), m_language));
    m_close->setFont(windowTextFont(PinwellTextStyle::metadata, std::nullopt, m_language));
    setPlainToolTip(m_close, m_language.lookup(QStringLiteral("Close search")));
    m_close->setAccessibleName(m_language.lookup(QStringLiteral("Close search")));
    m_empty->setText(m_language.lookup(QStringLiteral("No matching cues or actions")));
    m_keys->setText(m_language.lookup(QStringLiteral("↑ ↓ to move   ↵ to open")));
    // The palette's own key, named as the language names it ("Strg+K" in German).
    m_toggle->setText(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K), m_language));
    m_model->setEntries(m_entries); // command rows are read in the chosen language
    selectionDidChange();
}

void CommandPaletteView::setEntries(const QList<PaletteEntry>& entries)
{
    // Equal entries leave the model alone, which keeps the scroll position. For that reason
    // relabel goes to the model directly: its entries are unchanged and this check would stop it.
    if (entries == m_entries)
        return;
    // View and model must hold the same entries before selectionDidChange compares them, and the
    // list needs its new height before a row is centred in it.
    m_entries = entries;
    m_model->setEntries(entries);
    fitList();
    selectionDidChange();
}

void CommandPaletteView::fitList()
{
    const bool none = m_entries.isEmpty();
    m_list->setVisible(!none);
    m_empty->setVisible(none);
    // The 12 matches the list's margins of 6 above and below. Three entries give 156 and six give
    // 300; from seven on the height stays at 300 and the list scrolls.
    m_list->setFixedHeight(int(std::min<qsizetype>(48 * m_entries.size() + 12, 300)));
    adjustSize();
}

void CommandPaletteView::selectionDidChange()
{
    // The highlight is painted from the state, so the whole viewport is repainted and not just the
    // rows whose mirrored selection changes.
    m_list->viewport()->update();
    QItemSelectionModel* selection = m_list->selectionModel();
    const auto entry = m_state.selectedEntry(m_entries);
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (entry && m_model->entry(row).id == entry->id) {
            selection->select(m_model->index(row), QItemSelectionModel::ClearAndSelect);
            m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
            return;
        }
    // Reached when the state selects nothing or no row has the selected id, so no stale row is
    // read out as selected.
    selection->clearSelection();
}

void CommandPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = controls::continuousRoundedRect(QRectF(rect()), 16);
    controls::fillPath(painter, shape, PinwellPalette::grey071());
    // Half of 0.75 is 0.375, so a line centred on a rectangle inset by 0.4 stays inside the widget
    // and is not cut off at its edges.
    controls::strokeRoundedRect(painter, QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 16, 0.75,
                                PinwellPalette::whiteAlpha08());
    // 52 is the header's 10 + 32 + 10, its margins and the field. The line below stands 36 from
    // the bottom: margins of 10 and 10, and 16 for the labels. A change to the layout in the
    // constructor needs one here too.
    painter.fillRect(QRectF(0, 52, width(), 0.5), PinwellPalette::whiteAlpha08());
    painter.fillRect(QRectF(0, height() - 36, width(), 0.5), PinwellPalette::whiteAlpha08());
}

} // namespace pinwell
