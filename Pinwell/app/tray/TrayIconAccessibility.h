#pragma once

#include <QObject>
#include <QString>

namespace pinwell {

// What the tray icon tells assistive technology. On an X11 system tray Qt draws the icon in a small
// window of its own, which it makes again whenever the tray changes (a panel restarted); that
// window takes the name as its title (which the tray host names the icon by) and as its
// accessible name, and the description as its accessible description, each time it is shown. A
// tray that speaks the StatusNotifierItem protocol takes the icon's title and tooltip instead,
// which Qt sends itself. Main thread only.
class TrayIconAccessibility : public QObject {
    Q_OBJECT
public:
    explicit TrayIconAccessibility(QObject* parent = nullptr);
    ~TrayIconAccessibility() override;

    void set(const QString& name, const QString& description);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply() const;

    QString m_name;
    QString m_description;
};

} // namespace pinwell
