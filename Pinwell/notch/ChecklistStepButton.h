#pragma once

#include "Pinwell/model/ChecklistItem.h"
#include "Pinwell/ui-kit/ChecklistItemMark.h"

#include <QAbstractButton>
#include <functional>

namespace pinwell {

class LanguageStore;

// One checklist step on the woken-cue card: the step's mark and text on one line (struck through
// when complete or skipped, "Not needed this time" after a skipped one). A click ticks it; its
// context menu skips or includes it. The step's text is outside text and drawn as given.
class ChecklistStepButton : public QAbstractButton {
    Q_OBJECT
public:
    ChecklistStepButton(const LanguageStore& language, const ChecklistItem& step,
                        std::function<void()> onToggleSkip, QWidget* parent = nullptr);

    // The text drawn after the mark.
    QString shownText() const;
    // The English title of the context menu's one item.
    QString skipActionTitle() const;
    void triggerSkipAction();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QColor textColor() const;

    const LanguageStore& m_language;
    ChecklistItem m_step;
    std::function<void()> m_onToggleSkip;
    ChecklistItemMark m_mark;
};

} // namespace pinwell
