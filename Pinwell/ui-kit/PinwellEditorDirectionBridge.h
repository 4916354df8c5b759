#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace pinwell {

// Keeps a text field's alignment and writing direction in step with the language. Attached to a
// QLineEdit, QTextEdit or QPlainTextEdit (as its child); anything else is left alone.
//
//   right to left, ordinary text      right-aligned, written right to left
//   right to left, address-like text  right-aligned, written left to right
//   left to right, ordinary text      natural: each paragraph runs in the direction of its own
//                                     script, aligned to its start
//   left to right, address-like text  natural alignment, written left to right
//
// The settings are written again whenever something else changes them, except while an input
// method is composing text; several requests within one turn of the event loop lead to one
// adjustment.
class PinwellEditorDirectionBridge : public QObject {
    Q_OBJECT
public:
    explicit PinwellEditorDirectionBridge(QWidget* field);

    // Copies the settings (`placeholder`, already looked up, becomes the field's placeholder
    // text) and schedules an adjustment.
    void update(bool rightToLeft, const std::optional<QString>& placeholder,
                bool leftToRightContent);

    bool rightToLeft() const { return m_rightToLeft; }
    bool leftToRightContent() const { return m_leftToRightContent; }
    const std::optional<QString>& placeholder() const { return m_placeholder; }
    bool isAdjustmentPending() const { return m_pending; }

    // Writes the wanted settings now (a read-only field, or one composing text, is left alone).
    void adjust();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Wanted {
        Qt::Alignment alignment;
        Qt::LayoutDirection direction;
    };

    void scheduleAdjustment();
    Wanted wanted() const;
    bool matchesWanted() const;
    bool isEditable() const;

    QPointer<QWidget> m_field;
    bool m_rightToLeft = false;
    std::optional<QString> m_placeholder;
    bool m_leftToRightContent = false;
    bool m_pending = false;
    bool m_composing = false;
};

} // namespace pinwell
