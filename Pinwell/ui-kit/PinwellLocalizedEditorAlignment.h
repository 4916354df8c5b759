#pragma once

#include "Pinwell/languages/LanguageStore.h"

#include <QObject>
#include <optional>

class QWidget;

namespace pinwell {

class PinwellEditorDirectionBridge;

// Fits a text field to the language: its looked-up placeholder, and through a
// PinwellEditorDirectionBridge its alignment and writing direction (trailing and right to left in
// Arabic). Follows every change of language at once.
class PinwellLocalizedEditorAlignment : public QObject {
    Q_OBJECT
public:
    // `placeholder` is the English placeholder of the field, if it has one; `leftToRightContent`
    // marks a field whose text always runs left to right, such as a web address. The object is a
    // child of `field` and ends with it.
    static PinwellLocalizedEditorAlignment* apply(QWidget* field,
                                                  const std::optional<QString>& placeholder,
                                                  bool leftToRightContent,
                                                  const LanguageStore& store);

    PinwellEditorDirectionBridge* bridge() const { return m_bridge; }

private:
    PinwellLocalizedEditorAlignment(QWidget* field, std::optional<QString> placeholder,
                                    bool leftToRightContent, const LanguageStore& store);
    void refresh();

    std::optional<QString> m_placeholder;
    bool m_leftToRightContent;
    const LanguageStore& m_store;
    PinwellEditorDirectionBridge* m_bridge;
};

} // namespace pinwell
