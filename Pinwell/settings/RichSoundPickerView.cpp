#include "Pinwell/settings/RichSoundPickerView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/SoundItem.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace pinwell {

namespace {

enum SoundListRole { SoundRole = Qt::UserRole + 1, SelectedRole, HoveredRole };

constexpr int soundRowMinimumHeight = 42;
constexpr int soundPlaySide = 32;
constexpr int soundRowSpacing = 4;
constexpr int soundLeadingInset = 8;
constexpr int soundTextSpacing = 2;

// The play button's box at the trailing end of a row.
QRect soundPlayRect(const QRect& row, Qt::LayoutDirection direction)
{
    const QRect logical(row.right() + 1 - soundPlaySide,
                        row.top() + (row.height() - soundPlaySide) / 2, soundPlaySide,
                        soundPlaySide);
    return QStyle::visualRect(direction, row, logical);
}

// "Preview Bubble": the English name inside one looked-up text, so a "{0}" template translates
// the words around it.
QString soundPreviewLabel(const SoundItem& item, const LanguageStore& language)
{
    return language.lookup(QStringLiteral("Preview ") + item.name);
}

} // namespace

// The picker's sounds with the chosen and the hovered one.
class SoundListModel : public QAbstractListModel {
public:
    SoundListModel(const LanguageStore& language, CueSavedSound selected, QObject* parent)
        : QAbstractListModel(parent), m_language(language), m_selected(selected)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(pickerSounds().size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const SoundItem& item = pickerSounds().at(index.row());
        const bool selected = item.sound == m_selected;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return m_language.lookup(item.name);
        case Qt::AccessibleDescriptionRole:
            return selected ? m_language.lookup(QStringLiteral("Selected"))
                            : m_language.lookup(item.description);
        case Qt::ToolTipRole:
            return {};
        case SoundRole:
            return int(item.sound);
        case SelectedRole:
            return selected;
        case HoveredRole:
            return m_hovered == index.row();
        default:
            return {};
        }
    }

    void setHovered(std::optional<int> row)
    {
        const std::optional<int> before = std::exchange(m_hovered, row);
        for (const std::optional<int>& changed : {before, row})
            if (changed)
                emit dataChanged(index(*changed), index(*changed));
    }

    void setSelected(CueSavedSound sound)
    {
        m_selected = sound;
        emit dataChanged(index(0), index(rowCount() - 1));
    }

private:
    const LanguageStore& m_language;
    CueSavedSound m_selected;
    std::optional<int> m_hovered;
};

namespace {

// One row: the name over the description, a check mark on the chosen sound, and the play button.
class SoundRowDelegate : public QStyledItemDelegate {
public:
    SoundRowDelegate(const LanguageStore& language, QObject* parent)
        : QStyledItemDelegate(parent), m_language(language), m_check(image(Hugeicon::confirmed)),
          m_play(image(Hugeicon::play))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const qreal text =
            QFontMetricsF(
                windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language))
                .height() +
            soundTextSpacing +
            QFontMetricsF(windowTextFont(PinwellTextStyle::metadata, std::nullopt, m_language))
                .height();
        return {0, std::max(soundRowMinimumHeight, int(std::ceil(text)) + 10)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        const Qt::LayoutDirection direction = option.direction;
        const bool selected = index.data(SelectedRole).toBool();
        const bool hovered = index.data(HoveredRole).toBool();
        if (selected || hovered)
            controls::fillPath(*painter, controls::continuousRoundedRect(QRectF(row), 10),
                               PinwellPalette::grey(selected ? 0.125 : 0.102));

        const SoundItem& sound = item(CueSavedSound(index.data(SoundRole).toInt()));
        const qreal side = sidePoints(HugeiconSize::navigation);
        // Logical layout, left to right, mirrored at the end for a right-to-left window.
        const QRect play(row.right() + 1 - soundPlaySide,
                         row.top() + (row.height() - soundPlaySide) / 2, soundPlaySide,
                         soundPlaySide);
        const int chooseRight = play.left() - soundRowSpacing;
        const QRectF check(chooseRight - side, row.top() + (row.height() - side) / 2, side, side);
        const qreal textLeft = row.left() + soundLeadingInset;
        const qreal textWidth = std::max(0.0, check.left() - 8 - textLeft);
        const auto visual = [&](const QRectF& logical) {
            return QRectF(QStyle::visualRect(direction, row, logical.toAlignedRect()));
        };

        const QFont nameFont = windowTextFont(selected ? PinwellTextStyle::navigationMedium
                                                       : PinwellTextStyle::navigation,
                                              std::nullopt, m_language);
        const QFont detailFont =
            windowTextFont(PinwellTextStyle::metadata, std::nullopt, m_language);
        const QFontMetricsF nameMetrics(nameFont);
        const QFontMetricsF detailMetrics(detailFont);
        const qreal textHeight = nameMetrics.height() + soundTextSpacing + detailMetrics.height();
        const qreal top = row.top() + (row.height() - textHeight) / 2;
        const Qt::Alignment leading =
            (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter->setFont(nameFont);
        painter->setPen(PinwellPalette::grey(0.88));
        painter->drawText(
            visual({textLeft, top, textWidth, nameMetrics.height()}), leading | Qt::TextSingleLine,
            nameMetrics.elidedText(m_language.lookup(sound.name), Qt::ElideRight, textWidth));
        painter->setFont(detailFont);
        painter->setPen(PinwellPalette::grey(0.6));
        painter->drawText(visual({textLeft, top + nameMetrics.height() + soundTextSpacing,
                                  textWidth, detailMetrics.height()}),
                          leading | Qt::TextSingleLine,
                          detailMetrics.elidedText(m_language.lookup(sound.description),
                                                   Qt::ElideRight, textWidth));

        if (selected && m_check)
            m_check->paint(*painter, visual(check), PinwellPalette::grey(0.95));
        if (m_play) {
            const QRectF glyph(play.left() + (soundPlaySide - side) / 2,
                               play.top() + (soundPlaySide - side) / 2, side, side);
            m_play->paint(*painter, visual(glyph), PinwellPalette::grey(0.95));
        }
        painter->restore();
    }

private:
    const LanguageStore& m_language;
    std::optional<TemplateImage> m_check;
    std::optional<TemplateImage> m_play;
};

// The list: it reports the row under the pointer, and tells a click on a row's play button from
// a click on the rest of the row.
class SoundList : public QListView {
public:
    SoundList(const LanguageStore& language, RichSoundPickerView& picker)
        : m_language(language), m_picker(picker)
    {
        setMouseTracking(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setSpacing(soundRowSpacing / 2);
        setViewportMargins(
            soundLeadingInset - soundRowSpacing / 2, soundLeadingInset - soundRowSpacing / 2,
            soundLeadingInset - soundRowSpacing / 2, soundLeadingInset - soundRowSpacing / 2);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        m_picker.hoverRow(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
        QListView::mouseMoveEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || !index.isValid())
            return;
        if (soundPlayRect(visualRect(index), layoutDirection())
                .contains(event->position().toPoint()))
            m_picker.previewRow(index.row());
        else
            m_picker.chooseRow(index.row());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
             event->key() == Qt::Key_Space) &&
            currentIndex().isValid()) {
            m_picker.chooseRow(currentIndex().row());
            return;
        }
        QListView::keyPressEvent(event);
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::Leave)
            m_picker.hoverRow(std::nullopt);
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QModelIndex index = indexAt(help->pos());
            if (index.isValid() &&
                soundPlayRect(visualRect(index), layoutDirection()).contains(help->pos())) {
                const SoundItem& sound = item(CueSavedSound(index.data(SoundRole).toInt()));
                QToolTip::showText(help->globalPos(),
                                   plainToolTip(soundPreviewLabel(sound, m_language)), viewport(),
                                   soundPlayRect(visualRect(index), layoutDirection()));
            } else {
                QToolTip::hideText();
            }
            return true;
        }
        return QListView::viewportEvent(event);
    }

