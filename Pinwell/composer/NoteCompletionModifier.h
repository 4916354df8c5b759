#pragma once

#include "Pinwell/composer/ComposerClock.h"

#include <QObject>
#include <memory>

class QKeyEvent;

namespace pinwell {

class NativeCompletionShimmer;
class NoteEditor;
class NotchViewModel;

// Ghost-text completion in the note field: while the caret stands at the end of the note and
// no input method is composing, the rest the controller learnt from earlier cues is drawn in
// grey after the caret. Tab takes it (with a short shimmer over the new characters), Escape
// hides it until the note changes; Shift, Ctrl, Alt and Super chords are never taken.
class NoteCompletionModifier : public QObject {
    Q_OBJECT
public:
    NoteCompletionModifier(NotchViewModel& model, NoteEditor& editor, ComposerClock clock,
                           QObject* parent = nullptr);
    ~NoteCompletionModifier() override;

    // Whether the editor may show or take a completion now.
    bool hasEligibleEditor() const;
    // Runs the refresh now instead of on the next turn of the event loop.
    void refresh();
    // The key handling; true when the key was consumed.
    bool handleKey(QKeyEvent* event);
    const NativeCompletionShimmer* shimmer() const { return m_shimmer.get(); }

private:
    void scheduleRefresh();
    void finishShimmer();

    NotchViewModel& m_model;
    NoteEditor& m_editor;
    ComposerClock m_clock;
    std::unique_ptr<NativeCompletionShimmer> m_shimmer;
    bool m_refreshQueued = false;
};

} // namespace pinwell
