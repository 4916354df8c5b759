#include "Pinwell/composer/AttachmentComposerView.h"

#include "Pinwell/composer/AttachmentRail.h"
#include "Pinwell/composer/BrowserWakeScopePickerView.h"
#include "Pinwell/composer/ChecklistEditor.h"
#include "Pinwell/composer/ClosedMenuKeys.h"
#include "Pinwell/composer/ComposerGlyphs.h"
#include "Pinwell/composer/CueTypeSelector.h"
#include "Pinwell/composer/CurrentContextBreadcrumb.h"
#include "Pinwell/composer/DashboardButton.h"
#include "Pinwell/composer/ElidedLabel.h"
#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/composer/FileShelfView.h"
#include "Pinwell/composer/InlinePlaceIcon.h"
#include "Pinwell/composer/LeaveButton.h"
#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/composer/NoteForm.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/FilePreviewWindow.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/ui-kit/AnimatedNumber.h"
#include "Pinwell/ui-kit/CrossFade.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"
#include "Pinwell/ui-kit/PinwellLocalizedEditorAlignment.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace pinwell {
namespace {

QString hintFor(AttachmentType type, qsizetype files)
{
    switch (type) {
    case AttachmentType::note:
        return QStringLiteral("A thought is enough.");
    case AttachmentType::checklist:
        return QStringLiteral("Enter adds a step · Ctrl+Enter saves");
    case AttachmentType::link:
        return QStringLiteral("Your link and message stay on this computer.");
    case AttachmentType::file:
        return files < 2 ? QStringLiteral("Your file stays where it is.")
                         : QStringLiteral("Your files stay where they are.");
    }
    return {};
}

QString leaveHintFor(AttachmentType type)
{
    switch (type) {
    case AttachmentType::note:
        return QStringLiteral("Leaves this thought in the current place");
    case AttachmentType::checklist:
        return QStringLiteral("Leaves these unfinished pieces in the current place");
    case AttachmentType::link:
        return QStringLiteral("Leaves this URL in the current place");
    case AttachmentType::file:
        return QStringLiteral("Opens the file picker");
    }
    return {};
}

QList<QUrl> fileUrls(const QMimeData* data)
{
    QList<QUrl> urls;
    if (!data || !data->hasUrls())
        return urls;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            urls.append(url);
    return urls;
}

// What a field of the link and file forms holds: words, or an address that always reads left
// to right.
enum class DraftContent { words, address };

// A single-line field of the link and file forms, bound to one draft of the controller; aligned
// and written in the language's direction (an address right-aligned in Arabic but written left
// to right).
MonochromeTextField* draftField(QWidget* parent, const QString& placeholder, PinwellTextStyle style,
                                const QString& text, const LanguageStore& store,
                                DraftContent content = DraftContent::words)
{
    auto* field = new MonochromeTextField(store, parent);
    MonochromeTextField::applyEditorLook(field);
    pinwellWindowText(field, style, PinwellPalette::grey950(), std::nullopt, store);
    field->setPlaceholderText(placeholder);
    field->setText(text);
    PinwellLocalizedEditorAlignment::apply(field, std::nullopt, content == DraftContent::address,
                                           store);
    return field;
}

template <typename Signal>
void follow(MonochromeTextField* field, ComposerDrafts& drafts, Signal signal,
            std::function<QString()> read)
{
    QObject::connect(&drafts, signal, field, [field, read] {
        if (field->text() != read())
            field->setText(read());
    });
}

// A file's thumbnail from the program's shared pictures (an icon of its kind is no thumbnail).
QCoro::Task<std::optional<QImage>> sharedThumbnail(CueFileThumbnailCache* thumbnails,
                                                   ContinuationPayload payload)
{
    const auto picture = co_await thumbnails->representation(std::move(payload));
    if (!picture || !picture->isThumbnail)
        co_return std::nullopt;
    co_return picture->image;
}

// The cards' thumbnails: the program's shared pictures when there are any, else the composer's
// own reader.
AttachmentCardItems::ImageLoader cardImages(CueFileThumbnailCache* thumbnails, FileFacts* facts)
{
    if (!thumbnails)
        return
            [facts](ContinuationPayload payload) { return facts->thumbnail(std::move(payload)); };
    return [thumbnails](ContinuationPayload payload) {
        return sharedThumbnail(thumbnails, std::move(payload));
    };
}

} // namespace

