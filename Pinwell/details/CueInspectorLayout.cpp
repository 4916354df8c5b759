// The inspector's frame: the header, the scrolling body, the footer, and the unavailable row.
#include "Pinwell/details/CueInspector.h"

#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/CueStatusLabel.h"
#include "Pinwell/details/CueStatusTexts.h"
#include "Pinwell/details/DetailsCloseButton.h"
#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/details/DetailsPage.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MenuItemDescription.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>

namespace pinwell {

namespace {

// The cue's kind glyph on a rounded tile.
class KindTile : public QWidget {
public:
    KindTile(Hugeicon icon, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("inspectorKindTile"));
        setFixedSize(32, 32);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        auto* glyph = new HugeiconView(icon, HugeiconSize::navigation, 16, this);
        glyph->setColor(PinwellPalette::grey950());
        layout->addWidget(glyph);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        controls::fillPath(painter, controls::continuousRoundedRect(QRectF(rect()), 8),
                           PinwellPalette::grey085());
    }
};

Hugeicon kindGlyph(const ContinuationPayload& payload)
{
    if (payload.as<ContinuationPayload::Note>())
        return Hugeicon::note;
    if (payload.as<ContinuationPayload::Link>())
        return Hugeicon::link;
    if (payload.as<ContinuationPayload::Checklist>())
        return Hugeicon::checklist;
    return Hugeicon::file;
}

QScrollArea* scrollArea(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

void CueInspector::rebuild()
{
    m_deferredRebuild.ran();
    const bool editorHadFocus = m_noteEditor->hasFocus();
    // The editor is kept: it leaves the old page before that page goes.
    m_noteEditor->setParent(this);
    m_noteEditor->hide();
    const DetailsPage fresh = replacePage(m_layout, m_page, this);
    QWidget* page = fresh.widget;
    QVBoxLayout* column = fresh.column;
    const auto cue = continuation();
    if (!cue) {
        column->addWidget(buildUnavailable());
        column->addStretch(1);
    } else {
        // Escape anywhere in the inspector presses the header's close button (the row of an
        // unavailable cue has no shortcut).
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, [this] {
            if (onClose)
                onClose();
        });
    }
    if (cue && m_options.contentOnly) {
        column->addWidget(buildHeader(*cue));
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(20, 20, 20, 20);
        inner->addWidget(buildKindContent(*cue));
        inner->addStretch(1);
        column->addWidget(scrollArea(content, page), 1);
        if (m_recoveryAccessError)
            column->addWidget(buildRecoveryError(true));
    } else if (cue) {
        column->addWidget(buildHeader(*cue));
        auto* body = new QWidget;
        auto* inner = new QVBoxLayout(body);
        inner->setContentsMargins(20, 18, 20, 0);
        inner->setSpacing(0);
        QWidget* kind = buildKindContent(*cue);
        kind->setContentsMargins(0, 0, 0, 18);
        inner->addWidget(kind);
        inner->addWidget(new PinwellDivider(body));
        inner->addSpacing(18);
        inner->addWidget(buildDetailsSection(*cue));
        inner->addSpacing(18);
        if (const auto message = cueMessageText(*cue)) {
            inner->addWidget(new PinwellDivider(body));
            inner->addSpacing(18);
            inner->addWidget(detailsLabel(tr_("Message"), PinwellTextStyle::metadataMedium,
                                          PinwellPalette::grey600(), body, m_services.language));
            inner->addSpacing(8);
            inner->addWidget(detailsLabel(*message, PinwellTextStyle::body,
                                          PinwellPalette::grey950(), body, m_services.language,
                                          {.wraps = true, .selectable = true}));
            inner->addSpacing(18);
        }
        inner->addStretch(1);
        column->addWidget(scrollArea(body, page), 1);
        if (m_recoveryAccessError)
            column->addWidget(buildRecoveryError(false));
        if (!m_isEditingNote || m_recoveryMode)
            column->addWidget(buildFooter(*cue));
    }
    m_page = page;
    m_layout->addWidget(page);
    page->show();
    if (editorHadFocus && m_noteEditor->isVisible())
        m_noteEditor->setFocus();
    emit rebuilt();
}

QWidget* CueInspector::buildUnavailable()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(detailsLabel(tr_("This cue is no longer available."), PinwellTextStyle::body,
                                   PinwellPalette::grey600(), row, m_services.language));
    layout->addStretch(1);
    layout->addWidget(detailsCloseButton(m_services.language, QStringLiteral("Close inspector"),
                                         onClose, row, m_services.clock));
    return row;
}

QWidget* CueInspector::buildRecoveryError(bool contentOnly)
{
    QLabel* label =
        detailsLabel(tr_(*m_recoveryAccessError), PinwellTextStyle::metadata,
                     PinwellPalette::grey600(), nullptr, m_services.language, {.wraps = true});
    label->setContentsMargins(20, contentOnly ? 20 : 0, 20, contentOnly ? 20 : 0);
    return label;
}