private:
    const LanguageStore& m_language;
    RichSoundPickerView& m_picker;
};

} // namespace

RichSoundPickerView::RichSoundPickerView(const LanguageStore& language, CueSoundMoment moment,
                                         CueSavedSound selected, Actions actions,
                                         platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_language(language), m_actions(std::move(actions)), m_hoverPreview(clock),
      m_model(new SoundListModel(language, selected, this)), m_list(new SoundList(language, *this))
{
    setObjectName(QStringLiteral("RichSoundPicker"));
    setFixedSize(pickerSize);
    setAccessibleName(m_language.lookup(moment == CueSoundMoment::leave
                                            ? QStringLiteral("Leave sounds")
                                            : QStringLiteral("Return sounds")));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SoundRowDelegate(language, m_list));
    m_list->setAccessibleName(accessibleName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
}

RichSoundPickerView::~RichSoundPickerView() = default;

CueSavedSound RichSoundPickerView::soundAt(int row) const
{
    return pickerSounds().at(row).sound;
}

void RichSoundPickerView::chooseRow(int row)
{
    const CueSavedSound sound = soundAt(row);
    m_hoverPreview.cancel();
    m_didSelect = true;
    m_model->setSelected(sound);
    if (m_actions.select)
        m_actions.select(sound);
    if (m_actions.preview)
        m_actions.preview(sound);
    close();
}

void RichSoundPickerView::previewRow(int row)
{
    m_hoverPreview.cancel();
    if (m_actions.preview)
        m_actions.preview(soundAt(row));
}

void RichSoundPickerView::hoverRow(std::optional<int> row)
{
    if (row == m_hoveredRow)
        return;
    const std::optional<int> left = std::exchange(m_hoveredRow, row);
    m_model->setHovered(row);
    if (left && !m_didSelect && m_hoverPreview.hovered() == soundAt(*left)) {
        m_hoverPreview.cancel();
        if (m_actions.stopPreview)
            m_actions.stopPreview();
    }
    if (row)
        m_hoverPreview.schedule(soundAt(*row), m_actions.preview, m_actions.stopPreview);
}

void RichSoundPickerView::pointerLeft()
{
    m_hoveredRow.reset();
    m_model->setHovered(std::nullopt);
    if (m_didSelect)
        return;
    m_hoverPreview.cancel();
    if (m_actions.stopPreview)
        m_actions.stopPreview();
}

void RichSoundPickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    const QPainterPath outline = controls::continuousRoundedRect(bounds, 16);
    controls::fillPath(painter, outline, PinwellPalette::grey(0.071));
    painter.setPen(QPen(PinwellPalette::white(0.08), 0.75));
    painter.drawPath(outline);
}

void RichSoundPickerView::leaveEvent(QEvent* event)
{
    pointerLeft();
    QWidget::leaveEvent(event);
}

void RichSoundPickerView::hideEvent(QHideEvent* event)
{
    m_hoverPreview.cancel();
    if (!m_didSelect && m_actions.stopPreview)
        m_actions.stopPreview();
    QWidget::hideEvent(event);
}

} // namespace pinwell
