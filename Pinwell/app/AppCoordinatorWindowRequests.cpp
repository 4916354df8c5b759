// Who reacts to each request of the pill and the windows.
#include "Pinwell/app/AppCoordinator.h"
#include "Pinwell/app/DashboardWindowController.h"
#include "Pinwell/app/PillSurfaces.h"
#include "Pinwell/app/SettingsWindowController.h"
#include "Pinwell/composer/FilePicker.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/ui-kit/OpenPanel.h"

#include <QApplication>
#include <QPointer>

namespace pinwell {

void AppCoordinator::requestOpenDashboard()
{
    m_pills->collapseAndResumeHoverLater();
    m_dashboard->show();
}

void AppCoordinator::requestOpenContinuation(const QUuid& cueID)
{
    openContinuation(cueID);
}

// Settings are asked for from the dashboard; the pill goes to rest first.
void AppCoordinator::requestOpenSettings()
{
    m_model->dismiss();
    m_settings->show(PinwellSettingsSection::general);
}

void AppCoordinator::requestOpenShortcutSettings()
{
    m_model->dismiss();
    m_settings->show(PinwellSettingsSection::shortcuts);
}

void AppCoordinator::requestOpenChecklistLibrary()
{
    m_pills->collapseAndResumeHoverLater();
    m_dashboard->router().openChecklistLibrary();
    m_dashboard->show();
}

void AppCoordinator::requestReuseChecklist(const QUuid& cueID)
{
    m_pills->openComposerWithChecklist(cueID);
}

// The file picker holds the pill open while it is up and hands the files to the composer.
void AppCoordinator::requestFilePicker()
{
    const QPointer<NotchViewModel> model(m_model.get());
    FilePicker picker{[model] {
                          if (model)
                              model->panel().beginReminderInteraction();
                      },
                      [model] {
                          if (model)
                              model->panel().endReminderInteraction();
                      },
                      [model](const QList<QUrl>& urls) {
                          if (model)
                              model->acceptsFileDrop(urls);
                      },
                      [model] {
                          if (model)
                              model->panel().requestInteractionFocus();
                      },
                      &m_environment.fileChooser,
                      // The pill that asked has the keyboard: the desktop's chooser stands over it.
                      OpenPanel::parentWindow(QApplication::activeWindow())};
    picker.present(m_environment.language);
}

// The pill's panel holds itself open.
void AppCoordinator::beginReminderInteraction()
{
    m_model->panel().beginReminderInteraction();
}

void AppCoordinator::endReminderInteraction()
{
    m_model->panel().endReminderInteraction();
}

} // namespace pinwell
