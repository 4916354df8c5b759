// The inspector's body: the note with its editor, the checklist, the link card, the files and
// the details.
#include "Pinwell/details/CueInspector.h"

#include "Pinwell/details/ChecklistStepList.h"
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/CueStatusLabel.h"
#include "Pinwell/details/CueStatusTexts.h"
#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/details/FileReferenceRepairButton.h"
#include "Pinwell/details/FitOrStackLayout.h"
#include "Pinwell/details/InspectorFileThumbnail.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/details/LinkHeroImage.h"
#include "Pinwell/details/VerifiedFilePreview.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueReminders.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pinwell {

namespace {

QVBoxLayout* column(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* row(int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

PinwellButton* button(const LanguageStore& language, const QString& english, bool primary,
                      QWidget* parent)
{
    PinwellButtonStyle style = PinwellSecondaryButtonStyle{true};
    if (primary)
        style = PinwellPrimaryButtonStyle{};
    return new PinwellButton(language, english, style, parent);
}

} // namespace

QWidget* CueInspector::buildKindContent(const Continuation& cue)
{
    if (cue.payload.as<ContinuationPayload::Note>())
        return buildNoteSection(cue);
    if (cue.payload.as<ContinuationPayload::Checklist>())
        return buildChecklistSection(cue);
    if (cue.payload.as<ContinuationPayload::Link>())
        return buildLinkCard(cue);
    return buildAttachments(cue);
}

QWidget* CueInspector::buildNoteSection(const Continuation& cue)
{
    auto* section = new QWidget;
    QVBoxLayout* layout = column(section, 10);
    const QString text = cue.payload.as<ContinuationPayload::Note>()->text;
    if (!m_isEditingNote || m_recoveryMode) {
        QLabel* note =
            detailsLabel(text, PinwellTextStyle::body, PinwellPalette::grey950(), section,
                         m_services.language, {.wraps = true, .selectable = true});
        note->setObjectName(QStringLiteral("noteText"));
        layout->addWidget(note);
        return section;
    }
    m_noteEditor->setParent(section);
    m_noteEditor->setMinimumHeight(120);
    m_noteEditor->setMaximumHeight(240);
    m_noteEditor->setEnabled(!m_noteSavePending);
    m_noteEditor->setAccessibleName(tr_("Edit note"));
    m_noteEditor->setFont(
        windowTextFont(PinwellTextStyle::body, std::nullopt, m_services.language));
    m_noteEditor->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgb(18,18,18); color: rgb(242,242,242);"
                       " border: none; border-radius: 10px; padding: 8px; }"));
    m_noteEditor->show();
    layout->addWidget(m_noteEditor);

    auto* buttons = new QWidget(section);
    QHBoxLayout* buttonRow = row(8);
    buttons->setLayout(buttonRow);
    buttons->setEnabled(!m_noteSavePending && !isBusy());
    PinwellButton* cancel = button(m_services.language, QStringLiteral("Cancel"), false, buttons);
    connect(cancel, &QAbstractButton::clicked, this, &CueInspector::cancelNoteEditing);
    PinwellButton* save = button(m_services.language, QStringLiteral("Save"), true, buttons);
    setPlainToolTip(save, tr_("Editing keeps the saved place and reminder time."));
    const auto enableSave = [this, save] {
        save->setEnabled(!m_noteEditor->toPlainText().trimmed().isEmpty());
    };
    enableSave();
    connect(m_noteEditor, &QPlainTextEdit::textChanged, save, enableSave);
    connect(save, &QAbstractButton::clicked, this, &CueInspector::saveNote);
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(save);
    if (m_noteSavePending) {
        auto* spinner = new QProgressBar(buttons);
        spinner->setRange(0, 0);
        spinner->setFixedSize(16, 16);
        spinner->setTextVisible(false);
        buttonRow->addWidget(spinner);
    }
    buttonRow->addStretch(1);
    layout->addWidget(buttons);
    if (const auto& error = m_services.model.cues().operationError())
        layout->addWidget(detailsLabel(error->text(m_services.language), PinwellTextStyle::metadata,
                                       PinwellPalette::grey600(), section, m_services.language,
                                       {.wraps = true}));
    return section;
}