AttachmentComposerView::AttachmentComposerView(LanguageStore& store, NotchViewModel& model,
                                               ComposerClock clock, QWidget* parent)
    : QWidget(parent), m_store(store), m_model(model), m_clock(clock.pacedBy(model.clock())),
      m_breadcrumb(new CurrentContextBreadcrumb(store, nullptr, m_clock.animationClock(), this)),
      m_dashboard(new DashboardButton(
          store,
          [this] {
              m_model.dismiss();
              m_model.windowRequests().requestOpenDashboard();
          },
          this)),
      m_selector(new CueTypeSelector(
          store, [this](AttachmentType type) { chooseType(type); }, m_clock, this)),
      m_formArea(new QWidget(this)),
      m_warning(new HugeiconView(Hugeicon::warning, HugeiconSize::navigation, std::nullopt, this)),
      m_message(new ElidedLabel(this)),
      m_wakeScope(new BrowserWakeScopePickerView(store, model, this)),
      m_leaveButton(new LeaveButton(store, this)),
      m_facts(std::make_unique<FileFacts>(model.fileBookmarks(), model.clock())),
      m_dropHighlight(new AnimatedNumber(m_clock.animationClock(), 0, 0.002, this))
{
    connect(m_dropHighlight, &AnimatedNumber::valueChanged, this, qOverload<>(&QWidget::update));
    installComposerGlyphs();
    setAcceptDrops(true);
    setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 10);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    m_breadcrumb->setObjectName(QStringLiteral("breadcrumb"));
    header->addWidget(m_breadcrumb, 1);
    header->addSpacing(16);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(m_selector);
    m_selector->onClickFocus = [this] {
        if (QWidget* field = fieldWithKeys())
            field->setFocus(Qt::OtherFocusReason);
    };
    controls->addWidget(m_dashboard);
    header->addLayout(controls);
    auto* headerRow = new QWidget(this);
    headerRow->setFixedHeight(32);
    headerRow->setLayout(header);
    header->setContentsMargins(0, 0, 0, 0);
    PinwellArrowCursorRegion::placeBehind(headerRow);
    column->addWidget(headerRow);
    m_headerRow = headerRow;

    column->addSpacing(9);
    auto* formLayout = new QVBoxLayout(m_formArea);
    formLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_formArea, 1);
    column->addSpacing(4);

    auto* action = new QHBoxLayout;
    action->setContentsMargins(0, 0, 0, 0);
    action->setSpacing(12);
    action->addWidget(m_warning);
    m_message->setObjectName(QStringLiteral("composerMessage"));
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    action->addWidget(m_message, 1);
    action->addWidget(m_wakeScope);
    action->addWidget(m_leaveButton);
    auto* actionRow = new QWidget(this);
    actionRow->setFixedHeight(32);
    actionRow->setLayout(action);
    PinwellArrowCursorRegion::placeBehind(actionRow);
    column->addWidget(actionRow);
    m_actionRow = actionRow;

    // Ctrl+Return leaves the cue from anywhere in the composer, whatever has the focus.
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
          QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)}) {
        auto* save = new QShortcut(keys, this);
        save->setContext(Qt::WidgetWithChildrenShortcut);
        connect(save, &QShortcut::activated, this, &AttachmentComposerView::submit);
    }
    // Choosing where the cue waits leaves the keyboard in the form: the button takes no focus
    // from a click, the form's field has the keys again as the menu goes, and keys typed while
    // it was going reach the field too.
    m_wakeScope->setFocusPolicy(Qt::TabFocus);
    connect(m_wakeScope, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = m_wakeScope->openedMenu();
        if (!menu)
            return;
        connect(menu, &QMenu::aboutToHide, this, [this] {
            if (QWidget* field = typingField())
                field->setFocus(Qt::PopupFocusReason);
            focusForm();
        });
        ClosedMenuKeys::passOn(*menu, [self = QPointer<AttachmentComposerView>(this)] {
            return self ? self->keyTarget() : nullptr;
        });
    });

    connect(m_leaveButton, &QAbstractButton::clicked, this, &AttachmentComposerView::submit);
    connect(&model, &NotchViewModel::stateChanged, this, &AttachmentComposerView::followState);
    connect(&model, &NotchViewModel::validationMessageChanged, this,
            &AttachmentComposerView::updateActionRow);
    connect(&model.drafts(), &ComposerDrafts::fileDraftAttachmentsChanged, this,
            &AttachmentComposerView::updateActionRow);
    connect(&model.drafts(), &ComposerDrafts::fileDraftAttachmentsChanged, this,
            &AttachmentComposerView::followFileChoice);
    connect(&model.drafts(), &ComposerDrafts::fileDraftURLChanged, this,
            &AttachmentComposerView::updateLeaveButton);
    connect(&model, &NotchViewModel::leaveIconChanged, this,
            &AttachmentComposerView::updateLeaveButton);
    connect(&model.saving(), &SaveStatus::isSavingChanged, this,
            &AttachmentComposerView::followSaving);
    connect(&model, &NotchViewModel::captureContextChanged, this,
            &AttachmentComposerView::updatePlace);
    connect(&model, &NotchViewModel::currentContextChanged, this,
            &AttachmentComposerView::updatePlace);

    connect(&model.drafts(), &ComposerDrafts::showsFileShelfChanged, this,
            &AttachmentComposerView::followFileShelf);
    connect(&store, &LanguageStore::selectionChanged, this,
            &AttachmentComposerView::followLanguage);
    connect(&model, &NotchViewModel::displayStateChanged, this,
            &AttachmentComposerView::followFocusKey);
    connect(&model.captureResolution(), &CaptureResolution::isResolvingCaptureContextChanged, this,
            &AttachmentComposerView::followFocusKey);
    connect(&model.linkAutofill(), &LinkAutofill::isReadingChanged, this,
            &AttachmentComposerView::followLinkAddress);

    m_fileCount = model.drafts().fileDraftAttachments().size();
    m_type = typeForState(model, AttachmentType::note);
    setEnabled(!model.saving().isSaving());
    updatePlace();
    rebuildForm();
    followFileShelf();
}