QWidget* CueInspector::buildHeader(const Continuation& cue)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);

    row->addWidget(new KindTile(kindGlyph(cue.payload), header));

    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    // Beside the tile and the two buttons the dashboard's panel leaves the title little more
    // than a hundred points: a title wider than that goes on in a second line rather than be cut.
    auto* title = new LineLimitedLabel(tr_(cueKindTitle(cue.payload)), 2, Qt::ElideRight, header);
    pinwellWindowText(title, PinwellTextStyle::strong, PinwellPalette::grey950(), std::nullopt,
                      m_services.language);
    title->setObjectName(QStringLiteral("inspectorTitle"));
    titles->addWidget(title);
    const CueStatus status = cueStatusText(cue, m_services.clock.now());
    const bool statusUnderTitle = m_options.compact || m_options.contentOnly;
    if (statusUnderTitle) {
        titles->addWidget(cueStatusLabel(status, m_services.language, header));
    } else {
        const QString summary =
            cueSummaryLine(cue, m_services.model.previews().linkPreview(cue), m_services.language);
        QLabel* line = elidingLabel(summary, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                                    header, m_services.language);
        line->setObjectName(QStringLiteral("inspectorSummary"));
        titles->addWidget(line);
    }
    row->addLayout(titles, 1);
    if (!statusUnderTitle)
        row->addWidget(cueStatusLabel(status, m_services.language, header));

    rebuildActionsMenu(cue);
    // A plain glyph: no plate comes in under the pointer. Its tooltip says "Copied" for a
    // moment after a copy while its name stays, so both are set here rather than as one label.
    auto* more = new PinwellIconButton(m_services.language, image(Hugeicon::more), header);
    more->setObjectName(QStringLiteral("cueActions"));
    more->setLook(PinwellIconButton::Look::plain({.glyphSide = 16}));
    more->setFixedSize(24, 24);
    more->setMenu(m_actionsMenu);
    more->setEnabled(!m_noteSavePending && !isBusy());
    setPlainToolTip(
        more, tr_(m_copiedWholeCue ? QStringLiteral("Copied") : QStringLiteral("Cue actions")));
    more->setAccessibleName(tr_("Cue actions"));
    row->addWidget(more);

    auto* close = detailsCloseButton(m_services.language, QStringLiteral("Close inspector"),
                                     onClose, header, m_services.clock);
    close->setObjectName(QStringLiteral("closeInspector"));
    row->addWidget(close);
    return header;
}

void CueInspector::rebuildActionsMenu(const Continuation& cue)
{
    if (!m_actionsMenu) {
        m_actionsMenu = new QMenu(this);
        applyPinwellMenuStyle(m_actionsMenu, m_services.language);
    }
    m_actionsMenu->clear();
    QMenu* menu = m_actionsMenu;
    const QString copyTitle =
        tr_(m_copiedWholeCue ? QStringLiteral("Copied") : QStringLiteral("Copy cue"));
    if (m_recoveryMode) {
        connect(menu->addAction(copyTitle), &QAction::triggered, this, &CueInspector::copyWholeCue);
        menu->addSeparator();
        QAction* restore = menu->addAction(tr_("Restore"));
        restore->setEnabled(bool(onRestore));
        connect(restore, &QAction::triggered, this, [this] {
            if (onRestore)
                onRestore();
        });
        QAction* purge = menu->addAction(tr_("Delete permanently"));
        purge->setEnabled(bool(onPermanentlyDelete));
        connect(purge, &QAction::triggered, this, [this] {
            if (onPermanentlyDelete)
                onPermanentlyDelete();
        });
        return;
    }
    if (CueOperations::isReusableChecklist(cue))
        connect(menu->addAction(tr_("Use checklist again")), &QAction::triggered, this,
                &CueInspector::useChecklistAgain);
    if (cue.payload.as<ContinuationPayload::Note>() && !m_isEditingNote)
        connect(menu->addAction(tr_("Edit note")), &QAction::triggered, this,
                &CueInspector::beginNoteEditing);
    if (!m_isEditingNote) {
        QAction* copy = menu->addAction(copyTitle);
        setMenuItemDescription(copy, tr_("Copies cue text, not attached files"));
        connect(copy, &QAction::triggered, this, &CueInspector::copyWholeCue);
    }
    if (cue.completedAt)
        menu->addMenu(buildDoLaterMenu(menu, cue.id));
    menu->addSeparator();
    connect(menu->addAction(tr_("Delete cue")), &QAction::triggered, this,
            &CueInspector::deleteCueAndClose);
}

} // namespace pinwell
