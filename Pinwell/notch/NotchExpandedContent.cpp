/*
 * Switches the expanded pill between a root view and a notice view. The root view is built once
 * and merely hidden or shown, so its state survives, whereas the notice view is built anew at each
 * update. Both signals of the notice lead to the same update, which works from the notice's
 * current state alone.
 */
#include "Pinwell/notch/NotchExpandedContent.h"

#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/notch/UpdateNotchView.h"
#include "Pinwell/notch/WhatsNewNotchView.h"

#include <QVBoxLayout>

namespace pinwell {

// `makeRootView` is called while this object is still being constructed, with this widget as the
// parent.
NotchExpandedContent::NotchExpandedContent(const LanguageStore& language, UpdateNotchNotice* notice,
                                           std::function<QWidget*(QWidget* parent)> makeRootView,
                                           QWidget* parent)
    : QWidget(parent), m_language(language), m_notice(notice), m_rootView(makeRootView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rootView);
    if (notice) {
        connect(notice, &UpdateNotchNotice::renderedChanged, this, &NotchExpandedContent::follow);
        connect(notice, &UpdateNotchNotice::awaitsCueExpansionChanged, this,
                &NotchExpandedContent::follow);
    }
    // Picks up a notice that was rendered before this view existed.
    follow();
}

void NotchExpandedContent::follow()
{
    const std::optional<UpdateNotchNotice::Update> rendered =
        m_notice ? m_notice->rendered() : std::nullopt;
    // The old notice may be the one whose button brought us here: it goes after that returns.
    if (m_noticeView) {
        m_noticeView->hide();
        m_noticeView->deleteLater();
        m_noticeView = nullptr;
    }
    if (rendered) {
        UpdateNotchNotice* notice = m_notice;
        QWidget* view = rendered->whatsNew
                            ? static_cast<QWidget*>(new WhatsNewNotchView(
                                  m_language, [notice] { notice->dismiss(); }, this))
                            : new UpdateNotchView(
                                  m_language, rendered->version, [notice] { notice->dismiss(); },
                                  [notice] { notice->updateNow(); }, this);
        layout()->addWidget(view);
        m_noticeView = view;
        // Moves keyboard focus to the new notice view, away from the root view that is hidden
        // next.
        view->setFocus();
    }
    // Waiting counts only while nothing is rendered. If the notice waits and has nothing to show,
    // both views are gone and the pill stays blank; once the waiting ends, the root view returns.
    const bool waitsForCue = m_notice && !rendered && m_notice->awaitsCueExpansion();
    m_rootView->setVisible(!rendered && !waitsForCue);
}

} // namespace pinwell
