#pragma once

#include "Pinwell/model/Continuation.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QStackedWidget;

namespace pinwell {

class FileAvailabilityChecker;
class PinwellIconButton;
class HistoryListModel;
class LanguageStore;

// "Recent cues": the first twelve of the cues given, each row telling what the cue is, where it
// was left and its status; a click opens the cue, the close button or Escape leaves. Without cues
// it shows an empty state. It changes nothing itself.
class ContinuationHistoryView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onClose;
        std::function<void(QUuid)> onOpen;
    };

    // `availability` reads the files of file cues off the main thread; it may be null.
    ContinuationHistoryView(const LanguageStore& language, Actions actions,
                            FileAvailabilityChecker* availability,
                            std::function<QDateTime()> now = {}, QWidget* parent = nullptr);

    void setContinuations(const QList<Continuation>& cues);

    HistoryListModel& rows() const { return *m_model; }
    QListView* list() const { return m_list; }
    bool showsEmptyState() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();

    const LanguageStore& m_language;
    Actions m_actions;
    HistoryListModel* m_model;
    QLabel* m_title;
    PinwellIconButton* m_close;
    QStackedWidget* m_stack;
    QListView* m_list;
    QWidget* m_empty;
    QLabel* m_emptyTitle;
    QLabel* m_emptyMessage;
};

} // namespace pinwell
