/*
 * Shows content in one display's pill only while that display is the active one. Each change of
 * the active id runs the same update, which builds the content on arrival and drops it on leaving.
 */
#include "Pinwell/notch/NotchDisplayContent.h"

#include "Pinwell/notch/NotchActiveDisplay.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"

#include <QVBoxLayout>

namespace pinwell {

NotchDisplayContent::NotchDisplayContent(NotchActiveDisplay& active, QString displayID,
                                         std::function<QWidget*()> make, QWidget* parent)
    : QWidget(parent), m_active(active), m_displayID(std::move(displayID)), m_make(std::move(make))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&active, &NotchActiveDisplay::activeIDChanged, this, &NotchDisplayContent::follow);
    // The display may be active already, and no signal would come for that.
    follow();
}

void NotchDisplayContent::follow()
{
    // An absent active id equals no display id.
    const bool active = m_active.activeID() == m_displayID;
    setHiddenFromAccessibility(this, !active);
    if (active == bool(m_content))
        return;
    if (m_content) {
        m_content->hide();
        // Deletion waits for the event loop, so the content is hidden at once, and the pointer is
        // cleared to let a quick return build afresh.
        m_content->deleteLater();
        m_content = nullptr;
    } else if (QWidget* made = m_make ? m_make() : nullptr) {
        m_content = made;
        // The layout makes this widget the parent; shown before that, a parentless widget would
        // open as its own window.
        layout()->addWidget(made);
        made->show();
    }
}

} // namespace pinwell
