#pragma once

#include "Pinwell/model/AttachmentType.h"

#include "Pinwell/notch/NotchViewServices.h"
#include <QPointer>

#include <QWidget>

namespace pinwell {

class AttachmentComposerView;
class ContextReminderView;
class ContinuationHistoryView;
class LanguageStore;
class NotchViewModel;

// The content of the expanded pill: what the view model's state asks for (the resting view, the
// wake indicator, the composer, the woken-cue card or the history), turning the card's buttons,
// Escape and its own appearance into operations on the model.
class NotchRootView : public QWidget {
    Q_OBJECT
public:
    enum class Content { empty, sleeping, waking, composer, card, history };

    NotchRootView(LanguageStore& language, NotchViewModel& model, NotchViewServices services = {},
                  QWidget* parent = nullptr);

    Content content() const { return m_shown.content; }
    // The widget showing the current content; null while the content is empty (a cue was just
    // left: the collapsed pill confirms it).
    QWidget* contentWidget() const { return m_contentWidget; }
    ContextReminderView* card() const;
    AttachmentComposerView* composer() const;
    ContinuationHistoryView* history() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Which content the state asks for. The composer states are told apart, so that moving from
    // one to another (choosing → entering a note, one type → another) builds a fresh composer.
    struct Shown {
        Content content = Content::empty;
        int variant = 0;
        bool operator==(const Shown&) const = default;
    };

    Shown contentForState() const;
    void followState();
    // The banner under the content while an operation on cues has failed.
    void followOperationError();
    void keepKeyboardWhileSaving();
    QWidget* build(Content content);
    ContextReminderView* makeCard();
    void refreshCard();
    void step(int offset);
    void followLanguage();

    LanguageStore& m_language;
    NotchViewModel& m_model;
    NotchViewServices m_services;
    Shown m_shown{Content::empty, -1};
    QPointer<QWidget> m_contentWidget;
    QPointer<QWidget> m_errorBanner;
};

} // namespace pinwell
