#pragma once

#include "Pinwell/composer/ComposerClock.h"
#include "Pinwell/language-engine/LeaveItThereTarget.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace pinwell {

class ContextApplicationIconCache;
class InlinePlaceIconOverlay;
class NoteEditor;
class NotchViewModel;
class PlaceNameSweep;

// When the note names another place to leave it at ("when I open Firefox, …"), the place's icon
// appears right in front of the name: a gap opens before the name (or the first line moves in
// when the name starts the note), the icon sits in it, and a colour wave runs over the name the
// first time the place is recognised. The gap and the colours are display formats of the
// editor only: the note's text, its undo history and the controller's draft never change, and
// no text change is announced, so nothing reads the note again because of them.
class InlinePlaceIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int gapAfterSpace = 19;
    static constexpr int gapAfterOther = 23;
    static constexpr int indent = 19;
    static constexpr double iconSide = 15;

    InlinePlaceIcon(NotchViewModel& model, NoteEditor& editor, ComposerClock clock,
                    ContextApplicationIconCache* applications, QObject* parent = nullptr);
    ~InlinePlaceIcon() override;

    // Reads the note and shows the icon of the place it names, or none.
    void refresh();
    void clear();
    void setApplications(ContextApplicationIconCache* applications)
    {
        m_applications = applications;
    }

    InlinePlaceIconOverlay* overlay() const;
    const std::optional<LeaveItThereTarget>& celebrated() const { return m_celebrated; }
    bool isSweeping() const;

private:
    void scheduleRefresh();
    // Takes the icon and the gap away, but remembers the place it celebrated.
    void hide();
    void followEdit(int position);
    bool editorReady() const;
    std::optional<QRectF> iconFrame(int location, int length);
    bool addDecoration(int location);
    void removeDecoration();
    void requestIcon(const LeaveItThereTarget& target);

    NotchViewModel& m_model;
    NoteEditor& m_editor;
    ComposerClock m_clock;
    ContextApplicationIconCache* m_applications;
    QPointer<InlinePlaceIconOverlay> m_overlay;
    std::unique_ptr<PlaceNameSweep> m_sweep;
    std::unique_ptr<platform::Timer> m_iconRequest;
    std::optional<LeaveItThereTarget> m_celebrated;
    // Where the name the icon stands in front of ends, while it is shown.
    std::optional<int> m_nameEnd;
    bool m_refreshQueued = false;
};

} // namespace pinwell
