#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace pinwell {

class LanguageStore;
class SpringMotion;
namespace platform {
class Clock;
}

// The label that comes under a header button while the pointer is over it (the information
// toggle's "Hide information"): the button's words on a small rounded plate, its bottom edge 34
// points below the button's, centred on it. It fades in and out over 0.12 s with an ease-out (at
// once while motion is reduced), takes no pointer events and is left to the button for screen
// readers, which already read the same words as the button's name.
class HoverLabel : public QWidget {
    Q_OBJECT
public:
    // `reduced` answers whether motion is reduced now.
    HoverLabel(QWidget* button, const LanguageStore& language, platform::Clock& clock,
               std::function<bool()> reduced);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // Follows the pointer over the button.
    void setHovering(bool hovering);
    // How far it has faded in (0 to 1).
    double shown() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_button;
    const LanguageStore& m_language;
    SpringMotion* m_fade;
    std::function<bool()> m_reduced;
    QString m_text;
};

} // namespace pinwell
