#pragma once

#include <QWidget>

namespace pinwell {

// The dark card of the getting-started window: a continuous rounded rectangle filled with grey
// 0.071 and bordered by a 1-pixel line of white at 8 % opacity. Its children lie on it.
class OnboardingCard : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingCard(qreal radius = 16, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};

} // namespace pinwell
