#include "Pinwell/details/CueActionBar.h"

#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/details/FitOrStackLayout.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/services/ReminderSnoozeOption.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace pinwell {

QWidget* busyIndicator(const QString& label, QWidget* parent)
{
    auto* spinner = new QProgressBar(parent);
    spinner->setRange(0, 0);
    spinner->setFixedSize(16, 16);
    spinner->setTextVisible(false);
    spinner->setAccessibleName(label);
    return spinner;
}

QWidget* cueActionBar(const Continuation& cue, const DetailsServices& services,
                      const QTimeZone& timeZone)
{
    const LanguageStore& language = services.language;
    // The buttons stay whole: the set-aside date goes under them when the row is too narrow.
    auto* bar = new QWidget;
    auto* arrangement = new FitOrStackLayout(10, 6, bar);
    auto* buttons = new QWidget(bar);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    arrangement->addWidget(buttons);
    CueOperations& cues = services.model.cues();
    const QUuid cueID = cue.id;
    const bool busy = cues.busyContinuationIDs().contains(cueID);
    if (cue.completedAt) {
        row->addWidget(detailsLabel(language.lookup("Done"), PinwellTextStyle::metadataMedium,
                                    PinwellPalette::grey600(), bar, services.language));
    } else {
        auto* done = new PinwellButton(services.language, QStringLiteral("Done"),
                                       PinwellPrimaryButtonStyle{}, buttons);
        done->setEnabled(!busy);
        QObject::connect(done, &QAbstractButton::clicked, bar,
                         [&cues, cueID] { cues.markDone(cueID); });
        row->addWidget(done);
    }
    auto* later = new QToolButton(buttons);
    later->setObjectName(QStringLiteral("doLater"));
    later->setText(language.lookup("Do Later") + QStringLiteral("  \u2304"));

    later->setStyleSheet(QStringLiteral(
        "QToolButton { color: rgb(242,242,242); background: rgb(38,38,38); border: none;"
        " border-radius: 10px; padding: 0 12px; min-height: 32px; }"
        " QToolButton:hover { background: rgb(51,51,51); }"
        " QToolButton::menu-indicator { image: none; }"));
    // Opened without a nested event loop: the bar may be rebuilt while the menu is up.
    QMenu* presets = doLaterMenu(later, cueID, services, timeZone);
    QObject::connect(later, &QToolButton::clicked, presets, [later, presets] {
        presets->popup(later->mapToGlobal(QPoint(0, later->height())));
    });
    later->setEnabled(!busy);
    later->setAccessibleName(language.lookup("Do Later"));
    later->setAccessibleDescription(language.lookup("Choose when this cue should return"));
    row->addWidget(later);
    if (busy)
        row->addWidget(busyIndicator(language.lookup("Updating cue"), buttons));
    if (cue.snoozedUntil && *cue.snoozedUntil > services.clock.now() && !cue.completedAt) {
        QLabel* until = detailsLabel(localizedText(*cue.snoozedUntil, DateStyle::abbreviated,
                                                   TimeStyle::shortened, language),
                                     PinwellTextStyle::metadata, PinwellPalette::grey600(), bar,
                                     services.language);
        until->setObjectName(QStringLiteral("snoozedUntil"));
        arrangement->addWidget(until);
    }
    return bar;
}

QMenu* doLaterMenu(QWidget* parent, const QUuid& cueID, const DetailsServices& services,
                   const QTimeZone& timeZone)
{
    auto* menu = new QMenu(services.language.lookup("Do Later"), parent);
    applyPinwellMenuStyle(menu, services.language);
    CueOperations& cues = services.model.cues();
    platform::Clock& clock = services.clock;
    for (const ReminderSnoozeOption option :
         {ReminderSnoozeOption::tenMinutes, ReminderSnoozeOption::thirtyMinutes,
          ReminderSnoozeOption::oneHour, ReminderSnoozeOption::tomorrowMorning}) {
        QObject::connect(menu->addAction(services.language.lookup(label(option))),
                         &QAction::triggered, menu, [&cues, &clock, cueID, option, timeZone] {
                             cues.setAside(cueID, snoozeDate(option, clock.now(), timeZone));
                         });
    }
    return menu;
}

} // namespace pinwell
