#pragma once

#include <QPointer>
#include <QWidget>

namespace pinwell {

class LanguageStore;
namespace platform {
class WindowActivation;
}

// A top-level window of the program (dashboard, settings, getting started): an ordinary window
// framed by the window manager, with the dark palette and the chosen language's direction. It is
// made once and only shown or hidden; closing it hides it and tells `closed`. Its content is
// whatever view the window's controller installs.
class PinwellWindow : public QWidget {
    Q_OBJECT
public:
    // `title` is English; the window shows it looked up, and again after a change of language.
    PinwellWindow(const QString& title, QSize size, LanguageStore& language,
                  QWidget* parent = nullptr);

    // Replaces the content; the old content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Shows the window on the workspace in view, raised and holding the keyboard focus.
    void present(platform::WindowActivation& activation);
    // Places the window in the middle of the primary display.
    void centreOnScreen();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_title;
    QPointer<QWidget> m_content;
};

// The content of a window whose real view is not part of the program yet: its heading, looked
// up.
QWidget* makeStandInContent(const QString& heading, LanguageStore& language);

} // namespace pinwell
