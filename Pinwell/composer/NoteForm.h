#pragma once

#include "Pinwell/composer/ComposerClock.h"
#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace pinwell {

class ContextApplicationIconCache;
class InlinePlaceIcon;
class LanguageStore;
class NoteCompletionModifier;
class NoteEditor;
class NotchViewModel;

// The note field and, below it, what the reading of the note found: the scheduled reminder, a
// suggested time to accept, or a question about the time. Bound to the controller's note draft.
// Typing hands each change to the draft at once; the note is read as a whole (its reminder
// time, the place it names) once the person pauses, so that a key costs the same in a long note
// as in a short one. A draft changed elsewhere is read at once.
class NoteForm : public QWidget {
    Q_OBJECT
public:
    // How long the keys must rest before a note of up to 1,000 characters is read again.
    static constexpr std::chrono::milliseconds readingPause{200};
    // A longer note takes longer to read, so it waits for a longer rest: 400 ms more for every
    // 9,000 characters beyond 1,000 (600 ms at 10,000), at most 1 s, so that the short pauses
    // between a person's words do not each cost a reading of the whole note.
    static std::chrono::milliseconds readingPauseFor(qsizetype length);

    NoteForm(LanguageStore& store, NotchViewModel& model, ComposerClock clock,
             ContextApplicationIconCache* applications = nullptr, QWidget* parent = nullptr);
    ~NoteForm() override;

    NoteEditor* field() const { return m_field; }
    NoteCompletionModifier* completion() const { return m_completion; }
    InlinePlaceIcon* placeIcon() const { return m_placeIcon; }
    // The widget of each reminder row shown now, top to bottom.
    QList<QWidget*> reminderRows() const;
    // Reads the note now, without waiting for the pause.
    void readNote();
    // The reminder questions' popups open below `area` rather than over it.
    void setPopupsClearOf(const QWidget* area);

signals:
    // The note was read again: what depends on its whole text (the leave button's title, the
    // place's icon) follows.
    void noteRead();

private:
    void typed();
    void followDraft();
    void rebuildReminderRows();
    void acceptDate(const QDateTime& date);
    QString spokenDate(const QDateTime& date) const;
    QWidget* makeReminderPreview(const QString& note, const QDateTime& date);
    QWidget* makeSuggestion(const QDateTime& date);

    LanguageStore& m_store;
    NotchViewModel& m_model;
    ComposerClock m_clock;
    NoteEditor* m_field;
    NoteCompletionModifier* m_completion;
    InlinePlaceIcon* m_placeIcon;
    QVBoxLayout* m_rows;
    std::unique_ptr<platform::Timer> m_readingPause;
    // What the rows show: the reading of the note and whether it asks for a time at all.
    std::optional<std::pair<NaturalLanguageReminderResult, bool>> m_shownReading;
    bool m_typing = false;
    QPointer<const QWidget> m_popupsClearOf;
};

} // namespace pinwell
