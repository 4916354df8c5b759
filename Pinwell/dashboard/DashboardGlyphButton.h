#pragma once

#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/Hugeicon.h"

#include <QAbstractButton>
#include <QColor>
#include <functional>

class QMenu;

namespace pinwell {

class SpringMotion;
namespace platform {
class Clock;
}

// A 32 x 32 button that shows one glyph: the header's toggles and menus. Its English label is
// looked up for its tooltip and accessible name by its owner (`setLabel`). With a menu it opens
// the menu below itself when pressed.
class DashboardGlyphButton : public QAbstractButton {
    Q_OBJECT
public:
    DashboardGlyphButton(Hugeicon icon, QWidget* parent = nullptr, int side = 32,
                         qreal glyphSide = 14);
    // A button showing one of the dashboard's layout glyphs.
    DashboardGlyphButton(DashboardGlyph glyph, QWidget* parent = nullptr);

    void setIcon(Hugeicon icon);
    void setTint(const QColor& tint);
    // Shown text: sets tooltip and accessible name.
    void setLabel(const QString& shownLabel);
    void setMenu(QMenu* menu);
    // A small dot in the top trailing corner (a filter is set).
    void setMarked(bool marked);
    // How the pointer over the button shows: a faint plate behind a brighter glyph (the
    // default), nothing (a control grouped with others), or the glyph going from its tint to
    // `hover` with an ease-out of 0.12 s on `clock` (at once while `reduced` answers true).
    void setNoHoverLook();
    void setHoverTint(const QColor& hover, platform::Clock& clock, std::function<bool()> reduced);

    QSize sizeHint() const override { return {m_side, m_side}; }

signals:
    // The pointer came over the button (true) or left it.
    void hoveringChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Hugeicon m_icon;
    std::optional<DashboardGlyph> m_glyph;
    int m_side;
    qreal m_glyphSide;
    QColor m_tint;
    QMenu* m_menu = nullptr;
    bool m_hovering = false;
    bool m_marked = false;
    enum class HoverLook { plate, none, tint };
    HoverLook m_hoverLook = HoverLook::plate;
    QColor m_hoverTint;
    SpringMotion* m_hoverMotion = nullptr;
    std::function<bool()> m_reduced;
};

} // namespace pinwell
