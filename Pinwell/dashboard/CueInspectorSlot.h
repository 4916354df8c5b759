#pragma once

#include <QUuid>
#include <functional>

class QWidget;

namespace pinwell {

// How the dashboard embeds the cue inspector of the details views (the information panel and
// the grid's preview of a note or checklist). Until the app supplies one, a plain summary of the
// cue stands in.
struct CueInspectorRequest {
    QUuid cueID;
    bool compact = true;
    bool contentOnly = false;
    bool recoveryMode = false;
    std::function<void()> onClose;
    std::function<void()> onRestore;
    std::function<void()> onPermanentlyDelete;
};

using CueInspectorFactory = std::function<QWidget*(const CueInspectorRequest&, QWidget* parent)>;

} // namespace pinwell
