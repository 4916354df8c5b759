#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace pinwell::platform {
class UserDefaults;
}

namespace pinwell {

// The quiet notice in the expanded notch: an update waiting to be installed, or the one-time
// message about what is new. The notch panel decides when a waiting notice may take the notch
// and writes `isPresented`, `rendered` and `awaitsCueExpansion`; the person's two answers are
// `dismiss` ("Later") and `updateNow`. Each build is offered at most once per process. Observers
// hear of the four published values only when they really change. Main thread only.
class UpdateNotchNotice : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString build;   // the update's version string, or `whatsNewBuild`
        QString version; // the version shown; empty for the what's-new notice
        bool whatsNew = false;
        bool operator==(const Update&) const = default;
    };

    static inline const QString whatsNewBuild = QStringLiteral("whats-new.leave-it-there");
    static inline const QString whatsNewSeenKey =
        QStringLiteral("sandbox.whatsNew.leaveItThere.seen");
    static Update whatsNewUpdate() { return {whatsNewBuild, QString(), true}; }

    // `defaults` receives the what's-new acknowledgement and must outlive the notice.
    explicit UpdateNotchNotice(platform::UserDefaults& defaults, QObject* parent = nullptr);

    const std::optional<Update>& pending() const { return m_pending; }
    void setPending(const std::optional<Update>& value);
    bool isPresented() const { return m_isPresented; }
    void setIsPresented(bool value);
    const std::optional<Update>& rendered() const { return m_rendered; }
    void setRendered(const std::optional<Update>& value);
    bool awaitsCueExpansion() const { return m_awaitsCueExpansion; }
    void setAwaitsCueExpansion(bool value);

    // Every build offered in this process.
    QSet<QString> noticedBuilds;
    // Whether the notch can carry a notice now (set by the notch panel).
    std::function<bool()> canUseNotch = [] { return false; };
    // Called after a notice was offered or dismissed (set by the notch panel).
    std::function<void()> onChange = [] {};
    // Opens the updater's own window (set by the update model's owner).
    std::function<void()> showStandardUpdater = [] {};
    // The person has seen the what's-new notice; by default stores that it was seen.
    std::function<void()> whatsNewSeen;

    // Offers a notice unless its build was offered before in this process.
    void offer(const Update& update);
    // "Later", and the notch collapsing under the notice.
    void dismiss();
    // "Update Now".
    void updateNow();
    // A cue needs the notch: the notice leaves it but stays waiting.
    void deferForCueExpansion();

signals:
    void pendingChanged();
    void isPresentedChanged();
    void renderedChanged();
    void awaitsCueExpansionChanged();

private:
    std::optional<Update> m_pending;
    bool m_isPresented = false;
    std::optional<Update> m_rendered;
    bool m_awaitsCueExpansion = false;
};

} // namespace pinwell
