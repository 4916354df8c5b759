#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace pinwell {

class LanguageStore;
class UpdateNotchNotice;

// What the active pill shows expanded, following the update notice live: the what's-new or the
// update notice while the notice has one rendered, nothing while the notice waits for a cue to
// take the pill, otherwise the root view (made once, kept while notices come and go).
class NotchExpandedContent : public QWidget {
    Q_OBJECT
public:
    // `notice` may be null (no notice ever shows); it must outlive this view otherwise.
    NotchExpandedContent(const LanguageStore& language, UpdateNotchNotice* notice,
                         std::function<QWidget*(QWidget* parent)> makeRootView,
                         QWidget* parent = nullptr);

    QWidget* rootView() const { return m_rootView; }
    // The notice view shown now, if any.
    QWidget* noticeView() const { return m_noticeView; }

private:
    void follow();

    const LanguageStore& m_language;
    UpdateNotchNotice* m_notice;
    QWidget* m_rootView;
    QPointer<QWidget> m_noticeView;
};

} // namespace pinwell
