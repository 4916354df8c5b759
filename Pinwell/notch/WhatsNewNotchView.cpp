/*
 * Gives the shared notice base one fixed message and adds a single button. The base and the button
 * get the same callback, so either way out has the same effect.
 */
#include "Pinwell/notch/WhatsNewNotchView.h"

namespace pinwell {

WhatsNewNotchView::WhatsNewNotchView(const LanguageStore& language, std::function<void()> dismiss,
                                     QWidget* parent)
    : NotchNoticeView(language,
                      {Hugeicon::about, QStringLiteral("What’s New"),
                       QStringLiteral("Leave a cue for another place without opening it. Type "
                                      "“when I open YouTube, post the video”. Works with apps, "
                                      "websites, folders and files."),
                       true, QStringLiteral("What’s New"), dismiss},
                      parent)
{
    // Comes before the only button, so the free room lies ahead of it.
    addSpacer();
    addButton(QStringLiteral("Got it"), true, QStringLiteral("Dismiss this note"), dismiss);
}

} // namespace pinwell
