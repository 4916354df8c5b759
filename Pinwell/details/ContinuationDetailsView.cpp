/*
 * Shows one cue as a page of widgets and replaces the whole page when something on it changes.
 * Signals about the cue, link previews, saving and language lead to scheduleRebuild(), and
 * rebuild() then reads the cue again and runs the header, row and footer builders on it. Opening
 * content or fetching a preview hands the work to the model, whose signals bring the next page.
 * Decoded link images and the copy feedback are kept outside the page because they must outlast
 * it; the feedback changes its button in place instead of rebuilding.
 */
#include "Pinwell/details/ContinuationDetailsView.h"

#include "Pinwell/details/ChecklistStepList.h"
#include "Pinwell/details/CueActionBar.h"
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/details/CuePreviewImageLoader.h"
#include "Pinwell/details/CueStatusTexts.h"
#include "Pinwell/details/DetailsCloseButton.h"
#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/details/DetailsPage.h"
#include "Pinwell/details/FileReferenceRepairButton.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/details/LinkHeroImage.h"
#include "Pinwell/details/VerifiedFilePreview.h"
#include "Pinwell/integrations/OffThread.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/CrossFade.h"
#include "Pinwell/ui-kit/DarkScrollBar.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/SiteIcon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

namespace pinwell {

namespace {

// The layout comes back without an owner: the caller has to pass it to setLayout() or addLayout().
// Margins are zeroed because a layout set on a widget otherwise takes the style's own.
QHBoxLayout* hRow(int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The site icon of the link content, as every view shows it: made legible on the dark sheet,
// with rounded corners, else the link glyph.
class SiteIconView : public QWidget {
public:
    SiteIconView(const QImage& favicon, QWidget* parent) : QWidget(parent), m_favicon(favicon)
    {
        setObjectName(QStringLiteral("siteIcon"));
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintSiteIcon(painter, QRectF(rect()), m_favicon);
    }

private:
    QImage m_favicon;
};

// The header's badge of a link cue: the link glyph on the raised fill of a rounded square.
class LinkBadge : public QWidget {
public:
    explicit LinkBadge(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("linkBadge"));
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        controls::fillPath(painter, controls::continuousRoundedRect(QRectF(rect()), 8),
                           PinwellPalette::grey071());
        if (const auto glyph = image(Hugeicon::link)) {
            const QRectF square(rect().center().x() - 7, rect().center().y() - 7, 14, 14);
            glyph->paint(painter, square, PinwellPalette::grey950());
        }
    }
};

} // namespace

// m_services is declared first in the class, so the members after it are initialised from it and
// not from the services parameter, which has been moved from by then. rebuild() comes last because
// it needs m_layout.
ContinuationDetailsView::ContinuationDetailsView(DetailsServices services, const QUuid& cueID,
                                                 QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_cue(m_services.model.cues(), cueID),
      m_copyFeedback(m_services.clock), m_deferredRebuild(this, [this] { rebuild(); })
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // A plain child widget does not paint its background by itself; without auto-fill the black
    // set as the Window colour would not show.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, PinwellPalette::black());
    setPalette(black);
    FollowedCue::onChange(m_services.model, this, [this] { scheduleRebuild(); });
    LinkPreviews& previews = m_services.model.previews();
    SaveStatus& saving = m_services.model.saving();
    // The page also shows state kept beside the cue: fetches under way with their messages, and a
    // failed save that the error view can retry. These signals bring a rebuild when that state
    // changes.
    for (auto signal :
         {&LinkPreviews::fetchingPreviewIDsChanged, &LinkPreviews::previewMessagesChanged})
        connect(&previews, signal, this, &ContinuationDetailsView::scheduleRebuild);
    for (auto signal : {&SaveStatus::failedSaveChanged, &SaveStatus::isSavingChanged})
        connect(&saving, signal, this, &ContinuationDetailsView::scheduleRebuild);
    // Translated text is written into the widgets when they are built, so a new language needs a
    // new page.
    connect(&m_services.language, &LanguageStore::selectionChanged, this,
            &ContinuationDetailsView::scheduleRebuild);
    connect(&m_copyFeedback, &LinkCopyFeedback::copiedChanged, this,
            &ContinuationDetailsView::followCopyFeedback);
    // The context limits Escape to times when the focus is on the sheet or inside it. onClose is
    // looked up at the key press, so it may be set after construction.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (onClose)
            onClose();
    });
    rebuild();
}

