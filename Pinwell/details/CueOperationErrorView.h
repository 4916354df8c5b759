#pragma once

#include <QWidget>
#include <functional>

namespace pinwell {

class HugeiconView;
class LanguageStore;

namespace platform {
class Clock;
}

// The one-row banner that says an operation on cues failed, under the content of the view that
// shows it (the expanded pill, a cue's details, the dashboard, settings): the message (at most two
// lines), then Retry and Discard when the failed save can be repeated, or a single close button
// otherwise.
class CueOperationErrorView : public QWidget {
    Q_OBJECT
public:
    // `message` is English: it is shown looked up, and its tooltip holds it as given.
    CueOperationErrorView(LanguageStore& store, platform::Clock& clock, QString message,
                          std::function<void()> onRetry, std::function<void()> onDismiss,
                          QWidget* parent = nullptr);

    QString message() const { return m_message; }
    // The text shown (looked up), before it is cut to two lines.
    QString shownMessage() const;
    // The two lines as drawn, the second cut with an ellipsis when the message is longer.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LanguageStore& m_store;
    QString m_message;
    QWidget* m_text;
};

} // namespace pinwell
