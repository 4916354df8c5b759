#include "Pinwell/settings/SettingsToggleRow.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/SettingsEmptyRow.h"

#include <QBoxLayout>

namespace pinwell {
namespace {

// The title over its description: the same two lines as an empty list's.
QWidget* titledDescription(const QString& title, const QString& description)
{
    auto* label = new SettingsEmptyRow(title, description);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return label;
}

} // namespace

SettingsToggleRow::SettingsToggleRow(const QString& title, const QString& description,
                                     Binding binding, QWidget* parent)
    : PinwellToggle(titledDescription(title, description), PinwellToggleStyle{true}, parent),
      m_binding(std::move(binding)), m_title(title), m_description(description)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The title and description take the row's width up to the switch, wrapping only there.
    if (auto* row = qobject_cast<QBoxLayout*>(layout()))
        row->setStretchFactor(labelWidget(), 1);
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
    return LanguageStore::localized(m_title);
}

int SettingsToggleRow::heightForWidth(int width) const
{
    const int labelWidth = width - switchSize.width() - 16;
    return std::max(labelWidth > 0 && labelWidget() ? labelWidget()->heightForWidth(labelWidth) : 0,
                    switchSize.height());
}

void SettingsToggleRow::languageChanged()
{
    setAccessibleDescription(LanguageStore::localized(m_description));
}

} // namespace pinwell
