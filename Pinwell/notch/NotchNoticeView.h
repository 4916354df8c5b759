#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;

namespace pinwell {

class HugeiconView;
class LanguageStore;
class PinwellButton;

// The layout both notices of the expanded pill share: a title row with its glyph, a wrapping body
// and a row of buttons, all on the pill's dark surface; Escape runs the notice's exit action.
// Titles, hints and the accessible label are English and shown looked up, following every change
// of language; a body that is not looked up is shown as given, as plain text.
class NotchNoticeView : public QWidget {
    Q_OBJECT
public:
    struct Content {
        Hugeicon icon;
        QString title;
        QString body;
        bool looksUpBody = true;
        QString accessibleLabel;
        std::function<void()> onExit;
    };

    NotchNoticeView(const LanguageStore& language, Content content, QWidget* parent = nullptr);

    QString shownTitle() const;
    QString shownBody() const;
    // Runs the exit action, as Escape does.
    void exit();

protected:
    // A button of the button row: its English title and hint, its action.
    PinwellButton* addButton(const QString& title, bool primary, const QString& hint,
                             std::function<void()> action);
    // Pushes what follows to the trailing edge (at least 8 pixels).
    void addSpacer();

    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();

    const LanguageStore& m_language;
    Content m_content;
    QLabel* m_title;
    QLabel* m_body;
    QWidget* m_message;
    QHBoxLayout* m_buttons;
    QList<std::pair<PinwellButton*, QString>> m_hints;
};

} // namespace pinwell