AttachmentComposerView::~AttachmentComposerView() = default;

void AttachmentComposerView::followSaving()
{
    // Disabling the composer takes the keyboard from the field being typed in; once the save has
    // ended (a failed one keeps the draft) the field has it again, so the person can go on typing.
    if (m_model.saving().isSaving()) {
        if (QWidget* focused = focusWidget(); focused && focused->hasFocus())
            m_focusBeforeSaving = focused;
        setEnabled(false);
        return;
    }
    setEnabled(true);
    if (m_focusBeforeSaving && m_focusBeforeSaving->isVisible() && isActiveWindow())
        m_focusBeforeSaving->setFocus(Qt::OtherFocusReason);
    m_focusBeforeSaving = nullptr;
}

std::optional<eavesly::Animation>
AttachmentComposerView::unlessReduced(const eavesly::Animation& animation) const
{
    if (m_clock.reduceMotion && m_clock.reduceMotion())
        return std::nullopt;
    return animation;
}

void AttachmentComposerView::followFileShelf()
{
    FileShelfStore* store = m_model.drafts().fileShelfStore();
    const bool shows = m_model.drafts().showsFileShelf() && store;
    // The shelf and the cue form take each other's place with a fade.
    const QPixmap before =
        shows != (m_shelf != nullptr) ? CrossFade::picture(this, rect()) : QPixmap();
    if (!shows && m_shelf) {
        m_shelf->hide();
        m_shelf->deleteLater();
        m_shelf = nullptr;
    }
    if (shows && !m_shelf) {
        // A new shelf each time it opens: no selection and no focus are carried over.
        m_shelf = new FileShelfView(m_store, *store, m_model, *m_facts, this);
        if (m_thumbnails)
            m_shelf->setThumbnails(m_thumbnails);
        if (m_previewWindow)
            m_shelf->setPreviewWindow(m_previewWindow);
        m_shelf->setFileChooser(m_fileChooser);
        m_shelf->setDropTargeted(m_dropTargeted);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_shelf);
        m_shelf->show();
    }
    for (QWidget* part : {m_headerRow, m_formArea, m_actionRow})
        part->setVisible(!shows);
    CrossFade::begin(this, rect(), before,
                     unlessReduced(eavesly::Animation::easeOut(shelfChangeSeconds)),
                     m_clock.animationClock());
}

