#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace pinwell {

class UpdateNotchNotice;

// The expanded pill of the active display: the notice's view while a notice is drawn there,
// nothing while the notice has yielded to a cue that has not opened the pill yet, and otherwise
// the content the model's state asks for. It follows the notice as it changes.
class NotchExpandedContent : public QWidget {
    Q_OBJECT
public:
    enum class Shown { none, notice, content };

    NotchExpandedContent(UpdateNotchNotice& notice, std::function<QWidget*()> makeContent,
                         std::function<QWidget*(UpdateNotchNotice&)> makeNoticeView,
                         QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    QWidget* current() const { return m_current; }

private:
    void follow();

    UpdateNotchNotice& m_notice;
    std::function<QWidget*()> m_makeContent;
    std::function<QWidget*(UpdateNotchNotice&)> m_makeNoticeView;
    Shown m_shown = Shown::none;
    bool m_built = false;
    QPointer<QWidget> m_current;
};

} // namespace pinwell
