#pragma once

#include "Eavesly/Animation.h"
#include "Pinwell/composer/ComposerClock.h"
#include "Pinwell/model/AttachmentType.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace pinwell {

namespace platform {
class FileChooser;
}
class AnimatedNumber;
class BrowserWakeScopePickerView;
class ContextApplicationIconCache;
class CueFileThumbnailCache;
class FilePreviewWindow;
class CueTypeSelector;
class FileFacts;
class FileShelfView;
class CurrentContextBreadcrumb;
class ElidedLabel;
class HugeiconView;
class LanguageStore;
class LeaveButton;
class NotchViewModel;

// Where a person leaves a cue at the current place: the place and the cue type at the top, the
// form of the chosen type, and the hint (or the controller's message) beside the leave button.
// It keeps no draft of its own: every field is bound to the controller.
class AttachmentComposerView : public QWidget {
    Q_OBJECT
public:
    // A new form fades in over the old one, the shelf over the form (and back), and the drop
    // highlight around the shelf fades in and out; nothing moves with reduced motion.
    static constexpr double typeChangeSeconds = 0.18;
    static constexpr double shelfChangeSeconds = 0.14;
    static constexpr double dropHighlightSeconds = 0.12;
    // The highlight is drawn this far outside the shelf.
    static constexpr int dropHighlightOutset = 6;

    AttachmentComposerView(LanguageStore& store, NotchViewModel& model, ComposerClock clock = {},
                           QWidget* parent = nullptr);
    ~AttachmentComposerView() override;

    AttachmentType selectedType() const { return m_type; }
    QWidget* form() const { return m_form; }
    LeaveButton* leaveButton() const { return m_leaveButton; }
    CueTypeSelector* typeSelector() const { return m_selector; }
    // The hint or the message shown in the action row.
    ElidedLabel* messageLabel() const { return m_message; }
    // The file shelf while it is shown in place of the cue form.
    FileShelfView* fileShelf() const { return m_shelf; }
    FileFacts& fileFacts() const { return *m_facts; }
    CurrentContextBreadcrumb* breadcrumb() const { return m_breadcrumb; }
    // Shown only for places in a supported browser.
    BrowserWakeScopePickerView* wakeScopePicker() const { return m_wakeScope; }
    QWidget* dashboardButton() const { return m_dashboard; }
    // The breadcrumb draws the applications' icons from `icons` (owned by the caller).
    void setApplicationIcons(ContextApplicationIconCache* icons);
    // The program's shared file pictures and preview window (owned by the caller), for the
    // file form and the shelf, and the desktop's own file chooser for the shelf's "Locate
    // original file…"; without them files are pictured by the composer's own reader, the shelf
    // cannot preview and it locates files in Qt's dialog.
    void setFileServices(CueFileThumbnailCache* thumbnails, FilePreviewWindow* previewWindow,
                         platform::FileChooser* fileChooser = nullptr);

    // Whether a file drag hovers over the composer, and how strongly the highlight around the
    // shelf shows now (0 to 1).
    bool isDropTargeted() const { return m_dropTargeted; }
    double dropHighlight() const;

    // The type the controller's state shows; note when it shows none.
    static AttachmentType typeForState(const NotchViewModel& model, AttachmentType fallback);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followState();
    // A new language while the composer is open: its direction and every text follow at once,
    // the drafts stay.
    void followLanguage();
    void rebuildForm();
    QWidget* makeLinkForm();
    QWidget* makeFileForm();
    void updatePlace();
    void updateActionRow();
    void updateLeaveButton();
    void submit();
    // What the focus step follows: the type, whether the pill is expanded and whether the place
    // is still being read.
    struct FocusKey {
        AttachmentType type = AttachmentType::note;
        bool expanded = false;
        bool resolving = false;
        bool operator==(const FocusKey&) const = default;
    };
    FocusKey focusKey() const;
    void followFocusKey();
    void focusForm();
    void followFileChoice();
    // The field the focus step gives the keyboard to; in the file form the message once a file
    // is chosen, none before.
    QWidget* typingField() const;
    // A tab was clicked (or pressed), also the tab of the form shown.
    void chooseType(AttachmentType type);
    // The page's address arrived in the link form, or its reading ended without one: an empty
    // field that has the keys gives them to the field the form offers now.
    void followLinkAddress();
    // Where keys that reach a closed menu belong: the field that has the composer's focus.
    QWidget* keyTarget() const;
    QWidget* fieldWithKeys() const;
    void followFileShelf();
    void followSaving();
    void setDropTargeted(bool targeted);
    std::optional<eavesly::Animation> unlessReduced(const eavesly::Animation& animation) const;

    LanguageStore& m_store;
    NotchViewModel& m_model;
    ComposerClock m_clock;
    AttachmentType m_type = AttachmentType::note;
    CurrentContextBreadcrumb* m_breadcrumb;
    QWidget* m_dashboard;
    CueTypeSelector* m_selector;
    QWidget* m_formArea;
    QPointer<QWidget> m_form;
    HugeiconView* m_warning;
    ElidedLabel* m_message;
    BrowserWakeScopePickerView* m_wakeScope;
    LeaveButton* m_leaveButton;
    bool m_leavingElsewhere = false;
    std::unique_ptr<FileFacts> m_facts;
    QWidget* m_headerRow = nullptr;
    QWidget* m_actionRow = nullptr;
    FileShelfView* m_shelf = nullptr;
    ContextApplicationIconCache* m_applications = nullptr;
    CueFileThumbnailCache* m_thumbnails = nullptr;
    QPointer<FilePreviewWindow> m_previewWindow;
    platform::FileChooser* m_fileChooser = nullptr;
    QPointer<QWidget> m_focusBeforeSaving;
    bool m_dropTargeted = false;
    AnimatedNumber* m_dropHighlight;
    qsizetype m_fileCount = 0;
    FocusKey m_focusKey;
    int m_focusRun = 0;
    // The name of the field that had the focus when the form was rebuilt in another language:
    // the new form gives it back to that field rather than to the one a fresh form offers.
    QString m_fieldBeforeRebuild;
};

} // namespace pinwell
