/*
 * Shows the update state held by a view model and passes the user's choices back to it. The
 * constructor builds the version group, the two toggles and the status lines, then connects the
 * model's signals and the language change to showModel(), which sets every state-dependent widget
 * in one pass. Toggles write through setters on the model, and the model's signals bring the page
 * up to date again. showModel() uses widgets from all three builders, so it may run only after
 * they have.
 */
#include "Pinwell/settings/UpdatesSettingsView.h"

#include "Pinwell/integrations/UpdateViewModel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/ProgramVersion.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace pinwell {

namespace {

// The icon at 44 pixels, clipped to a rounded square of radius 10.
QPixmap roundedIcon(const QIcon& icon, qreal ratio)
{
    const QSize side(44, 44);
    // Sized in device pixels and then given the ratio, so that painting goes on in logical units.
    // At a ratio of 2 the pixmap is 88 by 88 pixels, but the code below still draws into 44 by 44.
    QPixmap rounded(side * ratio);
    rounded.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents; clearing it keeps the corners outside the clip
    // transparent.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(), side), 10, 10);
    painter.setClipPath(clip);
    painter.drawPixmap(QRect(QPoint(), side), icon.pixmap(side, ratio));
    return rounded;
}

} // namespace

UpdatesSettingsView::UpdatesSettingsView(const LanguageStore& language, UpdateViewModel& model,
                                         const QIcon& icon, QWidget* parent)
    : SettingsPage(language, QStringLiteral("Updates"),
                   QStringLiteral("Keep Pinwell current without leaving the app."), parent),
      m_model(model)
{
    setObjectName(QStringLiteral("UpdatesSettingsView"));
    addContent(currentVersionGroup(icon));
    addContent(automaticGroup());
    addContent(statusLines());
    // The four signals share one type, which lets a single loop connect them. Each triggers a full
    // refresh, as the widgets depend on several values at once.
    for (auto signal : {&UpdateViewModel::canCheckForUpdatesChanged,
                        &UpdateViewModel::automaticallyChecksForUpdatesChanged,
                        &UpdateViewModel::automaticallyDownloadsUpdatesChanged,
                        &UpdateViewModel::allowsAutomaticUpdatesChanged})
        connect(&m_model, signal, this, &UpdatesSettingsView::showModel);
    // The button's tooltip is set as text already looked up, so a new language needs it set again.
    connect(&store(), &LanguageStore::selectionChanged, this, &UpdatesSettingsView::showModel);
    showModel();
}

QWidget* UpdatesSettingsView::currentVersionGroup(const QIcon& icon)
{
    auto* group = new SettingsGroup(store(), QStringLiteral("Current version"));
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* picture = new QLabel;
    picture->setFixedSize(44, 44);
    picture->setPixmap(roundedIcon(icon, devicePixelRatioF()));
    // The icon is decoration beside the program's name, so assistive tools skip it.
    setHiddenFromAccessibility(picture, true);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new SettingsText(store(), QStringLiteral("Pinwell"), PinwellTextStyle::strong,
                                      PinwellPalette::grey950(), SettingsText::Lookup::verbatim));
    auto* version =
        new SettingsText(store(), {}, PinwellTextStyle::metadata, PinwellPalette::grey600());
    version->setObjectName(QStringLiteral("UpdatesVersion"));
    const ProgramVersion current = ProgramVersion::current();
    // The version and build are passed as values apart from the template, so only the wording
    // around them is looked up.
    version->setTemplate(current.lineTemplate(true), QStringList{current.version, current.build},
                         SettingsText::Lookup::localized);
    texts->addWidget(version);
    row->addLayout(texts, 1);
    m_check = new PinwellButton(store(), QStringLiteral("Check for Updates…"),
                                PinwellSecondaryButtonStyle{true});
    m_check->setLeadingIcon(Hugeicon::updates);
    connect(m_check, &QAbstractButton::clicked, &m_model, &UpdateViewModel::checkForUpdates);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    group->addRow(line);
    return group;
}

QWidget* UpdatesSettingsView::automaticGroup()
{
    UpdateViewModel& model = m_model;
    auto* group = new SettingsGroup(store(), QStringLiteral("Automatic updates"));
    // Each toggle row gets a getter and a setter instead of a copy of the value, so the model
    // stays the one place where the setting lives. The lambdas hold the model by reference, and it
    // must outlive the page.
    m_checks =
        new SettingsToggleRow(store(), QStringLiteral("Automatically check for updates"),
                              QStringLiteral("Looks for a new version at launch and once a day."),
                              {[&model] { return model.automaticallyChecksForUpdates(); },
                               [&model](bool on) { model.setAutomaticallyChecksForUpdates(on); }});
    m_downloads = new SettingsToggleRow(
        store(), QStringLiteral("Download updates automatically"),
        QStringLiteral(
            "Downloads approved updates quietly and installs them when Pinwell relaunches."),
        {[&model] { return model.automaticallyDownloadsUpdates(); },
         [&model](bool on) { model.setAutomaticallyDownloadsUpdates(on); }});
    group->addRow(m_checks);
    group->addRow(new PinwellDivider);
    group->addRow(m_downloads);
    return group;
}

// Builds both lines, of which showModel() shows exactly one: the confirmation when the
// configuration has no problem, otherwise the problem itself.
QWidget* UpdatesSettingsView::statusLines()
{
    m_status = new SettingsStatusRow(store(), Hugeicon::confirmed,
                                     QStringLiteral("Updates are securely verified before "
                                                    "installation."),
                                     false);
    m_problem = new SettingsStatusRow(store(), Hugeicon::warning, {}, false);
    m_problem->setObjectName(QStringLiteral("UpdatesProblem"));
    auto* lines = new QWidget;
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_status);
    column->addWidget(m_problem);
    return lines;
}

void UpdatesSettingsView::showModel()
{
    const std::optional<QString> problem = m_model.configurationProblem();
    const bool valid = !problem.has_value();
    // Follows the model's own answer, not the configuration check, so the button can be disabled
    // while no problem is shown.
    m_check->setEnabled(m_model.canCheckForUpdates());
    // A configuration problem replaces the usual tooltip, so the button tells the user what is
    // wrong.
    setPlainToolTip(m_check, store().lookup(problem.value_or(
                                 QStringLiteral("Check for a new version of Pinwell"))));
    m_checks->refresh();
    m_downloads->refresh();
    m_checks->setEnabled(valid);
    // Downloading needs one condition more than checking. Without a problem but with automatic
    // updates not allowed, the first toggle is enabled and this one is not; with a problem both
    // are disabled.
    m_downloads->setEnabled(valid && m_model.allowsAutomaticUpdates());
    m_status->setVisible(valid);
    // Set to an empty text when there is no problem, so the hidden line keeps no old message.
    m_problem->setText(problem.value_or(QString()));
    m_problem->setVisible(!valid);
}

} // namespace pinwell