ContinuationDetailsView::~ContinuationDetailsView() = default;

QString ContinuationDetailsView::tr_(const QString& english) const
{
    return m_services.language.lookup(english);
}

// Asks the followed cue anew at each call, so it can turn empty between two calls. rebuild() calls
// it once and builds the page from that one value, which keeps header, rows and footer in
// agreement.
std::optional<Continuation> ContinuationDetailsView::continuation() const
{
    return m_cue.cue();
}

bool ContinuationDetailsView::isBusy() const
{
    return m_cue.isBusy();
}

void ContinuationDetailsView::hideEvent(QHideEvent* event)
{
    m_copyFeedback.reset();
    QWidget::hideEvent(event);
}

// Marks the cue busy and clears the old error before queueing, so both are already in place while
// the mutation waits its turn. The queued function holds the operations and the id but not this
// view, so it does not depend on the sheet still being open; the operations must live until it
// runs.
void ContinuationDetailsView::openContent(bool reveal)
{
    CueOperations& cues = m_services.model.cues();
    const QUuid cueID = m_cue.id();
    cues.markBusy(cueID);
    cues.setOperationError(std::nullopt);
    cues.enqueueMutation([&cues, cueID, reveal] { return cues.openCue(cueID, reveal); });
}

// Does nothing while a save is running. Otherwise the failed save and the error go together:
// rebuild() shows them in one view, and clearing the error alone would leave a failed save with no
// Retry on this sheet.
void ContinuationDetailsView::dismissOperationError()
{
    if (m_services.model.saving().isSaving())
        return;
    m_services.model.saving().discardFailedSave();
    m_services.model.cues().setOperationError(std::nullopt);
}

void ContinuationDetailsView::scheduleRebuild()
{
    m_deferredRebuild.schedule();
}

void ContinuationDetailsView::rebuild()
{
    m_deferredRebuild.ran();
    // The old page's copy button must no longer be followed. Only buildLinkContent() sets the
    // pointer again, so it stays null on a page without a link.
    m_copyButton = nullptr;
    const DetailsPage fresh = replacePage(m_layout, m_page, this);
    QWidget* page = fresh.widget;
    QVBoxLayout* column = fresh.column;
    const auto cue = continuation();
    const bool isLink = cue && cue->payload.as<ContinuationPayload::Link>();
    // A missing cue has no payload and so gets the smaller size as well. Since the size is fixed,
    // the scroll area, or the missing-cue text, has stretch 1 and takes the height that header,
    // footer and error leave over.
    setFixedSize(isLink ? QSize(620, 480) : QSize(520, 420));
    column->addWidget(buildHeader(cue));
    column->addWidget(new PinwellDivider(page));
    if (!cue) {
        QLabel* missing =
            detailsLabel(tr_("This cue is no longer available."), PinwellTextStyle::body,
                         PinwellPalette::grey600(), page, m_services.language);
        missing->setAlignment(Qt::AlignCenter);
        missing->setContentsMargins(20, 20, 20, 20);
        column->addWidget(missing, 1);
    } else {
        auto* scroll = new QScrollArea(page);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        applyDarkScrollBar(scroll->verticalScrollBar());
        scroll->setWidget(buildRows(*cue));
        column->addWidget(scroll, 1);
        column->addWidget(new PinwellDivider(page));
        auto* footer = new QWidget(page);
        footer->setObjectName(QStringLiteral("detailsFooter"));
        auto* footerRow = new QHBoxLayout(footer);
        footerRow->setContentsMargins(20, 20, 20, 20);
        footerRow->addWidget(
            cueActionBar(*cue, m_services,
                         m_services.timeZone ? m_services.timeZone() : QTimeZone::systemTimeZone()),
            1);
        column->addWidget(footer);
    }
    // Stands after both branches, so an error is still shown, and can be dismissed, when the cue
    // itself is gone.
    if (const auto& error = m_services.model.cues().operationError())
        column->addWidget(new CueOperationErrorView(
            m_services.language, m_services.clock, *error,
            m_services.model.saving().retryFailedSaveAction(), [this] { dismissOperationError(); },
            page));
    m_page = page;
    m_layout->addWidget(page);
    page->show();
    setAccessibleName(tr_("Cue details"));
}

