#pragma once

#include "Pinwell/composer/FramePacer.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>

namespace pinwell {

class InlinePlaceIconOverlay;
class NoteEditor;

// The colour wave that runs once over a place's name when the note first names it, while the
// place's icon grows in. It lays passing colours over the name only and takes them away again.
class PlaceNameSweep {
public:
    static constexpr double duration = 0.62;
    static constexpr double appearDuration = 0.26;

    PlaceNameSweep(NoteEditor& editor, InlinePlaceIconOverlay* overlay, int start, int length,
                   platform::Clock& clock);
    ~PlaceNameSweep();

    void start();
    void tick();
    void stop();
    bool isRunning() const { return m_pacer.isRunning(); }

    // The colour of a character at position p (0 to 1 along the name) t of the way through.
    static QColor sweepColor(const QColor& base, double p, double t);

private:
    QPointer<NoteEditor> m_editor;
    QPointer<InlinePlaceIconOverlay> m_overlay;
    int m_start;
    int m_length;
    QString m_name;
    QColor m_base;
    QList<std::pair<int, int>> m_characters;
    FramePacer m_pacer;
};

} // namespace pinwell
