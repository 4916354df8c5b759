#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace pinwell {

// The dashboard window's keys, read before any widget sees them, but only while the window is
// active, no modal dialog is open, no shortcut is being recorded and no input method is
// composing text (its Return, Escape, Tab and arrows stay with the input method). Ctrl+K opens
// and closes the palette; while it is open Up, Down, Tab, Shift+Tab, Return and Escape drive it.
// Ctrl+plus, Ctrl+equals and Ctrl+minus zoom the grid. Escape has one handler with a fixed
// order: the palette, then an edited note (left to its field), the focused search field, the
// grid's preview, the details window, and last the window itself, which Ctrl+W closes too (the
// information panel is part of the window and stays as it is).
class DashboardKeyFilter : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<bool()> paletteShown;
        std::function<void()> togglePalette;
        std::function<void(int)> movePalette;
        std::function<void()> submitPalette;
        std::function<void()> closePalette;
        // Each answers whether it took the Escape key.
        std::function<bool()> escapeSearch;
        std::function<bool()> escapeGridPreview;
        std::function<bool()> escapeDetails;
        std::function<bool(double)> zoom; // answers whether the grid took it
        std::function<bool()> isRecordingShortcut;
        std::function<void()> closeWindow;
    };

    DashboardKeyFilter(QWidget& window, Handlers handlers, QObject* parent = nullptr);

    // What a key press does; false when the press is left to the widgets.
    bool handle(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool escape();

    QWidget& m_window;
    Handlers m_handlers;
    bool m_composing = false;
};

} // namespace pinwell
