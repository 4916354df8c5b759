#include "Pinwell/ui-kit/PinwellLocalizedEditorAlignment.h"

#include "Pinwell/ui-kit/PinwellEditorDirectionBridge.h"

#include <QWidget>

namespace pinwell {

PinwellLocalizedEditorAlignment*
PinwellLocalizedEditorAlignment::apply(QWidget* field, const std::optional<QString>& placeholder,
                                       bool leftToRightContent, const LanguageStore& store)
{
    return new PinwellLocalizedEditorAlignment(field, placeholder, leftToRightContent, store);
}

PinwellLocalizedEditorAlignment::PinwellLocalizedEditorAlignment(QWidget* field,
                                                                 std::optional<QString> placeholder,
                                                                 bool leftToRightContent,
                                                                 const LanguageStore& store)
    : QObject(field), m_placeholder(std::move(placeholder)),
      m_leftToRightContent(leftToRightContent), m_store(store),
      m_bridge(new PinwellEditorDirectionBridge(field))
{
    connect(&store, &LanguageStore::selectionChanged, this,
            &PinwellLocalizedEditorAlignment::refresh);
    refresh();
}

void PinwellLocalizedEditorAlignment::refresh()
{
    std::optional<QString> placeholder;
    if (m_placeholder)
        placeholder = m_store.lookup(*m_placeholder);
    m_bridge->update(m_store.isRightToLeft(), placeholder, m_leftToRightContent);
}

} // namespace pinwell
