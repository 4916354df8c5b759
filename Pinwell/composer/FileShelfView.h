#pragma once

#include "Pinwell/composer/FileShelfGrid.h"
#include "Pinwell/composer/ShelfDrag.h"
#include "Pinwell/model/FileAttachment.h"
#include "Platform/Clock.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace pinwell {

namespace platform {
class FileChooser;
}
class CueFileThumbnailCache;
class FileFacts;
class FileReferenceRelink;
class FilePreviewPanelHost;
class FilePreviewWindow;
class FileShelfGrid;
class FileShelfItems;
class FileShelfStore;
class LanguageStore;
class NotchViewModel;
class PinwellIconButton;

// The file shelf as the composer shows it: a header (back, title, count, actions menu, close),
// a scrolling grid of tiles with the empty-state text over the same area, and a footer with the
// hint or the store's last error and "Select all". It owns the selection and the keyboard focus
// of the grid; every change of the items goes through the store, every hand-over to the
// composer through the controller.
class FileShelfView : public QWidget {
    Q_OBJECT
public:
    FileShelfView(LanguageStore& language, FileShelfStore& store, NotchViewModel& model,
                  FileFacts& facts, QWidget* parent = nullptr);
    ~FileShelfView() override;

    // Operations of the header menu, the footer, the tiles and the keys.
    void selectAll();
    QList<FileAttachment> selectedItems() const;
    void attachSelection();
    void attachItem(const FileAttachment& item);
    void removeItem(const QUuid& id);
    void removeSelection();
    void clearShelf();
    QList<FileAttachment> dragItems(const FileAttachment& item) const;
    void select(const QUuid& id, bool extending);
    // Moves focus and selection from the item to its neighbour for an arrow key.
    void moveFocus(int key, const QUuid& id, double gridWidth);
    void showError(const QString& text);
    void pruneSelection(const QSet<QUuid>& ids);

    // How far the item's arrival has come; none once it is in place.
    std::optional<ShelfArrival> arrival(const QUuid& id) const;
    // The tiles of removed items still on their way out.
    QList<ShelfDeparture> departures() const;

    const QSet<QUuid>& selection() const { return m_selection; }
    std::optional<QUuid> keyboardFocus() const { return m_keyboardFocus; }
    // A file drag is over the composer; the composer draws the highlight around the shelf.
    void setDropTargeted(bool targeted);
    bool isDropTargeted() const { return m_dropTargeted; }
    // True while items of this shelf are being dragged out.
    bool isDraggingOut() const { return m_dragging; }
    // Starts dragging what the item's tile carries (the selection when the item is in it).
    QCoro::Task<void> dragOut(QUuid id);

    // The tile's context menu (built anew for each use).
    QMenu* makeTileMenu(const QUuid& id);
    QMenu* actionsMenu() const { return m_menu; }
    FileShelfGrid* grid() const { return m_grid; }
    FileShelfItems& items() const { return *m_items; }
    QLabel* countLabel() const { return m_count; }
    QLabel* footerLabel() const { return m_footer; }
    QLabel* emptyLabel() const { return m_empty; }
    QPushButton* selectAllButton() const { return m_selectAllButton; }
    // The window that shows previews; none leaves previews undone.
    void setPreviewWindow(FilePreviewWindow* window);
    // The tiles' pictures come from `thumbnails` (owned by the caller).
    void setThumbnails(CueFileThumbnailCache* thumbnails);
    // The desktop's own file chooser for "Locate original file…"; none: Qt's dialog.
    void setFileChooser(platform::FileChooser* chooser) { m_fileChooser = chooser; }
    int previewRequests() const { return m_previewRequest; }
    // Begins pointing `item` at its file or folder again ("Locate original file…" opens its
    // picker): the pill is held open until the flow ends, and a confirmed replacement takes the
    // item's place when the store still holds it as it was; a failure shows in the footer.
    FileReferenceRelink* beginRelink(const FileAttachment& item);

    // How a drag is carried out; empty: the platform's drag, while the button is still held.
    ShelfDrag::Runner runDrag;

private:
    void buildHeader(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column);
    void itemsChanged();
    void refresh();
    void updateMenu();
    void preview(const QUuid& id);
    QCoro::Task<void> reveal(FileAttachment item);
    bool attachDisabled() const;
    std::optional<FileAttachment> itemWith(const QUuid& id) const;
    void startArrivals(const QSet<QUuid>& added);
    void keepDepartingTiles();
    void startFrames();
    void stepArrivals();
    void markDropArrivals();
    QPointF dropOrigin() const;

    LanguageStore& m_language;
    FileShelfStore& m_store;
    NotchViewModel& m_model;
    FileFacts& m_facts;
    FileShelfItems* m_items;
    FileShelfGrid* m_grid;
    QWidget* m_gridArea;
    QLabel* m_title;
    QLabel* m_count;
    QLabel* m_empty;
    QWidget* m_emptyRow;
    QLabel* m_footer;
    QPushButton* m_selectAllButton;
    PinwellIconButton* m_back;
    PinwellIconButton* m_more;
    PinwellIconButton* m_close;
    QMenu* m_menu;
    FilePreviewPanelHost* m_previewHost = nullptr;
    QPointer<FilePreviewWindow> m_previewWindow;
    platform::FileChooser* m_fileChooser = nullptr;
    int m_previewRequest = 0;
    QSet<QUuid> m_selection;
    std::optional<QUuid> m_keyboardFocus;
    bool m_dropTargeted = false;
    bool m_dragging = false;
    struct Arrival {
        std::chrono::nanoseconds start{0};
        std::chrono::milliseconds duration{0};
        bool fromDrop = false;
        QPointF origin;
    };
    QHash<QUuid, Arrival> m_arrivals;
    struct Departure {
        QPixmap picture;
        QRect rect;
        std::chrono::nanoseconds start{0};
        bool reduced = false;
    };
    QList<Departure> m_departures;
    QSet<QUuid> m_shownIDs;
    std::unique_ptr<platform::Timer> m_frames;
};

} // namespace pinwell
