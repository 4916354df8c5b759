#pragma once

#include <QPointer>
#include <QWidget>

class QWindow;

namespace pinwell {

// A transparent area that keeps the pointer an arrow while it is over it, whatever lies beneath
// (a text field's I-beam included). It takes no part in clicks: they reach what lies beneath.
class PinwellArrowCursorRegion : public QWidget {
    Q_OBJECT
public:
    explicit PinwellArrowCursorRegion(QWidget* parent = nullptr);
    ~PinwellArrowCursorRegion() override;

    // True while the region holds the pointer to an arrow.
    bool holdsArrow() const { return m_holding; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void watchWindow();
    void setHolding(bool holding);
    bool contains(const QPointF& globalPosition) const;

    QPointer<QWindow> m_window;
    bool m_holding = false;
};

} // namespace pinwell
