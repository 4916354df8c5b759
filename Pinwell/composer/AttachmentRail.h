#pragma once

#include "Eavesly/Animation.h"
#include "Pinwell/composer/FileCard.h"
#include "Pinwell/model/FileAttachment.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Platform/Clock.h"

#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QPainter;

class QScrollArea;

namespace pinwell {

class AnimatedNumber;
class FileFacts;
class LanguageStore;
class NotchViewModel;

// A square action of the file form's rail ("Add files", "File shelf"): a glyph over its title,
// with a count badge in the top corner when there is a count above zero. The badge fades in and
// out, and a new count rolls in over the old one. The pointer over it brings up its surface and
// a lighter border; a press shrinks it a little. With reduced motion every change is at once and
// the tile never shrinks.
class FileModeActionTile : public PinwellButtonBase, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr double countChangeSeconds = 0.16;
    static constexpr double hoverSeconds = 0.12;
    static constexpr double pressedScale = 0.97;
    static eavesly::Animation pressMotion() { return eavesly::Animation::spring(0.22, 1, 0); }

    FileModeActionTile(LanguageStore& language, QString title, ComposerGlyph glyph,
                       platform::Clock& clock, QWidget* parent = nullptr);
    void setCount(std::optional<int> count);
    std::optional<int> count() const { return m_count; }
    // How far the last change of the count has come, 0 to 1, and the badge's opacity now.
    double countChangeProgress() const;
    double badgeOpacity() const;
    // How far the hover and the press have come, 0 to 1, and the scale the tile is drawn at.
    double hoverLevel() const;
    double pressLevel() const;
    double scale() const;
    void setTileWidth(int width);
    // The count in the chosen language's digits; empty without a count.
    QString countText() const;
    QSize sizeHint() const override;