QWidget* CueInspector::buildChecklistSection(const Continuation& cue)
{
    const QList<ChecklistItem>& items = cue.payload.as<ContinuationPayload::Checklist>()->items;
    auto* section = new QWidget;
    QVBoxLayout* layout = column(section, 10);
    QHBoxLayout* header = row(8);
    header->addWidget(detailsLabel(tr_("Checklist"), PinwellTextStyle::metadataMedium,
                                   PinwellPalette::grey600(), section, m_services.language),
                      0, Qt::AlignTop);
    // The progress takes the rest of the row and wraps there rather than being cut.
    auto* progress = new QLabel(section);
    progress->setTextFormat(Qt::PlainText);
    progress->setText(checklistProgressText(items, m_services.language));
    progress->setWordWrap(true);
    pinwellWindowText(progress, PinwellTextStyle::metadata, PinwellPalette::grey540(), std::nullopt,
                      m_services.language);
    progress->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    progress->setObjectName(QStringLiteral("checklistProgress"));
    header->addWidget(progress, 1);
    layout->addLayout(header);
    if (items.isEmpty()) {
        layout->addWidget(detailsLabel(tr_("No checklist items."), PinwellTextStyle::metadata,
                                       PinwellPalette::grey600(), section, m_services.language));
        return section;
    }
    auto* steps = new ChecklistStepList(m_services.language, {9, 9}, section);
    steps->setItems(items);
    steps->setEnabled(!m_recoveryMode && !isBusy());
    steps->setHint(m_recoveryMode ? QString() : tr_("Toggles this checklist item"));
    m_cue.bindSteps(*steps);
    layout->addWidget(steps);
    return section;
}

