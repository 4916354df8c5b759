#include "Pinwell/settings/SettingsToggleRow.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QBoxLayout>

namespace pinwell {
namespace {

// The title over its description: the same two lines as an empty list's.
QWidget* titledDescription(const LanguageStore& language, const QString& title,
                           const QString& description, const TitledLinesLook& look)
{
    auto* label = new SettingsEmptyRow(language, title, description, look);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return label;
}

} // namespace

SettingsToggleRow::SettingsToggleRow(const LanguageStore& language, const QString& title,
                                     const QString& description, Binding binding,
                                     const TitledLinesLook& look, QWidget* parent)
    : PinwellToggle(language, titledDescription(language, title, description, look),
                    PinwellToggleStyle{true}, parent),
      m_binding(std::move(binding)), m_title(title), m_description(description)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The title and description take every pixel the switch leaves, so that they wrap only where
    // the row ends and the row is as tall as their wrapped lines.
    if (auto* row = qobject_cast<QBoxLayout*>(layout())) {
        row->setAlignment(labelWidget(), Qt::Alignment());
        row->setStretchFactor(labelWidget(), 1);
    }
    connect(this, &QAbstractButton::clicked, this, [this](bool on) {
        if (m_binding.write)
            m_binding.write(on);
        refresh();
    });
    languageChanged();
    refresh();
}

void SettingsToggleRow::refresh()
{
    if (m_binding.read)
        setOn(m_binding.read());
}

QString SettingsToggleRow::accessibleLabel() const
{
    return store().lookup(m_title);
}

int SettingsToggleRow::heightForWidth(int width) const
{
    // The row's own layout knows how wide the label ends up beside the gap and the switch.
    return std::max(layout() ? layout()->heightForWidth(width) : 0, switchSize.height());
}

void SettingsToggleRow::languageChanged()
{
    setAccessibleDescription(store().lookup(m_description));
}

} // namespace pinwell
