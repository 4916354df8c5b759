#pragma once

#include "Pinwell/languages/LocalizedMessage.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>

namespace pinwell {

class LanguageStore;

namespace platform {
class Clock;
}

// The one-row banner that says an operation on cues failed, under the content of the view that
// shows it (the expanded pill, a cue's details, the dashboard, settings): the message (at most two
// lines), then Retry and Discard when the failed save can be repeated, or a single close button
// otherwise.
// Its texts are looked up when it is built and again whenever the language changes.
class CueOperationErrorView : public QWidget {
    Q_OBJECT
public:
    CueOperationErrorView(LanguageStore& store, platform::Clock& clock, LocalizedMessage message,
                          std::function<void()> onRetry, std::function<void()> onDismiss,
                          QWidget* parent = nullptr);

    const LocalizedMessage& message() const { return m_message; }
    // The text shown (looked up), before it is cut to two lines; its tooltip holds it whole.
    QString shownMessage() const;
    // The two lines as drawn, the second cut with an ellipsis when the message is longer.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relabel();

    LanguageStore& m_store;
    LocalizedMessage m_message;
    QWidget* m_text;
    QAbstractButton* m_retry = nullptr;
    QAbstractButton* m_discard = nullptr;
};

} // namespace pinwell
