#pragma once

#include "Pinwell/dashboard/CueInspectorSlot.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace pinwell {

class LanguageStore;
struct CueViewContext;

namespace platform {
class Clock;
}

// The column at the trailing edge that shows the cue whose information is open, in the cue
// inspector, or a short placeholder while none is.
class InformationPanel : public QWidget {
    Q_OBJECT
public:
    InformationPanel(const CueViewContext& context, platform::Clock& clock,
                     CueInspectorFactory makeInspector, std::function<void()> hide,
                     QWidget* parent = nullptr);

    // Shows `request`'s cue, or the placeholder for none.
    void showCue(const std::optional<CueInspectorRequest>& request);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makePlaceholder();
    QWidget* makeSummary(const CueInspectorRequest& request);

    const CueViewContext& m_context;
    platform::Clock& m_clock;
    CueInspectorFactory m_makeInspector;
    std::function<void()> m_hide;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_body;
    std::optional<QUuid> m_shown;
    bool m_shownRecovery = false;
};

} // namespace pinwell
