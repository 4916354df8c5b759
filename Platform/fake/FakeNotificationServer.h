#pragma once

#include "Platform/NotificationServer.h"
#include "Platform/fake/AnswerGate.h"

#include <vector>

namespace pinwell::platform {

// A notification server in memory. It answers at once unless `answers` is held; set `available`
// to false for a server that does not answer.
class FakeNotificationServer final : public NotificationServer {
public:
    struct Shown {
        QString summary;
        QString body;
        Posted posted;
    };

    QCoro::Task<std::optional<QStringList>> capabilities() override;
    QCoro::Task<std::optional<Posted>> notify(QString summary, QString body) override;
    void close(const Posted& posted) override;

    bool available = true;
    QStringList serverCapabilities{QStringLiteral("body")};
    QString instance = QStringLiteral("fake");
    std::vector<Shown> shown;   // every notification shown, in order
    std::vector<Posted> closed; // every close, in order
    int capabilityCalls = 0;
    AnswerGate answers; // holds the answers to notify

private:
    quint32 m_nextID = 1;
};

} // namespace pinwell::platform