    // Assistive technology hears the title and, as the value, the count.
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleValue() const override { return countText(); }
    const LanguageStore* accessibleLanguage() const override { return &m_language; }
    void accessiblePress() override { click(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void languageChanged() override;
    void hoverChanged(bool hovering) override;
    void changeEvent(QEvent* event) override;

private:
    void relabel();
    void paintBadge(QPainter& painter);
    void followPointer();

    LanguageStore& m_language;
    QString m_title;
    ComposerGlyph m_glyph;
    std::optional<int> m_count;
    std::optional<int> m_previousCount;
    AnimatedNumber* m_countChange;
    AnimatedNumber* m_hover;
    AnimatedNumber* m_press;
    int m_width = 116;
};

// One card of the rail: a file the draft keeps, with what was read about it.
struct AttachmentCardEntry {
    QString key; // the attachment's id, or the draft file's URL
    FileCard card;
    std::optional<ContinuationPayload> payload;
    std::optional<QImage> image;
    bool loading = false;
    std::optional<FileAttachment> attachment; // none for the draft file's own card
    bool arriving = false;                    // new with the last change of the draft's files
};

// The draft's files as cards: one per attachment, or the draft file alone while there are no
// attachments. Cards start as fallbacks named after the file and are replaced when the file's
// facts arrive; each card's thumbnail is loaded once per payload.
class AttachmentCardItems : public QAbstractListModel {
    Q_OBJECT
public:
    using ImageLoader = std::function<QCoro::Task<std::optional<QImage>>(ContinuationPayload)>;

    AttachmentCardItems(LanguageStore& language, NotchViewModel& model, FileFacts& facts,
                        ImageLoader loadImage, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const AttachmentCardEntry& entry(int row) const { return m_entries.at(row); }
    // The card's remove button: the attachment, or the draft file.
    void remove(int row);
    // The detail line and the tooltip of a card.
    QString detail(int row) const;
    QString toolTip(int row) const;
    // What assistive technology calls a card's remove button and its busy indicator.
    QString removeLabel(int row) const;
    QString loadingLabel() const;
    // How far a card has come in, 0 to 1: cards new with a change of the draft's files fade in
    // with the rail's spring.
    double presence(int row) const;
    bool anyLoading() const;

    // Changes of the draft's files move with this spring (at once with reduced motion).
    static eavesly::Animation filesMotion() { return eavesly::Animation::spring(0.32, 0.82); }

signals:
    void presenceChanged();

private:
    void scheduleRebuild();
    void rebuild();
    QCoro::Task<void> readCard(QString key, QUrl url);
    QCoro::Task<void> loadThumbnail(QString key, ContinuationPayload payload);
    int rowOf(const QString& key) const;

    LanguageStore& m_language;
    NotchViewModel& m_model;
    FileFacts& m_facts;
    ImageLoader m_loadImage;
    QList<AttachmentCardEntry> m_entries;
    bool m_rebuildQueued = false;
    AnimatedNumber* m_arrival;
};

// Draws a card: the picture or the kind's glyph, the name, the size, the kind badge and the
// remove button.
class AttachmentCardDelegate : public QStyledItemDelegate {
public:
    AttachmentCardDelegate(const LanguageStore& language, const platform::Clock& clock,
                           QObject* parent)
        : QStyledItemDelegate(parent), m_language(language), m_clock(clock)
    {
    }
    // One turn of the busy indicator, in seconds.
    static constexpr double spinSeconds = 1.0;
    static constexpr int width = 116;
    static constexpr int height = 88;
    // The remove button inside a card's rectangle, and the busy indicator beside its picture.
    static QRect removeButton(const QRect& card, Qt::LayoutDirection direction);
    static QRect loadingIndicator(const QRect& card, Qt::LayoutDirection direction);
    // Where a card's name, detail and kind badge stand under its picture.
    struct TextLines {
        QRect name;
        QRect detail;
        QRect badge;
    };
    TextLines textLines(const QRect& card, Qt::LayoutDirection direction,
                        const QString& kind) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintLoading(QPainter* painter, const QRectF& area) const;

    const LanguageStore& m_language;
    const platform::Clock& m_clock;
};

// The file form's rail: "Add files", "File shelf", then a card for every file of the draft, in
// one row that scrolls sideways.
class AttachmentRail : public QWidget {
    Q_OBJECT
public:
    AttachmentRail(LanguageStore& language, NotchViewModel& model, FileFacts& facts,
                   AttachmentCardItems::ImageLoader loadImage, QWidget* parent = nullptr);

    // Each tile's width for the rail's width: the two tiles share the row while there is no
    // file, otherwise a tile is as wide as a card.
    static int tileWidth(double railWidth, bool hasFiles);

    FileModeActionTile* addFilesTile() const { return m_add; }
    FileModeActionTile* shelfTile() const { return m_shelf; }
    QListView* cards() const { return m_cards; }
    AttachmentCardItems& cardItems() const { return *m_items; }

    // The tiles' width now; it springs to its new value when the draft's files change.
    double shownTileWidth() const;
    // Cards whose files left the draft fade out where they stood: how far they still show, 0
    // when none is leaving.
    double departingPresence() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openShelf();
    // Sizes the tiles and the cards; `filesChanged` moves the tiles with the files' spring.
    void relayout(bool filesChanged);
    void followLoading();
    void keepDepartingCards();
    void letDepartingCardsGo();

    LanguageStore& m_language;
    NotchViewModel& m_model;
    AttachmentCardItems* m_items;
    FileModeActionTile* m_add;
    FileModeActionTile* m_shelf;
    QListView* m_cards;
    QScrollArea* m_scroll;
    AnimatedNumber* m_tileWidth;
    std::unique_ptr<platform::Timer> m_spin;
    // The cards as they looked before the last change of the draft's files, by key, and the
    // ones that left with it.
    struct CardPicture {
        QString key;
        QRect where; // in the rail
        QPixmap picture;
    };
    QList<CardPicture> m_beforeChange;
    QWidget* m_departing;
    AnimatedNumber* m_departure;
};

} // namespace pinwell
