// Layer 3: the presenter hands it the container; it draws nothing, and takes clicks on it alone.
#pragma once

#include "Eavesly/Geometry.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace eavesly {

// Hosts the surface's content in a panel and answers pointer hits only inside the rectangle its
// provider gives (in the panel's own screen space, origin bottom-left), so the transparent
// shadow room takes no clicks. A press makes the panel the focus window first.
class NotchHostingView : public QWidget {
    Q_OBJECT
public:
    explicit NotchHostingView(QWidget* rootView, QWidget* parent = nullptr);
    ~NotchHostingView() override;

    std::function<std::optional<Rect>()> contentRectProvider;

    QWidget* rootView() const { return m_rootView; }

    // The widget that takes a pointer event at `point` (window space, origin bottom-left), or
    // nullptr when the point lies outside the provided rectangle (edges count as inside).
    QWidget* hitTest(Point point) const;

    // Scroll areas inside the content never show permanent scroll bars.
    void adjustScrollViews();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchWindow();
    void makeTransparent();

    QPointer<QWidget> m_rootView;
    QPointer<QObject> m_watchedWindow;
};

} // namespace eavesly
