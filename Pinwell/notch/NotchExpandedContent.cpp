#include "Pinwell/notch/NotchExpandedContent.h"

#include "Pinwell/integrations/UpdateNotchNotice.h"

#include <QVBoxLayout>

namespace pinwell {

NotchExpandedContent::NotchExpandedContent(
    UpdateNotchNotice& notice, std::function<QWidget*()> makeContent,
    std::function<QWidget*(UpdateNotchNotice&)> makeNoticeView, QWidget* parent)
    : QWidget(parent), m_notice(notice), m_makeContent(std::move(makeContent)),
      m_makeNoticeView(std::move(makeNoticeView))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (auto signal :
         {&UpdateNotchNotice::renderedChanged, &UpdateNotchNotice::awaitsCueExpansionChanged})
        connect(&notice, signal, this, &NotchExpandedContent::follow);
    follow();
}

void NotchExpandedContent::follow()
{
    const Shown wanted = m_notice.rendered()             ? Shown::notice
                         : m_notice.awaitsCueExpansion() ? Shown::none
                                                         : Shown::content;
    if (m_built && wanted == m_shown)
        return;
    m_built = true;
    m_shown = wanted;
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = nullptr;
    if (wanted == Shown::notice && m_makeNoticeView)
        m_current = m_makeNoticeView(m_notice);
    else if (wanted == Shown::content && m_makeContent)
        m_current = m_makeContent();
    if (!m_current)
        return;
    layout()->addWidget(m_current);
    m_current->show();
}

} // namespace pinwell
