#pragma once

#include <QWidget>

namespace pinwell {

class NotchViewModel;
class ContextReminderView;

// The content of the expanded pill: what the view model's state asks for (here the woken-cue
// card), turning the card's buttons, Escape and its own appearance into operations on the
// model.
class NotchRootView : public QWidget {
    Q_OBJECT
public:
    explicit NotchRootView(NotchViewModel& model, QWidget* parent = nullptr);

    ContextReminderView* card() const { return m_card; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void step(int offset);

    NotchViewModel& m_model;
    ContextReminderView* m_card;
};

} // namespace pinwell
