#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/ChecklistItem.h"

#include <QAbstractButton>

namespace pinwell {

// One checklist step as a button: its mark (a tick when complete, a small dot otherwise) and its
// text, struck through when complete or skipped, a skipped step ending in " — Not needed this
// time". The whole row takes the click; its context menu offers "Skip this step" or "Include
// this step". The text is drawn as written, never as markup.
class ChecklistStepRow : public QAbstractButton {
    Q_OBJECT
public:
    ChecklistStepRow(const ChecklistItem& item, LanguageStore& language, int spacing,
                     QWidget* parent = nullptr);

    const ChecklistItem& item() const { return m_item; }
    QString shownText() const;
    bool isStruckThrough() const;
    // "Not needed this time", "Complete" or "Not complete", translated.
    QString accessibleValue() const;
    void setHint(const QString& hint);

    std::function<void()> onToggleSkipped;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRectF textRect(int width) const;

    ChecklistItem m_item;
    LanguageStore& m_language;
    int m_spacing;
};

} // namespace pinwell
