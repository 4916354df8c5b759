/*
 * Lists the ignored applications, each with a button to remove it, and opens a chooser to add
 * more. Adding and removing only change the preferences; their ignoredApplicationsChanged signal
 * makes showApplications build the whole list again. The rows therefore keep no state beyond the
 * identifier held by their Remove handler.
 */
#include "Pinwell/settings/IgnoredApplicationsSettings.h"

#include "Pinwell/settings/ApplicationChooser.h"
#include "Pinwell/settings/SettingsEmptyRow.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/DesktopApplicationIcons.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QUrl>

namespace pinwell {

namespace {

// In logical pixels, used both for the pixmap asked for and for the label that shows it, so the
// two stay in step.
constexpr int ignoredIconSide = 28;

// The application's icon as the installed applications give it; the generic one when it is gone.
QPixmap applicationIcon(const platform::DesktopApplications& applications,
                        const IgnoredApplication& application, qreal devicePixelRatio)
{
    std::optional<QIcon> icon = desktopApplicationIcon(application.applicationId, applications);
    if (!icon)
        icon = genericApplicationIcon();
    // If even the generic icon is missing, an empty pixmap leaves a blank square and the texts
    // stay aligned. At a device pixel ratio of 2 the pixmap can have up to 56 by 56 pixels and is
    // still shown at 28.
    return icon ? icon->pixmap(QSize(ignoredIconSide, ignoredIconSide), devicePixelRatio)
                : QPixmap();
}

QWidget* applicationRow(const LanguageStore& language, const IgnoredApplication& application,
                        const QPixmap& icon, std::function<void()> remove)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("IgnoredApplication"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* iconView = new QLabel;
    iconView->setFixedSize(ignoredIconSide, ignoredIconSide);
    iconView->setTextFormat(Qt::PlainText);
    iconView->setPixmap(icon);
    // An icon may offer only a smaller pixmap than was asked for; scaling makes it fill the label.
    iconView->setScaledContents(true);
    layout->addWidget(iconView);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(new SettingsText(language, application.name,
                                      PinwellTextStyle::navigationMedium, PinwellPalette::grey880(),
                                      SettingsText::Lookup::verbatim));
    // The name and the identifier are data, so both are shown verbatim and not looked up as
    // translatable text.
    names->addWidget(new SettingsText(language, application.applicationId,
                                      PinwellTextStyle::metadata, PinwellPalette::grey(0.54),
                                      SettingsText::Lookup::verbatim));
    layout->addLayout(names, 1);
    auto* button =
        new PinwellButton(language, QStringLiteral("Remove"), PinwellSecondaryButtonStyle{true});
    // The buttons all read "Remove", so the description tells a screen reader which application
    // each one belongs to.
    button->setAccessibleDescription(application.name);
    QObject::connect(button, &QAbstractButton::clicked, row, std::move(remove));
    layout->addWidget(button);
    return row;
}

} // namespace

IgnoredApplicationsSettings::IgnoredApplicationsSettings(
    const LanguageStore& language, PinwellPreferences& preferences,
    const platform::DesktopApplications& applications, QWidget* parent)
    : SettingsGroup(language, QStringLiteral("Ignored Apps"), parent), m_preferences(preferences),
      m_applications(applications)
{
    setObjectName(QStringLiteral("IgnoredApplicationsSettings"));
    // The list has a container of its own, so it can be emptied and refilled without disturbing
    // the divider, button and footnote below it.
    m_rows = new QWidget;
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(14);
    m_add =
        new PinwellButton(store(), QStringLiteral("Add App…"), PinwellSecondaryButtonStyle{true});
    m_add->setLeadingIcon(Hugeicon::add);
    connect(m_add, &QAbstractButton::clicked, this, [this] { openChooser(); });
    addRow(m_rows);
    addRow(new PinwellDivider);
    addRow(m_add);
    // Works only once addRow has put the button into the layout.
    layout()->setAlignment(m_add, Qt::AlignLeading);
    addRow(new SettingsFootnote(
        store(),
        QStringLiteral("Pinwell won’t watch or wake anything while you’re using these apps.")));
    connect(&preferences, &PinwellPreferences::ignoredApplicationsChanged, this,
            &IgnoredApplicationsSettings::showApplications);
    showApplications();
}

ApplicationChooser* IgnoredApplicationsSettings::openChooser()
{
    // A second press while a chooser is held returns that one and opens no other.
    if (m_chooser)
        return m_chooser;
    // The chooser is given the window as its parent, not this group, and its handler holds a
    // pointer to the preferences instead of this. Adding an application therefore does not depend
    // on the group still being there.
    m_chooser = new ApplicationChooser(
        store(), m_applications,
        [preferences = &m_preferences](const platform::DesktopApplication& application) {
            // An entry that cannot be read adds nothing, silently.
            (void)preferences->addIgnoredApplication(QUrl::fromLocalFile(application.filePath));
        },
        window());
    m_chooser->open();
    return m_chooser;
}

void IgnoredApplicationsSettings::showApplications()
{
    // Rows go later: the press of a row's own Remove button is what brought us here.
    while (QLayoutItem* item = m_rowLayout->takeAt(0)) {
        // Deletion waits for the event loop, so the old row is hidden at once to keep it from
        // showing beside the new ones. Only widgets are ever added to this layout, so widget() is
        // not null here.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt hands the item over to the caller, and deleting it does not delete the widget it
        // held.
        delete item;
    }
    const QList<IgnoredApplication>& ignored = m_preferences.ignoredApplications();
    if (ignored.isEmpty()) {
        // The empty text is an ordinary item of the same layout, so the loop above clears it when
        // the first application is added.
        m_rowLayout->addWidget(
            new SettingsEmptyRow(store(), QStringLiteral("No ignored apps"),
                                 QStringLiteral("Pinwell is currently available everywhere.")));
        return;
    }
    for (qsizetype i = 0; i < ignored.size(); ++i) {
        const IgnoredApplication& application = ignored.at(i);
        // The handler keeps its own copy of the identifier, because application refers into the
        // preferences' list, which removing an entry changes.
        m_rowLayout->addWidget(applicationRow(
            store(), application, applicationIcon(m_applications, application, devicePixelRatioF()),
            [preferences = &m_preferences, id = application.applicationId] {
                preferences->removeIgnoredApplication(id);
            }));
        // Dividers go between rows and not after the last: three applications give three rows and
        // two dividers.
        if (i + 1 < ignored.size())
            m_rowLayout->addWidget(new PinwellDivider);
    }
}

} // namespace pinwell
