#pragma once

#include "Pinwell/context/BrowserContextProvider.h"

#include <QObject>

namespace pinwell {

// How much of the page in front the program can read, as the context engine last said; the
// Privacy settings show it. Main thread only.
class BrowserContextAccess : public QObject {
    Q_OBJECT

    Q_PROPERTY(pinwell::BrowserContextAccessState browserContextAccess READ browserContextAccess
                   WRITE setBrowserContextAccess NOTIFY browserContextAccessChanged)

public:
    using QObject::QObject;

    BrowserContextAccessState browserContextAccess() const { return m_state; }
    void setBrowserContextAccess(BrowserContextAccessState state)
    {
        if (m_state == state)
            return;
        m_state = state;
        emit browserContextAccessChanged();
    }

signals:
    void browserContextAccessChanged();

private:
    BrowserContextAccessState m_state = BrowserContextAccessState::notBrowser;
};

} // namespace pinwell
