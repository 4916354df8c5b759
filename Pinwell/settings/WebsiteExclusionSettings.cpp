#include "Pinwell/settings/WebsiteExclusionSettings.h"

#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellInputChrome.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include <optional>

namespace pinwell {

namespace {

// A host on one line, shortened in the middle when the row is too narrow.
class HostLabel : public SettingsText {
public:
    HostLabel(const LanguageStore& language, const QString& host)
        : SettingsText(language, host, PinwellTextStyle::navigation, PinwellPalette::grey880(),
                       Lookup::verbatim),
          m_host(host)
    {
        setWordWrap(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    QSize minimumSizeHint() const override { return {0, SettingsText::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        SettingsText::resizeEvent(event);
        setText(fontMetrics().elidedText(m_host, Qt::ElideMiddle, event->size().width()));
    }

private:
    QString m_host;
};

} // namespace

WebsiteExclusionSettings::WebsiteExclusionSettings(const LanguageStore& language,
                                                   PinwellPreferences& preferences,
                                                   platform::Clock& clock, QWidget* parent)
    : SettingsGroup(language, QStringLiteral("Ignored Websites"), parent),
      m_preferences(preferences), m_clock(clock)
{
    setObjectName(QStringLiteral("WebsiteExclusionSettings"));
    m_hosts = new QWidget;
    m_hostRows = new QVBoxLayout(m_hosts);
    m_hostRows->setContentsMargins(0, 0, 0, 0);
    m_hostRows->setSpacing(14);

    m_field =
        new PinwellNativeTextField(store(), QStringLiteral("example.com"),
                                   QStringLiteral("Website to ignore"), false, [this] { add(); });
    m_field->setLeftToRightContent(true);
    m_chrome = new PinwellInputChrome(m_field);
    m_add = new PinwellButton(store(), QStringLiteral("Add"), PinwellSecondaryButtonStyle{true});
    connect(m_add, &QAbstractButton::clicked, this, &WebsiteExclusionSettings::add);
    connect(m_field, &PinwellNativeTextField::textChanged, this,
            &WebsiteExclusionSettings::showTyping);
    connect(m_field, &PinwellNativeTextField::focusedChanged, m_chrome,
            &PinwellInputChrome::setFocused);
    auto* addRow = new QWidget;
    auto* addLayout = new QHBoxLayout(addRow);
    addLayout->setContentsMargins(0, 0, 0, 0);
    addLayout->setSpacing(8);
    addLayout->addWidget(m_chrome, 1);
    addLayout->addWidget(m_add);

    m_invalid = new SettingsFootnote(
        store(), QStringLiteral("Enter a website domain or an http/https address."));
    m_invalid->setObjectName(QStringLiteral("InvalidWebsite"));
    m_invalid->hide();

    this->addRow(m_hosts);
    this->addRow(addRow);
    this->addRow(m_invalid);
    this->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("No capture or return peeks on these sites, including subdomains. Requires "
                       "webpage recognition. Existing cues stay saved.")));
    connect(&preferences, &PinwellPreferences::ignoredWebsitesChanged, this,
            &WebsiteExclusionSettings::showHosts);
    showHosts();
    showTyping();
}

bool WebsiteExclusionSettings::showsInvalid() const
{
    return !m_invalid->isHidden();
}

void WebsiteExclusionSettings::add()
{
    const bool accepted = m_preferences.addIgnoredWebsite(m_field->text());
    m_invalid->setVisible(!accepted);
    if (accepted)
        m_field->setText(QString());
}

void WebsiteExclusionSettings::showHosts()
{
    QList<QWidget*> gone;
    std::optional<qsizetype> focusedRow;
    bool focusFromKeyboard = false;
    while (QLayoutItem* item = m_hostRows->takeAt(0)) {
        if (auto* remove = item->widget()->findChild<PinwellIconButton*>(); remove->hasFocus()) {
            focusedRow = gone.size();
            focusFromKeyboard = remove->hasKeyboardFocus();
        }
        gone.append(item->widget());
        delete item;
    }
    QList<PinwellIconButton*> removes;
    for (const QString& host : m_preferences.ignoredWebsites()) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new HostLabel(store(), host), 1);
        auto* remove =
            new PinwellIconButton(store(), m_clock, image(Hugeicon::close),
                                  QStringLiteral("Remove {0} from ignored websites"),
                                  [this, host] { m_preferences.removeIgnoredWebsite(host); });
        remove->setLabelArgument(host);
        layout->addWidget(remove);
        m_hostRows->addWidget(row);
        row->show();
        removes.append(remove);
    }
    m_hosts->setVisible(!removes.isEmpty());
    // A focused remove button whose row goes would hand focus on as a Tab press does, and the
    // page would scroll to wherever that lands: the row now in its place takes it first.
    if (focusedRow) {
        const Qt::FocusReason reason =
            focusFromKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason;
        if (removes.isEmpty())
            m_field->setFocus(reason);
        else
            removes[std::min(*focusedRow, removes.size() - 1)]->setFocus(reason);
    }
    // Rows go later: the press of a row's own remove button is what brought us here.
    for (QWidget* row : gone) {
        row->hide();
        row->deleteLater();
    }
}

void WebsiteExclusionSettings::showTyping()
{
    m_add->setEnabled(!m_field->text().trimmed().isEmpty());
}

} // namespace pinwell
