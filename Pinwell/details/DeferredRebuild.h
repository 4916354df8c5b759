#pragma once

#include <QObject>
#include <functional>

namespace pinwell {

// A view's rebuild asked for by every change it follows, run once on the next turn of the event
// loop however many changes arrive before it. A rebuild run directly in the meantime (`ran`)
// makes the pending one unnecessary.
class DeferredRebuild {
public:
    DeferredRebuild(QObject* owner, std::function<void()> rebuild);

    void schedule();
    // Called at the start of every rebuild.
    void ran() { m_scheduled = false; }

private:
    QObject* m_owner;
    std::function<void()> m_rebuild;
    bool m_scheduled = false;
};

} // namespace pinwell