// The header is made without a parent and gets one when rebuild() adds it to the column. Without a
// cue it has no second line. For a link that line is the status, reckoned from the clock at build
// time; for other kinds it is the application, left out when shownApplicationName() gives nothing.
QWidget* ContinuationDetailsView::buildHeader(const std::optional<Continuation>& cue)
{
    auto* header = new QWidget;
    QHBoxLayout* layout = hRow(12);
    header->setLayout(layout);
    layout->setContentsMargins(20, 20, 20, 20);
    const bool isLink = cue && cue->payload.as<ContinuationPayload::Link>();
    if (isLink)
        layout->addWidget(new LinkBadge(header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel* title = detailsLabel(tr_(cue ? cueKindTitle(cue->payload) : QStringLiteral("Cue")),
                                 PinwellTextStyle::strong, PinwellPalette::grey950(), header,
                                 m_services.language);
    title->setObjectName(QStringLiteral("detailsTitle"));
    titles->addWidget(title);
    if (cue && isLink) {
        titles->addWidget(detailsLabel(tr_(cueStatusText(*cue, m_services.clock.now()).title),
                                       PinwellTextStyle::metadata, PinwellPalette::grey600(),
                                       header, m_services.language));
    } else if (cue) {
        if (const auto name = shownApplicationName(cue->context)) {
            QHBoxLayout* place = hRow(6);
            place->addWidget(new ContextApplicationIcon(
                m_services.applicationIcons, cue->context.applicationId, 14, true, true, header));
            place->addWidget(detailsLabel(*name, PinwellTextStyle::metadata,
                                          PinwellPalette::grey600(), header, m_services.language));
            place->addStretch(1);
            titles->addLayout(place);
        }
    }
    layout->addLayout(titles, 1);
    layout->addWidget(detailsCloseButton(m_services.language, QStringLiteral("Close details"),
                                         onClose, header, m_services.clock));
    return header;
}

// The payload kinds are tested in turn, and the last branch takes whatever is neither note,
// checklist nor link to be a file. A new kind therefore needs its own branch before that one.
QWidget* ContinuationDetailsView::buildRows(const Continuation& cue)
{
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>()) {
        layout->addWidget(detailsLabel(note->text, PinwellTextStyle::body,
                                       PinwellPalette::grey950(), rows, m_services.language,
                                       {.wraps = true, .selectable = true}));
    } else if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>()) {
        auto* steps = new ChecklistStepList(m_services.language, {10, 12}, rows);
        steps->setItems(checklist->items);
        // The busy state is read once for each page, so the steps stay disabled until a rebuild
        // finds the cue idle.
        steps->setEnabled(!isBusy());
        steps->setHint(tr_("Toggles this checklist item"));
        m_cue.bindSteps(*steps);
        layout->addWidget(steps);
    } else if (cue.payload.as<ContinuationPayload::Link>()) {
        layout->addWidget(buildLinkContent(cue));
    } else {
        layout->addWidget(buildFileRows(cue));
    }
    const QString windowTitle = cue.context.windowTitle.value_or(QString());
    if (!cue.payload.as<ContinuationPayload::Link>() && !windowTitle.isEmpty())
        layout->addWidget(detailsLabel(windowTitle, PinwellTextStyle::metadata,
                                       PinwellPalette::grey600(), rows, m_services.language,
                                       {.wraps = true, .selectable = true}));
    layout->addStretch(1);
    return rows;
}

