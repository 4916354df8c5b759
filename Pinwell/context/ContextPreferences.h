#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace pinwell {

// What the context engine reads of the user's settings: the pause and the excluded applications
// and websites.
class ContextPreferences : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isPaused() const = 0;
    virtual bool isIgnoredApplication(const std::optional<QString>& applicationId) const = 0;
    // `text`: a page address or a host.
    virtual bool isIgnoredWebsite(const std::optional<QString>& text) const = 0;

signals:
    // The excluded applications, the pause or the excluded websites changed.
    void exclusionsChanged();
};

} // namespace pinwell
