/*
 * Keeps the editor's ghost suffix in step with the model's suggestion and handles the keys that
 * take or dismiss it. Changes in the editor, the draft or the model queue a refresh, which shows
 * the suffix only while the editor is eligible. The key handling checks eligibility and asks for
 * the suggestion again, so it does not depend on a refresh that is still queued.
 */
#include "Pinwell/composer/NoteCompletionModifier.h"

#include "Pinwell/composer/FramePacer.h"
#include "Pinwell/composer/NativeCompletionShimmer.h"
#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/notch-model/NotchViewModel.h"

#include <QKeyEvent>
#include <QPointer>

namespace pinwell {

NoteCompletionModifier::NoteCompletionModifier(NotchViewModel& model, NoteEditor& editor,
                                               ComposerClock clock, QObject* parent)
    : QObject(parent), m_model(model), m_editor(editor), m_clock(std::move(clock))
{
    connect(&editor, &NoteEditor::editingChanged, this, &NoteCompletionModifier::scheduleRefresh);
    connect(&editor, &NoteEditor::focusChanged, this, [this](bool focused) {
        // The sweep ends at once here, without waiting for the queued refresh.
        if (!focused)
            finishShimmer();
        scheduleRefresh();
    });
    connect(&model.drafts(), &ComposerDrafts::noteDraftChanged, this,
            &NoteCompletionModifier::scheduleRefresh);
    connect(&model, &NotchViewModel::changed, this, &NoteCompletionModifier::scheduleRefresh);
    scheduleRefresh();
}

NoteCompletionModifier::~NoteCompletionModifier() = default;

bool NoteCompletionModifier::hasEligibleEditor() const
{
    // The suggestion comes from the model but is inserted into the editor, so the two texts must
    // agree first.
    return m_editor.hasFocus() && !m_editor.isComposing() &&
           m_editor.text() == m_model.drafts().noteDraft() && m_editor.caretAtEnd();
}

void NoteCompletionModifier::scheduleRefresh()
{
    queueOnce(this, m_refreshQueued, [this] { refresh(); });
}

void NoteCompletionModifier::refresh()
{
    // Cleared before the work, so that a change arriving during it can queue another refresh.
    m_refreshQueued = false;
    const bool eligible = hasEligibleEditor();
    if (!eligible)
        finishShimmer();
    std::optional<QString> suffix;
    if (eligible)
        suffix = m_model.localCompletionSuggestion();
    m_editor.setGhostSuffix(suffix.value_or(QString()));
}

void NoteCompletionModifier::finishShimmer()
{
    if (m_shimmer)
        m_shimmer->finish();
}

bool NoteCompletionModifier::handleKey(QKeyEvent* event)
{
    // Any key that arrives here ends a running sweep, even one that is then left to the editor.
    finishShimmer();
    constexpr auto chords =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->modifiers() & chords)
        return false;
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Escape)
        return false;
    if (!hasEligibleEditor())
        return false;
    const std::optional<QString> suffix = m_model.localCompletionSuggestion();
    if (!suffix)
        return false;
    if (event->key() == Qt::Key_Escape) {
        m_model.dismissCompletionSuggestion();
        refresh();
        event->accept();
        return true;
    }
    const QString before = m_editor.text();
    QTextCursor cursor = m_editor.textCursor();
    cursor.insertText(*suffix);
    m_editor.setTextCursor(cursor);
    // Inserting can already have updated the draft through the editor's signals, so it is written
    // only when it still differs.
    if (m_editor.text() != m_model.drafts().noteDraft())
        m_model.drafts().setNoteDraft(m_editor.text());
    // The sweep's range assumes a plain append: 5 characters before and a suffix of 4 colour
    // positions 5 to 8. Any other result gets no sweep.
    if (!m_clock.reduceMotion() && m_editor.text() == before + *suffix) {
        m_shimmer = std::make_unique<NativeCompletionShimmer>(
            m_editor, int(before.size()), int(suffix->size()), m_clock.animationClock());
        m_shimmer->start();
    }
    refresh();
    event->accept();
    return true;
}

} // namespace pinwell
