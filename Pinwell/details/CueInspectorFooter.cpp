// The inspector's footer: the action bar with Done and Do Later, "Mark as waiting" for a done
// cue, and Restore and Delete permanently for a Recently Deleted cue.
#include "Pinwell/details/CueInspector.h"

#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/ReminderSnoozeOption.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace pinwell {

namespace {

QWidget* busyIndicator(const QString& label, QWidget* parent)
{
    auto* spinner = new QProgressBar(parent);
    spinner->setRange(0, 0);
    spinner->setFixedSize(16, 16);
    spinner->setTextVisible(false);
    spinner->setAccessibleName(label);
    return spinner;
}

} // namespace

QWidget* CueInspector::buildFooter(const Continuation& cue)
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(10);
    if (m_recoveryMode) {
        auto* restore =
            new PinwellButton(QStringLiteral("Restore"), PinwellPrimaryButtonStyle{}, footer);
        restore->setEnabled(bool(onRestore));
        restore->setToolTip(
            tr_("Restored cues won’t schedule reminders. You can set a new time afterward."));
        connect(restore, &QAbstractButton::clicked, this, [this] {
            if (onRestore)
                onRestore();
        });
        auto* purge = new PinwellButton(QStringLiteral("Delete permanently"),
                                        PinwellSecondaryButtonStyle{true}, footer);
        purge->setEnabled(bool(onPermanentlyDelete));
        connect(purge, &QAbstractButton::clicked, this, [this] {
            if (onPermanentlyDelete)
                onPermanentlyDelete();
        });
        row->addWidget(restore);
        row->addWidget(purge);
        row->addStretch(1);
        return footer;
    }
    if (cue.completedAt) {
        auto* reopen = new PinwellButton(QStringLiteral("Mark as waiting"),
                                         PinwellPrimaryButtonStyle{}, footer);
        reopen->setEnabled(!isBusy());
        NotchViewModel& model = m_services.model;
        const QUuid cueID = cue.id;
        connect(reopen, &QAbstractButton::clicked, this,
                [&model, cueID] { model.markWaiting(cueID); });
        row->addWidget(reopen);
        row->addStretch(1);
        if (isBusy())
            row->addWidget(busyIndicator(tr_("Updating cue"), footer));
        return footer;
    }
    row->addWidget(buildActionBar(cue), 1);
    return footer;
}

QWidget* CueInspector::buildActionBar(const Continuation& cue)
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const bool busy = isBusy();
    NotchViewModel& model = m_services.model;
    const QUuid cueID = cue.id;
    if (cue.completedAt) {
        row->addWidget(detailsLabel(tr_("Done"), PinwellTextStyle::metadataMedium,
                                    PinwellPalette::grey600(), bar));
    } else {
        auto* done = new PinwellButton(QStringLiteral("Done"), PinwellPrimaryButtonStyle{}, bar);
        done->setEnabled(!busy);
        connect(done, &QAbstractButton::clicked, this, [&model, cueID] { model.markDone(cueID); });
        row->addWidget(done);
    }
    auto* later = new QToolButton(bar);
    later->setObjectName(QStringLiteral("doLater"));
    later->setText(tr_("Do Later") + QStringLiteral("  \u2304"));
    later->setPopupMode(QToolButton::InstantPopup);
    later->setStyleSheet(QStringLiteral(
        "QToolButton { color: rgb(242,242,242); background: rgb(38,38,38); border: none;"
        " border-radius: 10px; padding: 0 12px; min-height: 32px; }"
        " QToolButton:hover { background: rgb(51,51,51); }"
        " QToolButton::menu-indicator { image: none; }"));
    later->setMenu(buildDoLaterMenu(later, cueID));
    later->setEnabled(!busy);
    later->setAccessibleName(tr_("Do Later"));
    later->setAccessibleDescription(tr_("Choose when this cue should return"));
    row->addWidget(later);
    row->addStretch(1);
    const QDateTime now = m_services.clock.now();
    if (cue.snoozedUntil && *cue.snoozedUntil > now && !cue.completedAt) {
        QLabel* until = detailsLabel(localizedText(*cue.snoozedUntil, DateStyle::abbreviated,
                                                   TimeStyle::shortened, m_services.language),
                                     PinwellTextStyle::metadata, PinwellPalette::grey600(), bar);
        until->setObjectName(QStringLiteral("snoozedUntil"));
        row->addWidget(until);
    }
    if (busy)
        row->addWidget(busyIndicator(tr_("Updating cue"), bar));
    return bar;
}

QMenu* CueInspector::buildDoLaterMenu(QWidget* parent, const QUuid& cueID)
{
    auto* menu = new QMenu(tr_("Do Later"), parent);
    NotchViewModel& model = m_services.model;
    for (const ReminderSnoozeOption option :
         {ReminderSnoozeOption::tenMinutes, ReminderSnoozeOption::thirtyMinutes,
          ReminderSnoozeOption::oneHour, ReminderSnoozeOption::tomorrowMorning}) {
        connect(menu->addAction(tr_(label(option))), &QAction::triggered, this,
                [this, &model, cueID, option] {
                    model.setAside(cueID, snoozeDate(option, m_services.clock.now(), timeZone()));
                });
    }
    return menu;
}

} // namespace pinwell
