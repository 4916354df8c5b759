#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <QMenu>
#include <optional>

namespace pinwell {

class TemplateImage;

// A drop-down for choosing one value out of a list. It looks like a secondary button showing the
// current choice and a chevron, and opens a pop-up menu of the options with a check mark on the
// selected one. Its own rings replace the platform's: grey500 while it has focus from the
// keyboard,
// whiteAlpha12 while the pointer is over the enabled control.
//
// Choosing an option writes `selection` (and emits selectionChanged); the text shown changes only
// when the owner passes a new `value`.
class PinwellSelectionMenu : public PinwellButtonBase, public AccessibleControl {
    Q_OBJECT
    Q_PROPERTY(QVariant selection READ selection WRITE setSelection NOTIFY selectionChanged)
public:
    struct Option {
        QString title; // English, shown looked up unless `localizesTitle` is false
        QVariant value;
        bool localizesTitle = true;
    };

    // `title` is the English name of the choice (the accessible name, looked up); `value` the text
    // shown for the current selection, looked up first when `localizesValue` is set.
    PinwellSelectionMenu(const LanguageStore& store, const QString& title, const QString& value,
                         bool localizesValue, QList<Option> options = {},
                         QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    bool localizesValue() const { return m_localizesValue; }
    void setLocalizesValue(bool localizes);

    const QList<Option>& options() const { return m_options; }
    void setOptions(QList<Option> options);

    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& selection);

    // The text on the control: `value`, looked up when `localizesValue` is set.
    QString displayText() const;
    // The colour of the ring around the control in the present state.
    QColor ringColor() const;
    // True while the pointer is over the control and it was enabled when the pointer came.
    bool hoverRingShown() const { return m_hoverRing; }

    // Opens the menu under the control; it closes itself after a choice.
    void openMenu();
    // The menu while it is open.
    QMenu* openedMenu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The downward chevron the control draws; other disclosure controls draw it too.
    static const std::optional<TemplateImage>& chevron();

    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override { return displayText(); }
    const LanguageStore* accessibleLanguage() const override { return &store(); }
    void accessiblePress() override { openMenu(); }

signals:
    void selectionChanged(const QVariant& selection);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovering) override;
    void languageChanged() override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The accessible name and the tooltip in the chosen language.
    void relabel();

    QString m_title;
    QString m_value;
    bool m_localizesValue;
    QList<Option> m_options;
    QVariant m_selection;
    bool m_hoverRing = false;
    QPointer<QMenu> m_menu;
};

} // namespace pinwell
