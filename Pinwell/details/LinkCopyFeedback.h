#pragma once

#include "Pinwell/details/PlainTextClipboard.h"
#include "Pinwell/model/Continuation.h"
#include "Platform/Clock.h"

#include <QObject>
#include <chrono>
#include <memory>

namespace pinwell {

// The "Copied" moment behind a Copy Link button: `copy` puts a link cue's link, exactly as
// stored, on the clipboard; `copied` turns true when the clipboard took it and false again 1.5
// seconds after the latest copy. Main thread.
class LinkCopyFeedback : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
public:
    static constexpr std::chrono::milliseconds pause{1500};

    explicit LinkCopyFeedback(platform::Clock& clock, QObject* parent = nullptr);
    ~LinkCopyFeedback() override;

    bool copied() const { return m_copied; }
    // Any other kind of cue only resets; a clipboard that refuses the text leaves `copied` off.
    void copy(const Continuation& cue, PlainTextClipboard& clipboard);
    void reset();

signals:
    void copiedChanged();

private:
    void setCopied(bool copied);

    std::unique_ptr<platform::Timer> m_resetTimer;
    bool m_copied = false;
};

} // namespace pinwell
