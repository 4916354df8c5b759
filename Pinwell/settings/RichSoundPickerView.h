#pragma once

#include "Pinwell/settings/SoundHoverPreview.h"
#include "Pinwell/storage/CueSavedSound.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QScrollArea;

namespace pinwell {

class LanguageStore;
class SoundMenuRow;

// The list a cue moment's sound is chosen from, shown in a pop-up under the sound button. Each row
// names a sound over its description; resting the pointer on a row plays it after a short delay,
// the row's play button plays it at once, and clicking the row chooses it, plays it and closes
// the pop-up. Leaving the rows or closing without a choice silences the preview. Shown, it puts
// the keyboard on the chosen sound's row; Up and Down move from row to row.
class RichSoundPickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize pickerSize{270, 338};

    struct Actions {
        std::function<void(CueSavedSound)> select; // stores the chosen sound
        SoundHoverPreview::Preview preview;
        SoundHoverPreview::Stop stopPreview;
    };

    RichSoundPickerView(const LanguageStore& language, CueSoundMoment moment,
                        CueSavedSound selected, Actions actions, platform::Clock& clock,
                        QWidget* parent = nullptr);
    ~RichSoundPickerView() override;

    // What a person does with the rows (also reached by the rows' own buttons and pointer).
    void chooseRow(int row);
    void previewRow(int row);
    // The pointer is over `row`, or over no row.
    void hoverRow(std::optional<int> row);
    void pointerLeft();

    int rowCount() const { return int(m_rows.size()); }
    // The button filling row `row` that chooses its sound, and the row's play button.
    QAbstractButton& chooseButton(int row) const;
    QAbstractButton& previewButton(int row) const;
    bool isRowSelected(int row) const;
    bool isRowHovered(int row) const { return m_hoveredRow == row; }
    QScrollArea& scrollArea() const { return *m_scroll; }
    const SoundHoverPreview& hoverPreview() const { return m_hoverPreview; }
    bool didSelect() const { return m_didSelect; }
    // Opened from the keyboard, the picker rings the focus it puts on the chosen row.
    void setOpenedByKeyboard(bool byKeyboard) { m_openedByKeyboard = byKeyboard; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CueSavedSound soundAt(int row) const;
    void relabel();
    // Gives the keyboard to the choose button of `row` and scrolls it into view.
    void focusRow(int row, Qt::FocusReason reason);
    // The row of one of the rows' buttons.
    std::optional<int> rowOf(const QObject* button) const;

    const LanguageStore& m_language;
    CueSoundMoment m_moment;
    Actions m_actions;
    SoundHoverPreview m_hoverPreview;
    QScrollArea* m_scroll;
    QList<SoundMenuRow*> m_rows;
    CueSavedSound m_selected;
    std::optional<int> m_hoveredRow;
    bool m_didSelect = false;
    bool m_openedByKeyboard = false;
};

} // namespace pinwell
