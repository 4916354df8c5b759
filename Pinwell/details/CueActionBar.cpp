/*
 * Builds the bar with Done and Do Later for a cue, and the menu of times behind Do Later. A bar is
 * a picture of one moment: the cue, the busy ids and the clock are read while it is built, and a
 * changed cue needs a new bar. Clicks go to CueOperations by the cue's id.
 */
#include "Pinwell/details/CueActionBar.h"

#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/details/FitOrStackLayout.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/services/ReminderSnoozeOption.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellMenuButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>

namespace pinwell {

// The range 0 to 0 makes a QProgressBar show endless activity instead of a share done. It has no
// visible text, so label serves as its accessible name.
QWidget* busyIndicator(const QString& label, QWidget* parent)
{
    auto* spinner = new QProgressBar(parent);
    spinner->setRange(0, 0);
    spinner->setFixedSize(16, 16);
    spinner->setTextVisible(false);
    spinner->setAccessibleName(label);
    return spinner;
}

// The bar is returned without a parent, so the caller has to place it. A completed cue has the
// word Done in place of the button but still offers Do Later.
QWidget* cueActionBar(const Continuation& cue, const DetailsServices& services,
                      const QTimeZone& timeZone)
{
    const LanguageStore& language = services.language;
    // Done and Do Later stay whole, Do Later going under Done when the two do not fit side by
    // side; the set-aside date and the progress indicator stand at the trailing edge, or under
    // the buttons when the row is too narrow.
    auto* bar = new QWidget;
    auto* arrangement = new FitOrStackLayout(10, 6, bar);
    arrangement->setLastAtTrailingEdge(true);
    auto* buttons = new QWidget(bar);
    auto* row = new FitOrStackLayout(10, 6, buttons);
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
        // Captures a copy of the id and not cue, which is only lent for this call; the operations
        // must outlive the bar.
        QObject::connect(done, &QAbstractButton::clicked, bar,
                         [&cues, cueID] { cues.markDone(cueID); });
        row->addWidget(done);
    }
    auto* later = new PinwellMenuButton(language, QStringLiteral("Do Later"), buttons);
    later->setObjectName(QStringLiteral("doLater"));
    // Opened without a nested event loop: the bar may be rebuilt while the menu is up.
    QMenu* presets = doLaterMenu(later, cueID, services, timeZone);
    later->setMenu(presets);
    later->setEnabled(!busy);
    later->setAccessibleDescription(language.lookup("Choose when this cue should return"));
    row->addWidget(later);

    // The date shows only while it lies ahead and the cue is not completed. The comparison is
    // strict: set aside until 15:00, a bar built at 14:59 shows the date and one built at 15:00
    // does not.
    const bool showsDate =
        cue.snoozedUntil && *cue.snoozedUntil > services.clock.now() && !cue.completedAt;
    if (!showsDate && !busy)
        return bar;
    auto* trail = new QWidget(bar);
    auto* trailRow = new QHBoxLayout(trail);
    trailRow->setContentsMargins(0, 0, 0, 0);
    trailRow->setSpacing(10);
    if (showsDate) {
        QLabel* until = detailsLabel(localizedText(*cue.snoozedUntil, DateStyle::abbreviated,
                                                   TimeStyle::shortened, language),
                                     PinwellTextStyle::metadata, PinwellPalette::grey600(), trail,
                                     services.language);
        until->setObjectName(QStringLiteral("snoozedUntil"));
        trailRow->addWidget(until);
    }
    if (busy)
        trailRow->addWidget(busyIndicator(language.lookup("Updating cue"), trail));
    arrangement->addWidget(trail);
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
        // The clock is read when an entry is chosen: with a menu made at 9:00 and used at 9:20,
        // snoozeDate() gets 9:20. timeZone is captured by value because the caller may pass a
        // temporary, as ContinuationDetailsView::rebuild() does through cueActionBar().
        QObject::connect(menu->addAction(services.language.lookup(label(option))),
                         &QAction::triggered, menu, [&cues, &clock, cueID, option, timeZone] {
                             cues.setAside(cueID, snoozeDate(option, clock.now(), timeZone));
                         });
    }
    return menu;
}

} // namespace pinwell