// Starts decoding the preview's images and keeps them for a later rebuild. m_imagesFor is an
// optional inside an optional: an empty outer one means nothing was asked for yet, an empty inner
// one that the cue had no preview. A first call without a preview thus goes on to record that
// state, and a second one returns at once.
void ContinuationDetailsView::loadLinkImages(const std::optional<LinkPreviewSnapshot>& preview)
{
    // This return also ends a cycle: finished images cause a rebuild, whose buildLinkContent()
    // calls here again with the same preview. Without it each result would be cleared and decoded
    // again without end.
    if (m_imagesFor && *m_imagesFor == preview)
        return;
    m_imagesFor = preview;
    m_hero = QImage();
    m_favicon = QImage();
    // Raised before the check for a missing preview, so that losing the preview also outdates a
    // decode still under way. If preview A starts as 1 and B as 2, A's late result finds 2 and is
    // dropped.
    const quint64 generation = ++m_imageGeneration;
    if (!preview)
        return;
    const std::optional<QByteArray> image = preview->image;
    const std::optional<QByteArray> favicon = preview->favicon;
    // The lambda captures nothing and takes its values as parameters: a coroutine copies its
    // parameters into its frame, while captures would die with this temporary lambda once the call
    // suspends.
    [](QPointer<ContinuationDetailsView> self, std::optional<QByteArray> image,
       std::optional<QByteArray> favicon, quint64 generation) -> QCoro::Task<void> {
        // decodeLinkImages() is called here and returns a function; that function and
        // legibleIcon() run off this thread, so the work must not touch the view's members.
        auto work = [decode = decodeLinkImages(image, favicon)] {
            CuePreviewImages decoded = decode();
            decoded.favicon = legibleIcon(decoded.favicon);
            return decoded;
        };
        auto pending = runOffThread(std::move(work));
        const auto decoded = co_await pending;
        // During the wait the view may have been destroyed or have moved on to another preview, so
        // both are checked before a member is written.
        if (!self || self->m_imageGeneration != generation)
            co_return;
        self->m_hero = decoded.image;
        self->m_favicon = decoded.favicon;
        self->scheduleRebuild();
    }(QPointer<ContinuationDetailsView>(this), image, favicon, generation);
}