double AttachmentComposerView::dropHighlight() const
{
    return m_dropHighlight->value();
}

void AttachmentComposerView::setDropTargeted(bool targeted)
{
    m_dropTargeted = targeted;
    if (m_shelf)
        m_shelf->setDropTargeted(targeted);
    m_dropHighlight->moveTo(targeted ? 1 : 0,
                            unlessReduced(eavesly::Animation::easeOut(dropHighlightSeconds)));
}

AttachmentType AttachmentComposerView::typeForState(const NotchViewModel& model,
                                                    AttachmentType fallback)
{
    const NotchState& state = model.state();
    if (state.kind() == NotchState::Kind::enteringNote)
        return AttachmentType::note;
    if (const auto* attaching = std::get_if<NotchState::Attaching>(&state.value))
        return attaching->type;
    return fallback;
}

void AttachmentComposerView::chooseType(AttachmentType type)
{
    const AttachmentType before = m_type;
    m_model.selectComposerType(type);
    // The form shown already stays: the keys go back to its field all the same, away from the
    // tab that took the click.
    if (m_type == before)
        focusForm();
}

void AttachmentComposerView::followState()
{
    const AttachmentType type = typeForState(m_model, m_type);
    if (type == m_type && m_form)
        return;
    m_type = type;
    rebuildForm();
}

