#pragma once

#include "Pinwell/composer/ComposerClock.h"
#include "Pinwell/model/AttachmentType.h"

#include <QWidget>
#include <functional>

class QAbstractButton;

namespace pinwell {

class LanguageStore;

// Four square buttons (note, checklist, link, file) on a grey capsule, known to assistive
// technology as "Cue type"; the selected one sits on a lighter square. A pressed button shrinks
// a little and dims (it only dims with reduced motion).
class CueTypeSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr double pressedScale = 0.96;
    static constexpr double pressedOpacity = 0.84;

    CueTypeSelector(LanguageStore& store, std::function<void(AttachmentType)> action,
                    ComposerClock clock, QWidget* parent = nullptr);

    void setSelectedType(AttachmentType type);
    AttachmentType selectedType() const { return m_selected; }
    QAbstractButton* button(AttachmentType type) const;
    // How a button is drawn now: its scale about its centre and its opacity.
    std::pair<double, double> pressLook(AttachmentType type) const;

    // Called, with the selector holding the keyboard, when a click gave it the keyboard; the owner
    // hands the keyboard on at once.
    std::function<void()> onClickFocus;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void relabel();

    LanguageStore& m_store;
    QList<QAbstractButton*> m_buttons;
    AttachmentType m_selected = AttachmentType::note;
    bool m_updating = false;
};

} // namespace pinwell
