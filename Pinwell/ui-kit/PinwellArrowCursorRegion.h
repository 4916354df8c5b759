#pragma once

#include <QPointer>
#include <QWidget>

class QWindow;

namespace pinwell {

// A transparent area that keeps the pointer an arrow while it is over it, whatever lies beneath
// (a text field's I-beam included). It takes no part in clicks: they reach what lies beneath.
// Placed behind a row of controls instead (`placeBehind`), it gives the arrow to the row's empty
// parts and its plain labels, whatever cursor the surface around the row shows, while a control
// in front with a cursor of its own (a button's pointing hand) keeps that one.
class PinwellArrowCursorRegion : public QWidget {
    Q_OBJECT
public:
    explicit PinwellArrowCursorRegion(QWidget* parent = nullptr);
    ~PinwellArrowCursorRegion() override;

    // A region behind everything `row` holds, as large as `row` for as long as it lives.
    static PinwellArrowCursorRegion* placeBehind(QWidget* row);

    // True while the region holds the pointer to an arrow.
    bool holdsArrow() const { return m_holding; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void watchWindow();
    void setHolding(bool holding);
    bool holdsAt(const QPointF& globalPosition) const;

    QPointer<QWindow> m_window;
    bool m_holding = false;
    bool m_fillsParent = false;
};

} // namespace pinwell
