#pragma once

#include "Pinwell/composer/ComposerClock.h"
#include <QWidget>
#include <functional>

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
class NoteForm : public QWidget {
    Q_OBJECT
public:
    NoteForm(LanguageStore& store, NotchViewModel& model, ComposerClock clock,
             ContextApplicationIconCache* applications = nullptr, QWidget* parent = nullptr);
    ~NoteForm() override;

    NoteEditor* field() const { return m_field; }
    NoteCompletionModifier* completion() const { return m_completion; }
    InlinePlaceIcon* placeIcon() const { return m_placeIcon; }
    // The widget of each reminder row shown now, top to bottom.
    QList<QWidget*> reminderRows() const;

private:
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
};

} // namespace pinwell