// Needs a link payload, which buildRows() has checked. Images are loaded first because that clears
// those of an earlier preview. A page built right after a change therefore has no hero beside its
// texts, until the decode brings the next rebuild.
QWidget* ContinuationDetailsView::buildLinkContent(const Continuation& cue)
{
    const QString link = cue.payload.as<ContinuationPayload::Link>()->url;
    const auto preview = m_services.model.previews().linkPreview(cue);
    loadLinkImages(preview);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    QHBoxLayout* top = hRow(20);
    if (!m_hero.isNull()) {
        auto* hero = new LinkHeroImage(content);
        hero->setFixedSize(190, 144);
        hero->setImage(m_hero);
        top->addWidget(hero, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(12);
    // At most three lines, the last cut at its end.
    auto* title = new LineLimitedLabel(linkDetailTitle(preview, link), 3, Qt::ElideRight, content);
    pinwellWindowText(title, PinwellTextStyle::emptyTitle, PinwellPalette::grey950(), std::nullopt,
                      m_services.language);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    title->setObjectName(QStringLiteral("linkTitle"));
    texts->addWidget(title);
    const QString host = linkHostLabel(preview, link);
    // The site's own name is preferred. One made of spaces alone counts as missing, and the host
    // takes its place.
    QString site = host;
    if (preview && preview->siteName && !preview->siteName->trimmed().isEmpty())
        site = preview->siteName->trimmed();
    QHBoxLayout* siteRow = hRow(8);
    siteRow->addWidget(new SiteIconView(m_favicon, content), 0, Qt::AlignTop);
    auto* siteTexts = new QVBoxLayout;
    siteTexts->setSpacing(3);
    // A long site name or host gives way to the sheet's width instead of widening it.
    siteTexts->addWidget(elidingLabel(site, PinwellTextStyle::bodyMedium, PinwellPalette::grey950(),
                                      content, m_services.language));
    // When the host already stands as the name it is not repeated: "Example.com" and "example.com"
    // give one line.
    if (host.compare(site, Qt::CaseInsensitive) != 0)
        siteTexts->addWidget(elidingLabel(host, PinwellTextStyle::metadata,
                                          PinwellPalette::grey600(), content, m_services.language,
                                          Qt::ElideMiddle));
    siteRow->addLayout(siteTexts, 1);
    texts->addLayout(siteRow);

    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(12);
    facts->setVerticalSpacing(12);
    int line = 0;
    // Adds one row and moves line on, so the rows have no gaps: with an application, URL, Captured
    // from, Added and Status are rows 0 to 3; without one, Added and Status move up to 1 and 2.
    const auto addFact = [&](const QString& english, QWidget* value) {
        QLabel* label = detailsLabel(tr_(english), PinwellTextStyle::metadata,
                                     PinwellPalette::grey600(), content, m_services.language);
        // The fixed 84 and the spacing of 12 make the values start at 96, however long the
        // translated labels are.
        label->setFixedWidth(84);
        facts->addWidget(label, line, 0, Qt::AlignTop);
        facts->addWidget(value, line, 1);
        ++line;
    };
    // One line that gives way in its middle, read left to right in every language; the whole
    // address is its tooltip.
    auto* address = new LineLimitedLabel(displayAddress(link), 1, Qt::ElideMiddle, content);
    pinwellWindowText(address, PinwellTextStyle::metadata, PinwellPalette::grey600(), std::nullopt,
                      m_services.language);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    address->setLayoutDirection(Qt::LeftToRight);
    address->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    address->setObjectName(QStringLiteral("linkAddress"));
    setPlainToolTip(address, link);
    address->setAccessibleName(tr_("URL"));
    address->setAccessibleDescription(link);
    addFact(QStringLiteral("URL"), address);
    if (const auto name = shownApplicationName(cue.context)) {
        auto* app = new QWidget(content);
        QHBoxLayout* appRow = hRow(6);
        app->setLayout(appRow);
        appRow->addWidget(new ContextApplicationIcon(
            m_services.applicationIcons, cue.context.applicationId, 14, true, true, app));
        appRow->addWidget(detailsLabel(*name, PinwellTextStyle::body, PinwellPalette::grey880(),
                                       app, m_services.language));
        appRow->addStretch(1);
        addFact(QStringLiteral("Captured from"), app);
    }
    addFact(QStringLiteral("Added"),
            detailsLabel(localizedText(cue.createdAt, DateStyle::abbreviated, TimeStyle::shortened,
                                       m_services.language),
                         PinwellTextStyle::body, PinwellPalette::grey880(), content,
                         m_services.language));
    addFact(QStringLiteral("Status"),
            detailsLabel(tr_(cueStatusText(cue, m_services.clock.now()).title),
                         PinwellTextStyle::body, PinwellPalette::grey880(), content,
                         m_services.language));
    texts->addLayout(facts);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    QHBoxLayout* actions = hRow(10);
    auto* open = new PinwellButton(m_services.language, QStringLiteral("Open Link"),
                                   PinwellPrimaryButtonStyle{}, content);
    open->setEnabled(!isBusy());
    connect(open, &QAbstractButton::clicked, this, [this] { openContent(false); });
    auto* copy = new PinwellButton(m_services.language, QStringLiteral("Copy Link"),
                                   PinwellSecondaryButtonStyle{true}, content);
    copy->setObjectName(QStringLiteral("copyLink"));
    // A rebuild during the feedback makes a new button, which has to start as Copied if the old
    // one showed that.
    showCopyState(copy);
    m_copyButton = copy;
    connect(copy, &QAbstractButton::clicked, this, [this] {
        // Reads the cue at the click instead of keeping the one the page was built from; if it is
        // gone by then, nothing is copied.
        if (const auto cue = continuation())
            m_copyFeedback.copy(*cue, m_services.clipboard);
    });
    actions->addWidget(open);
    actions->addWidget(copy);
    actions->addStretch(1);
    layout->addLayout(actions);

    LinkPreviews& previews = m_services.model.previews();
    // Three cases: a fetch under way shows progress, even when a preview exists; neither fetch nor
    // preview offers Get Preview; a preview with no fetch running shows neither.
    if (previews.fetchingPreviewIDs().contains(cue.id)) {
        QHBoxLayout* fetching = hRow(8);
        fetching->addWidget(busyIndicator(tr_("Getting link preview"), content));
        fetching->addWidget(detailsLabel(tr_("Getting preview…"), PinwellTextStyle::metadata,
                                         PinwellPalette::grey600(), content, m_services.language));
        fetching->addStretch(1);
        layout->addLayout(fetching);
    } else if (!preview) {
        auto* fetch = new PinwellButton(m_services.language, QStringLiteral("Get Preview"),
                                        PinwellSecondaryButtonStyle{true}, content);
        fetch->setEnabled(!isBusy());
        setPlainToolTip(fetch, tr_("Contacts this website and available public image hosts. "
                                   "Your original link is unchanged."));
        // The id is copied because cue refers to a value that ends with rebuild(), before a click
        // can come.
        const QUuid cueID = cue.id;
        connect(fetch, &QAbstractButton::clicked, this,
                [&previews, cueID] { previews.fetchLinkPreview(cueID); });
        layout->addWidget(fetch, 0, Qt::AlignLeft);
        layout->addWidget(detailsLabel(tr_("Fetches from the website and public image hosts. No "
                                           "browser cookies or account credentials."),
                                       PinwellTextStyle::metadata, PinwellPalette::grey600(),
                                       content, m_services.language, {.wraps = true}));
    }
    if (const auto message = previews.previewMessages().constFind(cue.id);
        message != previews.previewMessages().constEnd())
        layout->addWidget(detailsLabel(tr_(*message), PinwellTextStyle::metadata,
                                       PinwellPalette::grey600(), content, m_services.language,
                                       {.wraps = true}));
    return content;
}

// Needs a file payload: buildRows() comes here once the other kinds are ruled out, and file is
// used without a test for null.
QWidget* ContinuationDetailsView::buildFileRows(const Continuation& cue)
{
    const auto* file = cue.payload.as<ContinuationPayload::File>();
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    if (cue.fileMessage && !cue.fileMessage->isEmpty())
        layout->addWidget(detailsLabel(*cue.fileMessage, PinwellTextStyle::body,
                                       PinwellPalette::grey950(), rows, m_services.language,
                                       {.wraps = true, .selectable = true}));
    VerifiedFilePreview* preview = nullptr;
    if (m_services.previewWindow) {
        preview = new VerifiedFilePreview(cue.payload, tr_("Preview"), false, rows,
                                          m_services.previewWindow, m_services.files,
                                          m_services.language, m_services.clock);
        preview->button()->setStyleSheet(secondaryButtonSheet());
        // The whole row: the button keeps to the leading edge inside, and the words of a failure
        // wrap to the row's width, for which their height is measured.
        layout->addWidget(preview);
    }
    const QList<FileAttachment> files = cue.fileAttachments();
    if (!files.isEmpty())
        layout->addWidget(new FileReferenceRepairButton(m_services.model, m_services.files,
                                                        m_services.fileChooser, m_services.language,
                                                        cue.id, files.first(), rows),
                          0, Qt::AlignLeft);
    layout->addWidget(detailsLabel(file->displayName, PinwellTextStyle::strong,
                                   PinwellPalette::grey950(), rows, m_services.language,
                                   {.wraps = true, .selectable = true}));
    layout->addWidget(detailsLabel(file->originalPath, PinwellTextStyle::metadata,
                                   PinwellPalette::grey600(), rows, m_services.language,
                                   {.wraps = true, .selectable = true, .leftToRight = true}));
    auto* actions = new QWidget(rows);
    QHBoxLayout* actionRow = hRow(10);
    actions->setLayout(actionRow);
    actions->setEnabled(!isBusy());
    auto* open = new PinwellButton(m_services.language, QStringLiteral("Open File"),
                                   PinwellPrimaryButtonStyle{}, actions);
    connect(open, &QAbstractButton::clicked, this, [this] { openContent(false); });
    auto* reveal = new PinwellButton(m_services.language, QStringLiteral("Show in Folder"),
                                     PinwellSecondaryButtonStyle{true}, actions);
    connect(reveal, &QAbstractButton::clicked, this, [this] { openContent(true); });
    actionRow->addWidget(open);
    actionRow->addWidget(reveal);
    actionRow->addStretch(1);
    layout->addWidget(actions);
    if (preview) {
        // Once the failure's words have pushed the actions down, the sheet scrolls them back
        // into sight (after the layout has given the words their room).
        connect(preview, &VerifiedFilePreview::errorShown, actions, [actions] {
            // The connection and the timer both have actions as their context, so a page deleted
            // in between takes the pending scroll with it.
            QTimer::singleShot(0, actions, [actions] {
                // The scroll area is looked up now and not while building, because rebuild() puts
                // these rows into it after they are finished.
                for (QWidget* up = actions->parentWidget(); up; up = up->parentWidget())
                    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                        scroll->ensureWidgetVisible(actions, 0, 0);
                        return;
                    }
            });
        });
    }
    return rows;
}

// Serves a new button as well as one already on the page, so it sets title, icon and accessible
// name for both states and leaves nothing over from the other.
void ContinuationDetailsView::showCopyState(PinwellButton* copy) const
{
    const bool copied = m_copyFeedback.copied();
    copy->setTitle(copied ? QStringLiteral("Copied") : QStringLiteral("Copy Link"));
    copy->setLeadingIcon(copied ? std::optional(Hugeicon::confirmed) : std::nullopt);
    copy->setAccessibleName(
        tr_(copied ? QStringLiteral("Link copied") : QStringLiteral("Copy Link")));
}

// Without a copy button there is nothing to change here; a button made later takes the state
// through showCopyState() when it is built.
void ContinuationDetailsView::followCopyFeedback()
{
    PinwellButton* copy = m_copyButton;
    if (!copy)
        return;
    // The label changes in place, what it showed fading out over it.
    const QRect before(copy->mapTo(this, QPoint()), copy->size());
    // The picture of the old label has to be taken before showCopyState() changes it, or the fade
    // would start from the new one. The rectangle is in this view's coordinates because picture
    // and fade are both made on the view.
    const QPixmap picture = CrossFade::picture(this, before);
    showCopyState(copy);
    const bool reduced =
        m_services.reducesMotion ? m_services.reducesMotion() : systemReducesMotion();
    CrossFade::begin(this, before, picture,
                     reduced ? std::nullopt
                             : std::optional(eavesly::Animation::easeOut(copyChangeSeconds)),
                     m_services.clock);
}

} // namespace pinwell
