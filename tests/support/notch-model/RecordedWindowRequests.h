#pragma once

#include "Pinwell/notch-model/WindowRequests.h"

#include <QList>
#include <QStringList>

namespace pinwell::test {

// Records each request by name ("openDashboard", "filePicker", …) with the cue it names; keeps
// the count of holds of the pill (begins minus ends).
class RecordedWindowRequests final : public WindowRequests {
public:
    QStringList requests;
    QList<QUuid> cues;
    int holds = 0;

    void requestOpenDashboard() override { requests.append(QStringLiteral("openDashboard")); }
    void requestOpenContinuation(const QUuid& cueID) override
    {
        requests.append(QStringLiteral("openContinuation"));
        cues.append(cueID);
    }
    void requestOpenSettings() override { requests.append(QStringLiteral("openSettings")); }
    void requestOpenShortcutSettings() override
    {
        requests.append(QStringLiteral("openShortcutSettings"));
    }
    void requestOpenChecklistLibrary() override
    {
        requests.append(QStringLiteral("openChecklistLibrary"));
    }
    void requestReuseChecklist(const QUuid& cueID) override
    {
        requests.append(QStringLiteral("reuseChecklist"));
        cues.append(cueID);
    }
    void requestFilePicker() override { requests.append(QStringLiteral("filePicker")); }
    void beginReminderInteraction() override { ++holds; }
    void endReminderInteraction() override { --holds; }
};

} // namespace pinwell::test