void AttachmentComposerView::followLanguage()
{
    QWidget* focused = focusWidget();
    m_fieldBeforeRebuild =
        focused && m_form && m_form->isAncestorOf(focused) ? focused->objectName() : QString();
    setLayoutDirection(m_store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    updatePlace();
    rebuildForm();
}

void AttachmentComposerView::rebuildForm()
{
    const QPixmap before = m_form ? CrossFade::picture(this, m_formArea->geometry()) : QPixmap();
    // Keys typed right after a click on another tab reach the new form's field, also those read
    // before the deferred focus below runs.
    QWidget* focused = QApplication::focusWidget();
    const bool formHadKeys = m_form && focused && m_form->isAncestorOf(focused);
    if (m_form) {
        m_form->hide();
        m_form->deleteLater();
    }
    m_selector->setSelectedType(m_type);
    switch (m_type) {
    case AttachmentType::note: {
        auto* note = new NoteForm(m_store, m_model, m_clock, m_applications, m_formArea);
        note->setPopupsClearOf(m_actionRow);
        // Whether the note names another place is known once it has been read.
        connect(note, &NoteForm::noteRead, this, &AttachmentComposerView::updateLeaveButton);
        m_form = note;
        break;
    }
    case AttachmentType::checklist:
        m_form = new ChecklistEditor(m_store, m_model, m_formArea);
        break;
    case AttachmentType::link:
        m_form = makeLinkForm();
        break;
    case AttachmentType::file:
        m_form = makeFileForm();
        break;
    }
    m_formArea->layout()->addWidget(m_form);
    m_form->show();
    updateActionRow();
    updateLeaveButton();
    if (QWidget* field = formHadKeys ? typingField() : nullptr)
        field->setFocus(Qt::OtherFocusReason);
    focusForm();
    CrossFade::begin(this, m_formArea->geometry(), before,
                     unlessReduced(eavesly::Animation::easeInOut(typeChangeSeconds)),
                     m_clock.animationClock());
}

QWidget* AttachmentComposerView::makeLinkForm()
{
    auto* form = new QWidget(m_formArea);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* message =
        draftField(form, m_store.lookup(QStringLiteral("Add a message for this link (optional)")),
                   PinwellTextStyle::metadata, m_model.drafts().linkMessageDraft(), m_store);
    message->setObjectName(QStringLiteral("linkMessageField"));
    message->setAccessibleName(m_store.lookup(QStringLiteral("Message for this link, optional")));
    auto* link =
        draftField(form, m_store.lookup(QStringLiteral("Paste a URL…")), PinwellTextStyle::strong,
                   m_model.drafts().linkDraft(), m_store, DraftContent::address);
    link->setObjectName(QStringLiteral("linkField"));
    link->setAccessibleName(m_store.lookup(QStringLiteral("Leave a link here")));
    for (MonochromeTextField* field : {message, link}) {
        field->setAccessibleDescription(
            m_store.lookup(QStringLiteral("Press Enter to leave it here")));
        field->onReturn = [this] { m_model.saveLinkDraft(); };
        field->onEditorFocused = [this] { m_model.panel().requestInteractionFocus(); };
        column->addWidget(field);
    }
    // Every change of the text counts, also one made through the accessibility bus; the model's
    // own text shown again changes nothing.
    connect(message, &QLineEdit::textChanged, &m_model.drafts(),
            &ComposerDrafts::setLinkMessageDraft);
    connect(link, &QLineEdit::textChanged, &m_model.drafts(), &ComposerDrafts::setLinkDraft);
    follow(message, m_model.drafts(), &ComposerDrafts::linkMessageDraftChanged,
           [this] { return m_model.drafts().linkMessageDraft(); });
    follow(link, m_model.drafts(), &ComposerDrafts::linkDraftChanged,
           [this] { return m_model.drafts().linkDraft(); });
    column->addStretch(1);
    return form;
}

QWidget* AttachmentComposerView::makeFileForm()
{
    auto* form = new QWidget(m_formArea);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* message =
        draftField(form, m_store.lookup(QStringLiteral("Add a message for this file (optional)")),
                   PinwellTextStyle::metadata, m_model.drafts().fileMessageDraft(), m_store);
    message->setObjectName(QStringLiteral("fileMessageField"));
    message->setAccessibleName(m_store.lookup(QStringLiteral("Message for this file")));
    message->onReturn = [this] { m_model.saveFileDraft(); };
    connect(message, &QLineEdit::textChanged, &m_model.drafts(),
            &ComposerDrafts::setFileMessageDraft);
    follow(message, m_model.drafts(), &ComposerDrafts::fileMessageDraftChanged,
           [this] { return m_model.drafts().fileMessageDraft(); });
    column->addWidget(message);

    FileFacts* facts = m_facts.get();
    auto* rail =
        new AttachmentRail(m_store, m_model, *facts, cardImages(m_thumbnails, facts), form);
    column->addWidget(rail);
    column->addStretch(1);
    return form;
}

void AttachmentComposerView::setFileServices(CueFileThumbnailCache* thumbnails,
                                             FilePreviewWindow* previewWindow,
                                             platform::FileChooser* fileChooser)
{
    m_thumbnails = thumbnails;
    m_previewWindow = previewWindow;
    m_fileChooser = fileChooser;
    if (m_shelf) {
        m_shelf->setFileChooser(fileChooser);
        m_shelf->setThumbnails(thumbnails);
        if (previewWindow)
            m_shelf->setPreviewWindow(previewWindow);
    }
    if (m_type == AttachmentType::file)
        rebuildForm();
}

void AttachmentComposerView::setApplicationIcons(ContextApplicationIconCache* icons)
{
    m_applications = icons;
    if (auto* note = qobject_cast<NoteForm*>(m_form.data()))
        note->placeIcon()->setApplications(icons);
    auto* breadcrumb = new CurrentContextBreadcrumb(m_store, icons, m_clock.animationClock(), this);
    breadcrumb->setObjectName(QStringLiteral("breadcrumb"));
    auto* header = m_breadcrumb->parentWidget()->layout();
    delete header->replaceWidget(m_breadcrumb, breadcrumb);
    delete m_breadcrumb;
    m_breadcrumb = breadcrumb;
    updatePlace();
}

void AttachmentComposerView::updatePlace()
{
    const PinwellContext place = m_model.captureContextForComposer();
    m_breadcrumb->setContext(place);
    const QString title = place.placeTitle();
    m_breadcrumb->setAccessibleName(
        title.isEmpty() ? m_store.lookup(QStringLiteral("Current place"))
                        : m_store.lookupFilled(QStringLiteral("Current place, {0}"), {title}));
    m_wakeScope->setVisible(BrowserPageContext::from(place).has_value());
}

void AttachmentComposerView::updateActionRow()
{
    const auto& message = m_model.validationMessage();
    m_warning->setVisible(message.has_value());
    if (message) {
        m_message->setText(m_store.lookup(*message));
        setPlainToolTip(m_message, m_store.lookup(*message));
        m_message->setAccessibleName(
            m_store.lookupFilled(QStringLiteral("Error: {0}"), {m_store.lookup(*message)}));
    } else {
        m_message->setText(
            m_store.lookup(hintFor(m_type, m_model.drafts().fileDraftAttachments().size())));
        setPlainToolTip(m_message, {});
        m_message->setAccessibleName(m_message->text());
    }
    const QColor colour = message ? PinwellPalette::grey880() : PinwellPalette::grey540();
    pinwellWindowText(m_message, PinwellTextStyle::metadata, colour, std::nullopt, m_store);
    m_warning->setColor(colour);
}

void AttachmentComposerView::updateLeaveButton()
{
    m_leaveButton->setVariant(m_model.leaveIcon());
    m_leaveButton->setChoosingFile(m_type == AttachmentType::file &&
                                   !m_model.drafts().fileDraftURL().has_value());
    m_leavingElsewhere = m_type == AttachmentType::note && m_model.parseLeaveItThere().has_value();
    m_leaveButton->setLeavingElsewhere(m_leavingElsewhere);
    m_leaveButton->setHint(m_store.lookup(leaveHintFor(m_type)));
}

void AttachmentComposerView::submit()
{
    switch (m_type) {
    case AttachmentType::note:
        m_model.saveNoteDraft();
        break;
    case AttachmentType::checklist:
        m_model.saveChecklistDraft();
        break;
    case AttachmentType::link:
        m_model.saveLinkDraft();
        break;
    case AttachmentType::file:
        if (m_model.drafts().fileDraftURL()) {
            m_model.saveFileDraft();
            break;
        }
        m_model.panel().requestInteractionFocus();
        m_model.windowRequests().requestFilePicker();
        break;
    }
}

// A file chosen (in the picker, or dropped) leaves the keyboard where the next words go, the
// file's message, as every other choice in the composer does; the button that opened the
// picker would otherwise keep it, and a space would leave the cue without its message.
void AttachmentComposerView::followFileChoice()
{
    const qsizetype count = m_model.drafts().fileDraftAttachments().size();
    const bool added = count > std::exchange(m_fileCount, count);
    if (!added || m_type != AttachmentType::file || m_model.drafts().showsFileShelf())
        return;
    if (QWidget* field = typingField())
        field->setFocus(Qt::OtherFocusReason);
}

AttachmentComposerView::FocusKey AttachmentComposerView::focusKey() const
{
    return {m_type, m_model.displayState() == NotchDisplayState::expanded,
            m_model.captureResolution().isResolvingCaptureContext()};
}

void AttachmentComposerView::followFocusKey()
{
    if (focusKey() != m_focusKey)
        focusForm();
}

// Runs when the form is built and again whenever the type, the pill's expansion or the reading
// of the place changes; a newer run makes an older one do nothing.
void AttachmentComposerView::focusForm()
{
    m_focusKey = focusKey();
    const int run = ++m_focusRun;
    const QString before = std::exchange(m_fieldBeforeRebuild, QString());
    if (m_model.drafts().showsFileShelf())
        return;
    QPointer<AttachmentComposerView> self(this);
    QTimer::singleShot(0, this, [self, run, before] {
        if (!self || self->m_focusRun != run || !self->m_model.beginEnteringNote())
            return;
        QWidget* field =
            before.isEmpty() || !self->m_form ? nullptr : self->m_form->findChild<QWidget*>(before);
        // A field of the form that has the keys already keeps them: the person may be typing.
        const QWidget* focused = QApplication::focusWidget();
        if (!field && focused && self->m_form && self->m_form->isAncestorOf(focused))
            return;
        const bool chosen = !field;
        if (chosen)
            field = self->typingField();
        if (!field)
            return;
        field->setFocus(Qt::OtherFocusReason);
        // A kept address that is no link is given whole, so that what is typed replaces it.
        if (auto* address = qobject_cast<QLineEdit*>(field);
            chosen && address && address->objectName() == QStringLiteral("linkField"))
            address->selectAll();
    });
}

QWidget* AttachmentComposerView::typingField() const
{
    if (auto* note = qobject_cast<NoteForm*>(m_form.data()))
        return note->field();
    if (auto* checklist = qobject_cast<ChecklistEditor*>(m_form.data()))
        return checklist->editingField();
    if (m_type == AttachmentType::file && m_form) {
        // Once a file is chosen, the words that go with it.
        if (!m_model.drafts().fileDraftURL())
            return nullptr;
        return m_form->findChild<QLineEdit*>(QStringLiteral("fileMessageField"));
    }
    if (m_type != AttachmentType::link || !m_form)
        return nullptr;
    // A complete address (the page's, or one kept from before), or one on its way from the page,
    // is not typed: the message above it is. A kept address that is no link still needs typing.
    const bool addressGiven = m_model.drafts().linkDraft().trimmed().isEmpty()
                                  ? m_model.linkAutofill().isReading()
                                  : m_model.linkDraftIsComplete();
    return m_form->findChild<QLineEdit*>(addressGiven ? QStringLiteral("linkMessageField")
                                                      : QStringLiteral("linkField"));
}

void AttachmentComposerView::followLinkAddress()
{
    if (m_type != AttachmentType::link || !m_form)
        return;
    auto* focused = qobject_cast<QLineEdit*>(focusWidget());
    if (!focused || !focused->hasFocus() || !m_form->isAncestorOf(focused))
        return;
    // Only a field the person has typed nothing into gives the keys away.
    const bool untyped =
        focused->text().isEmpty() || (focused->objectName() == QStringLiteral("linkField") &&
                                      m_model.linkAutofill().holdsAddress());
    QWidget* field = typingField();
    if (untyped && field && field != focused)
        field->setFocus(Qt::OtherFocusReason);
}

// The form's field that had the keyboard last, or the one the form offers.
QWidget* AttachmentComposerView::fieldWithKeys() const
{
    QWidget* last = m_form ? m_form->focusWidget() : nullptr;
    if (last && last->isVisible() && last->isEnabled())
        return last;
    return typingField();
}

QWidget* AttachmentComposerView::keyTarget() const
{
    // The field the person went to since (a checklist's step) before the one the form offers.
    if (QWidget* focused = focusWidget(); focused && focused->isVisible() && focused != m_wakeScope)
        return focused;
    return typingField();
}

void AttachmentComposerView::keyPressEvent(QKeyEvent* event)
{
    // Return leaves the cue from wherever the focus is in the composer, as it does from the
    // text; in the checklist it adds a step where a step has the focus, and Ctrl+Return leaves.
    const bool plainReturn = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                             (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainReturn && m_type != AttachmentType::checklist && !m_model.drafts().showsFileShelf()) {
        if (!event->isAutoRepeat())
            submit();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AttachmentComposerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A field given the focus before the pill showed the composer (the hot key builds it while
    // the pill is still opening) gets the keys but not the focus itself, and everything that
    // follows the focus (the place icon, the completion) stays off; once shown it takes it.
    QWidget* focused = window()->focusWidget();
    if (focused && isAncestorOf(focused) && !focused->hasFocus() && isActiveWindow())
        focused->setFocus(Qt::OtherFocusReason);
}

void AttachmentComposerView::dragEnterEvent(QDragEnterEvent* event)
{
    if (fileUrls(event->mimeData()).isEmpty())
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
    if (!m_model.saving().isSaving())
        m_model.selectComposerType(AttachmentType::file);
}

void AttachmentComposerView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!fileUrls(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void AttachmentComposerView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTargeted(false);
}

void AttachmentComposerView::dropEvent(QDropEvent* event)
{
    setDropTargeted(false);
    const QList<QUrl> urls = fileUrls(event->mimeData());
    if (urls.isEmpty())
        return;
    // Tiles of this shelf dropped back onto it are already there: the drop changes nothing, so
    // the drag under way keeps its items and their leases until it ends.
    if (m_shelf && m_shelf->isDraggingOut()) {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    const bool taken = m_model.drafts().showsFileShelf()
                           ? m_model.acceptDroppedFiles(urls, event->position())
                           : m_model.acceptsFileDrop(urls);
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}

void AttachmentComposerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const double highlight = m_dropHighlight->value();
    if (!m_shelf || highlight <= 0)
        return;
    // A thin line around the shelf, a little outside it, while files hover over the composer.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PinwellPalette::white(0.45 * highlight), 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF around = QRectF(m_shelf->geometry())
                              .adjusted(-dropHighlightOutset, -dropHighlightOutset,
                                        dropHighlightOutset, dropHighlightOutset);
    painter.drawRoundedRect(around.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace pinwell