QWidget* CueInspector::buildLinkCard(const Continuation& cue)
{
    const QString original = cue.payload.as<ContinuationPayload::Link>()->url;
    const auto preview = m_services.model.previews().linkPreview(cue);
    const bool busy = m_recoveryAccessPending || isBusy();
    auto* card = new QWidget;
    QVBoxLayout* layout = column(card, 12);
    QHBoxLayout* top = row(14);
    if (m_options.showsIdentityPreview) {
        auto* thumbnail = new LinkHeroImage(card);
        thumbnail->setFixedSize(m_options.compact ? QSize(72, 64) : QSize(104, 76));
        thumbnail->setImage(heroImage(preview));
        top->addWidget(thumbnail, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(7);
    // At most two lines, the last cut at its end.
    auto* title =
        new LineLimitedLabel(linkCueCardTitle(preview, original, m_services.language.textForm()), 2,
                             Qt::ElideRight, card);
    pinwellWindowText(title, PinwellTextStyle::bodyMedium, PinwellPalette::grey950(), std::nullopt,
                      m_services.language);
    title->setObjectName(QStringLiteral("linkTitle"));
    texts->addWidget(title);
    QLabel* host =
        elidingLabel(linkHostLabel(preview, original), PinwellTextStyle::metadata,
                     PinwellPalette::grey600(), card, m_services.language, Qt::ElideMiddle);
    host->setObjectName(QStringLiteral("linkHost"));
    texts->addWidget(host);
    auto* actions = new QWidget(card);
    actions->setLayout(row(8));
    PinwellButton* open = button(m_services.language, QStringLiteral("Open Link"), true, actions);
    open->setEnabled(!busy);
    connect(open, &QAbstractButton::clicked, this, [this] { openCueContent(false); });
    const bool copied = m_linkCopyFeedback.copied();
    PinwellButton* copy =
        button(m_services.language, copied ? QStringLiteral("Copied") : QStringLiteral("Copy Link"),
               false, actions);
    copy->setObjectName(QStringLiteral("copyLink"));
    copy->setAccessibleName(
        tr_(copied ? QStringLiteral("Link copied") : QStringLiteral("Copy Link")));
    copy->setEnabled(!busy);
    connect(copy, &QAbstractButton::clicked, this, &CueInspector::copyLink);
    actions->layout()->addWidget(open);
    actions->layout()->addWidget(copy);
    static_cast<QHBoxLayout*>(actions->layout())->addStretch(1);
    if (m_options.showsAttachmentActions && !m_options.compact)
        texts->addWidget(actions);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    if (m_options.showsAttachmentActions && m_options.compact)
        layout->addWidget(actions);
    else if (!m_options.showsAttachmentActions)
        delete actions;
    return card;
}

QWidget* CueInspector::buildAttachments(const Continuation& cue)
{
    const QList<FileAttachment> files = cue.fileAttachments();
    auto* section = new QWidget;
    if (files.size() < 2) {
        QVBoxLayout* layout = column(section, 12);
        const auto* file = cue.payload.as<ContinuationPayload::File>();
        QHBoxLayout* top = row(14);
        if (m_options.showsIdentityPreview) {
            auto* thumbnail =
                new InspectorFileThumbnail(m_services.thumbnails, m_services.language, section);
            thumbnail->setFixedSize(m_options.compact ? QSize(64, 64) : QSize(88, 76));
            thumbnail->setPayload(cue.payload);
            top->addWidget(thumbnail);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(8);
        // At most two lines, the middle of a longer name given up.
        auto* name = new LineLimitedLabel(file->displayName, 2, Qt::ElideMiddle, section);
        pinwellWindowText(name, PinwellTextStyle::bodyMedium, PinwellPalette::grey950(),
                          std::nullopt, m_services.language);
        name->setObjectName(QStringLiteral("fileName"));
        texts->addWidget(name);
        texts->addWidget(detailsLabel(fileKindText(file->displayName, m_services.language),
                                      PinwellTextStyle::metadata, PinwellPalette::grey600(),
                                      section, m_services.language));
        QWidget* actions = m_options.showsAttachmentActions && !files.isEmpty()
                               ? buildFileActions(cue, files.first(), true)
                               : nullptr;
        if (actions && !m_options.compact)
            texts->addWidget(actions);
        top->addLayout(texts, 1);
        layout->addLayout(top);
        if (actions && m_options.compact)
            layout->addWidget(actions);
        return section;
    }
    QVBoxLayout* layout = column(section, 14);
    layout->addWidget(detailsLabel(
        localizedCount(files.size(), QStringLiteral("{0} attachments"), m_services.language),
        PinwellTextStyle::metadataMedium, PinwellPalette::grey600(), section, m_services.language));
    for (const FileAttachment& file : files) {
        const ContinuationPayload payload =
            ContinuationPayload::file(file.displayName, file.originalPath, file.bookmarkData);
        // The row: the file with its name, its buttons 8 below; rows and dividers stand 14
        // apart.
        auto* entry = new QWidget(section);
        entry->setObjectName(QStringLiteral("attachmentRow"));
        QVBoxLayout* rowStack = column(entry, 8);
        QHBoxLayout* top = row(10);
        if (m_options.showsIdentityPreview) {
            auto* thumbnail =
                new InspectorFileThumbnail(m_services.thumbnails, m_services.language, entry);
            thumbnail->setFixedSize(40, 40);
            thumbnail->setPayload(payload);
            top->addWidget(thumbnail);
        }
        auto* name = new LineLimitedLabel(file.displayName, 2, Qt::ElideRight, entry);
        pinwellWindowText(name, PinwellTextStyle::bodyMedium, PinwellPalette::grey950(),
                          std::nullopt, m_services.language);
        setPlainToolTip(name, file.originalPath);
        top->addWidget(name, 1);
        rowStack->addLayout(top);
        if (m_options.showsAttachmentActions)
            rowStack->addWidget(buildFileActions(cue, file, false));
        layout->addWidget(entry);
        layout->addWidget(new PinwellDivider(section));
    }
    return section;
}

QWidget* CueInspector::buildFileActions(const Continuation& cue, const FileAttachment& file,
                                        bool single)
{
    auto* strip = new QWidget;
    const int spacing = single ? 8 : 6;
    const bool blocked = m_recoveryAccessPending || isBusy();
    const ContinuationPayload payload =
        ContinuationPayload::file(file.displayName, file.originalPath, file.bookmarkData);
    QList<QWidget*> actions;
    if (m_services.previewWindow && (!single || m_recoveryMode)) {
        auto* preview =
            new VerifiedFilePreview(payload, tr_("Preview"), false, strip, m_services.previewWindow,
                                    m_services.files, m_services.language, m_services.clock);
        preview->button()->setStyleSheet(secondaryButtonSheet());
        actions << preview;
    }
    if (!m_recoveryMode)
        actions << new FileReferenceRepairButton(m_services.model, m_services.files,
                                                 m_services.fileChooser, m_services.language,
                                                 cue.id, file, strip);
    const QUuid fileID = file.id;
    PinwellButton* open =
        button(m_services.language, single ? QStringLiteral("Open File") : QStringLiteral("Open"),
               single, strip);
    open->setEnabled(!blocked);
    PinwellButton* reveal =
        button(m_services.language, QStringLiteral("Show in Folder"), false, strip);
    reveal->setEnabled(!blocked);
    if (single) {
        connect(open, &QAbstractButton::clicked, this, [this] { openCueContent(false); });
        connect(reveal, &QAbstractButton::clicked, this, [this] { openCueContent(true); });
    } else {
        connect(open, &QAbstractButton::clicked, this,
                [this, fileID] { openAttachment(fileID, false); });
        connect(reveal, &QAbstractButton::clicked, this,
                [this, fileID] { openAttachment(fileID, true); });
    }
    actions << open << reveal;
    // Side by side when the buttons fit the column, else one above the other.
    auto* layout = new FitOrStackLayout(spacing, spacing, strip);
    for (QWidget* action : actions)
        layout->addWidget(action);
    return strip;
}

QWidget* CueInspector::buildDetailsSection(const Continuation& cue)
{
    auto* section = new QWidget;
    QVBoxLayout* layout = column(section, m_options.compact ? 16 : 10);
    QLabel* heading = detailsLabel(tr_("Details"), PinwellTextStyle::metadataMedium,
                                   PinwellPalette::grey600(), section, m_services.language);
    heading->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(heading);
    const auto addRow = [this, section, layout](const QString& title,
                                                const QList<QWidget*>& values) {
        auto* entry = new QWidget(section);
        QBoxLayout* line = m_options.compact ? static_cast<QBoxLayout*>(new QVBoxLayout(entry))
                                             : static_cast<QBoxLayout*>(new QHBoxLayout(entry));
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(m_options.compact ? 4 : 12);
        QLabel* label =
            detailsLabel(tr_(title), PinwellTextStyle::metadata,
                         m_options.compact ? PinwellPalette::grey540() : PinwellPalette::grey600(),
                         entry, m_services.language, {.wraps = true});
        if (!m_options.compact)
            label->setFixedWidth(94);
        line->addWidget(label, 0, Qt::AlignTop);
        for (QWidget* value : values) {
            value->setParent(entry);
            line->addWidget(value, m_options.compact ? 0 : 1);
        }
        entry->setAccessibleName(tr_(title));
        layout->addWidget(entry);
    };
    // Beside their titles, values take at most three lines and give way in their middle;
    // under their titles they take every line they need.
    const int valueLines = m_options.compact ? 0 : 3;
    const auto value = [this, valueLines](const QString& text,
                                          bool leftToRight = false) -> QWidget* {
        auto* label = new LineLimitedLabel(text, valueLines, Qt::ElideMiddle);
        pinwellWindowText(label, PinwellTextStyle::metadata, PinwellPalette::grey950(),
                          std::nullopt, m_services.language);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        if (leftToRight) {
            label->setLayoutDirection(Qt::LeftToRight);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return label;
    };
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>()) {
        QWidget* address = value(displayAddress(link->url), true);
        setPlainToolTip(address, link->url);
        address->setAccessibleDescription(link->url);
        addRow(QStringLiteral("URL"), {address});
    }
    if (const auto* file = cue.payload.as<ContinuationPayload::File>()) {
        addRow(QStringLiteral("File"),
               {value(fileKindText(file->displayName, m_services.language))});
        addRow(QStringLiteral("Location"), {value(file->originalPath, true)});
    }
    if (const auto name = shownApplicationName(cue.context)) {
        auto* app = new QWidget;
        QHBoxLayout* appRow = row(6);
        app->setLayout(appRow);
        appRow->addWidget(new ContextApplicationIcon(
            m_services.applicationIcons, cue.context.applicationId, 14, true, true, app));
        appRow->addWidget(value(*name), 1);
        addRow(QStringLiteral("Captured from"), {app});
    }
    if (const QString place = cue.context.placeTitle().trimmed(); !place.isEmpty())
        addRow(QStringLiteral("Saved place"), {value(place)});
    if (CueContentAccessService::pageURL(cue)) {
        PinwellButton* open =
            button(m_services.language, QStringLiteral("Open page"), false, section);
        open->setEnabled(!m_recoveryAccessPending && !isBusy());
        connect(open, &QAbstractButton::clicked, this, &CueInspector::openSavedPage);
        layout->addWidget(open, 0, Qt::AlignLeft);
        if (!m_recoveryMode)
            if (const auto& error = m_services.model.cues().operationError())
                layout->addWidget(detailsLabel(
                    error->text(m_services.language), PinwellTextStyle::metadata,
                    PinwellPalette::grey600(), section, m_services.language, {.wraps = true}));
    }
    addRow(QStringLiteral("Added"),
           {value(localizedText(cue.createdAt, DateStyle::abbreviated, TimeStyle::shortened,
                                m_services.language))});
    const CueStatus status = cueStatusText(cue, m_services.clock.now());
    addRow(QStringLiteral("Status"), {cueStatusLabel(status, m_services.language)});
    if (cue.payload.as<ContinuationPayload::Note>() && cue.noteReminderAt) {
        const QDateTime date = cue.snoozedUntil.value_or(*cue.noteReminderAt);
        QList<QWidget*> lines;
        for (const QString& line : reminderDetailLines(cue, date, m_services.clock.now(),
                                                       timeZone(), m_services.language))
            lines << value(line);
        addRow(QStringLiteral("Reminder"), lines);
        addRow(QStringLiteral("Time alert"),
               {value(timeAlertText(cue, m_services.model.reminders().reminderReport(),
                                    m_services.model.cues().preferences().systemNotifications(),
                                    m_services.clock.now(), m_services.language))});
    }
    return section;
}

} // namespace pinwell
