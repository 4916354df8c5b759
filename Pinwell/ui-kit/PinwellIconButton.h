#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/TemplateImage.h"

#include <chrono>
#include <functional>
#include <optional>

class QMenu;

namespace pinwell {

class AnimatedNumber;
namespace platform {
class Clock;
}

// A button that shows one glyph, 32 x 32 unless its owner sizes it. The kit's own look: the
// glyph grey 0.6 at rest; while the pointer is over it the glyph turns grey 0.95 on a grey102
// fill with a 0.75-pixel whiteAlpha12 ring. Made with a clock the hover look eases in and out
// over 0.12 seconds (at once while motion is reduced or the button is hidden); made without one
// it comes at once. `label` is the English text of its tooltip and accessible name, both shown
// looked up; without one the owner names the button. A button given a menu says so to assistive
// technology.
class PinwellIconButton : public PinwellButtonBase, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hoverDuration{120};

    struct Look {
        // The glyph's side, centred in the button.
        qreal glyphSide = 14;
        // The glyph's colour at rest and under the pointer (none: it keeps its rest colour).
        QColor tint = PinwellPalette::grey600();
        std::optional<QColor> hoverTint = PinwellPalette::grey950();
        // The plate that comes in behind the glyph under the pointer, and its ring; transparent
        // for none.
        QColor plate = PinwellPalette::grey102();
        QColor ring = PinwellPalette::whiteAlpha12();
        // The grey500 ring shown while the button has keyboard focus: its width, and how far
        // inside the button's edge it lies.
        qreal focusRingWidth = 1.5;
        qreal focusRingInset = 0;
        // A glyph that points the way of reading (back, previous, next) is mirrored in a
        // right-to-left layout.
        bool followsReading = false;

        // `look` as a plain glyph: nothing comes in under the pointer (no plate, no ring, the
        // glyph keeps its colour).
        static Look plain(Look look)
        {
            look.hoverTint = std::nullopt;
            look.plate = PinwellPalette::clear();
            look.ring = PinwellPalette::clear();
            return look;
        }
    };

    PinwellIconButton(const LanguageStore& store, platform::Clock& clock,
                      std::optional<TemplateImage> glyph, const QString& label,
                      std::function<void()> action = {}, QWidget* parent = nullptr);
    PinwellIconButton(const LanguageStore& store, std::optional<TemplateImage> glyph,
                      QWidget* parent = nullptr);
    ~PinwellIconButton() override;

    // Eases the hover look in and out on `clock` from now on.
    void easeHover(platform::Clock& clock);

    void setGlyph(std::optional<TemplateImage> glyph);
    const Look& look() const { return m_look; }
    void setLook(const Look& look);
    void setTint(const QColor& tint);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    // Makes the label a template: its "{0}" receives `argument` (a name, a host) after the
    // lookup, shown as plain text.
    void setLabelArgument(const QString& argument);

    // Pressing the button opens `menu` below it.
    void setMenu(QMenu* menu);
    // A small dot in the top trailing corner (a filter is set).
    void setMarked(bool marked);

    // Whether motion is reduced: the desktop's setting unless the owner answers instead.
    void setReduceMotion(std::function<bool()> reduced) { m_reduced = std::move(reduced); }

    // How far the hover look has come in: 0 at rest, 1 fully hovered.
    qreal hoverProgress() const;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override
    {
        return m_menu ? QAccessible::ButtonMenu : QAccessible::Button;
    }
    // As a push button does: shown pressed for a moment, then clicked.
    void accessiblePress() override { animateClick(); }

signals:
    // The pointer came over the button (true) or left it.
    void hoveringChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovering) override;
    void languageChanged() override;

private:
    void relabel();
    QColor shownTint(qreal progress) const;

    std::optional<TemplateImage> m_glyph;
    Look m_look;
    QString m_label;
    std::optional<QString> m_labelArgument;
    QMenu* m_menu = nullptr;
    bool m_marked = false;
    std::function<bool()> m_reduced;
    // Set when made with a clock; otherwise the hover look is all or nothing.
    AnimatedNumber* m_hover = nullptr;
};

} // namespace pinwell
