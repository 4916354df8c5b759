#include "Pinwell/settings/SettingsPage.h"

#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QVBoxLayout>

namespace pinwell {

SettingsPage::SettingsPage(const LanguageStore& language, const QString& title,
                           const QString& subtitle, QWidget* parent)
    : QWidget(parent), m_store(language), m_title(title), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(22);
    auto* header = new QVBoxLayout;
    header->setSpacing(5);
    auto* heading =
        new SettingsText(language, title, PinwellTextStyle::title, PinwellPalette::grey950());
    heading->setObjectName(QStringLiteral("SettingsPageTitle"));
    header->addWidget(heading);
    if (!subtitle.isEmpty())
        header->addWidget(new SettingsText(language, subtitle, PinwellTextStyle::body,
                                           PinwellPalette::grey600()));
    m_layout->addLayout(header);
}

// A page with a limited maximum width asks for all of it: a maximum of 600 gives a hint 600 wide.
// Without a limit the layout's width is used.
QSize SettingsPage::sizeHint() const
{
    return {maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : QWidget::sizeHint().width(),
            QWidget::sizeHint().height()};
}

void SettingsPage::addContent(QWidget* content)
{
    m_layout->addWidget(content);
}

} // namespace pinwell
