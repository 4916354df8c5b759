#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace pinwell {

class NotchActiveDisplay;

// What one display's pill shows, following which display is active: the content `make` builds
// while the display is active, nothing (drawn transparent and not announced) while another one
// is. A pill builds its contents once, so the choice has to live in the widget.
class NotchDisplayContent : public QWidget {
    Q_OBJECT
public:
    NotchDisplayContent(NotchActiveDisplay& active, QString displayID,
                        std::function<QWidget*()> make, QWidget* parent = nullptr);

    // The content shown now; null while the display is not active.
    QWidget* content() const { return m_content; }

private:
    void follow();

    NotchActiveDisplay& m_active;
    QString m_displayID;
    std::function<QWidget*()> m_make;
    QPointer<QWidget> m_content;
};

} // namespace pinwell
