#pragma once

#include "Pinwell/language-engine/LeaveItThereApp.h"
#include "Pinwell/language-engine/LeaveItThereResult.h"
#include "Pinwell/language-engine/LeaveItThereTarget.h"
#include "Pinwell/notch-model/NotchModelTypes.h"
#include "Platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

namespace pinwell {

class LeaveItThereItemFinding;

// The note read as a sentence that names another place ("when I open Figma, check the
// comments"): the live reading for the place icon in the note, the reading at submission, the
// press-again rule for names it cannot place, and the place a cue was last left at. Main thread
// only.
class LeaveItThereReading : public QObject {
    Q_OBJECT

    Q_PROPERTY(int leaveItThereItemsRevision READ leaveItThereItemsRevision NOTIFY
                   leaveItThereItemsRevisionChanged)
    Q_PROPERTY(std::optional<pinwell::LeaveItThereTarget> leaveItThereConfirmation READ
                   leaveItThereConfirmation NOTIFY leaveItThereConfirmationChanged)

public:
    // How long the live reading keeps the applications it read.
    static constexpr qint64 liveApplicationsSeconds = 60;

    // Owned by whoever builds the reading and outliving it.
    struct Services {
        platform::Clock& clock;
        // The applications a sentence may name.
        std::function<QList<LeaveItThereApp>()> applications;
        // The named-item lookup; none: folders and files are never found.
        LeaveItThereItemFinding* items = nullptr;
    };

    explicit LeaveItThereReading(Services services, QObject* parent = nullptr);
    ~LeaveItThereReading() override;

    // Raised when a folder or file looked up in the background is known, so that the live
    // reading is asked again.
    int leaveItThereItemsRevision() const { return m_itemsRevision; }
    // The other place the cue just left was left at, for the confirmation.
    const std::optional<LeaveItThereTarget>& leaveItThereConfirmation() const
    {
        return m_confirmation;
    }
    void setLeaveItThereConfirmation(const std::optional<LeaveItThereTarget>& target);

    // Whether the note has the shape of such a sentence.
    static bool hasSentenceShape(const QString& note);
    // The live reading for the place icon: applications read at most once a minute, names of
    // folders and files looked up in the background.
    std::optional<LeaveItThereMatch> parse(const QString& note);
    // The applications now, and the reading at submission against them, names looked up at
    // once.
    QList<LeaveItThereApp> applications() const;
    LeaveItThereResult resolve(const QString& note,
                               const QList<LeaveItThereApp>& applications) const;
    // Asks for access to look folders and files up; `completion` runs on the main thread once
    // the folders are listed. False when no request started.
    bool requestItemAccess(std::function<void()> completion);

    // A folder or file became known: the live reading is asked again.
    void raiseItemsRevision();

    // The press-again rule: true on the first press with `note` (the composer says why it did
    // not save), false on a second press with the same text (it saves here after all).
    bool isFirstPress(const QString& note);
    void forgetPress() { m_unknownDraft.reset(); }

signals:
    void leaveItThereItemsRevisionChanged();
    void leaveItThereConfirmationChanged();

private:
    struct LiveApplications {
        QList<LeaveItThereApp> apps;
        QDateTime read;
    };

    const QList<LeaveItThereApp>& liveApplications();

    platform::Clock& m_clock;
    std::function<QList<LeaveItThereApp>()> m_applications;
    LeaveItThereItemFinding* m_items;
    int m_itemsRevision = 0;
    std::optional<LeaveItThereTarget> m_confirmation;
    std::optional<QString> m_unknownDraft;
    std::optional<LiveApplications> m_live;
};

} // namespace pinwell
