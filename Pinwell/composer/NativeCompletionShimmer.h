#pragma once

#include "Pinwell/composer/FramePacer.h"

#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <utility>

namespace pinwell {

class NoteEditor;

// A bright band that sweeps once across the characters of an accepted completion within 0.55
// seconds, the others staying near 60 % white. It only lays passing colours over the text and
// takes them away again when it finishes.
class NativeCompletionShimmer {
public:
    static constexpr double duration = 0.55;

    // The composed characters of [start, start + length) of the editor's text.
    NativeCompletionShimmer(NoteEditor& editor, int start, int length, platform::Clock& clock);
    ~NativeCompletionShimmer();

    void start();
    // Draws the frame for the present moment; finishes when the time is up or the text changed.
    void frame();
    void finish();
    bool isActive() const { return m_pacer.isRunning(); }
    const QList<std::pair<int, int>>& ranges() const { return m_ranges; }

    // The white level of the i-th of n characters t seconds in.
    static double level(int index, int count, double seconds);

private:
    QPointer<NoteEditor> m_editor;
    QString m_originalText;
    QList<std::pair<int, int>> m_ranges; // start, length
    FramePacer m_pacer;
};

// The composed characters (graphemes) of text[start, end), as start and length.
QList<std::pair<int, int>> graphemeRanges(const QString& text, int start, int end);

} // namespace pinwell
