// The inspector's footer: the action bar with Done and Do Later, "Mark as waiting" for a done
// cue, and Restore and Delete permanently for a Recently Deleted cue.
#include "Pinwell/details/CueInspector.h"

#include "Pinwell/details/CueActionBar.h"
#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/details/FitOrStackLayout.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/services/ReminderSnoozeOption.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace pinwell {

QWidget* CueInspector::buildFooter(const Continuation& cue)
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(10);
    if (m_recoveryMode) {
        auto* restore = new PinwellButton(m_services.language, QStringLiteral("Restore"),
                                          PinwellPrimaryButtonStyle{}, footer);
        restore->setEnabled(bool(onRestore));
        setPlainToolTip(
            restore,
            tr_("Restored cues won’t schedule reminders. You can set a new time afterward."));
        connect(restore, &QAbstractButton::clicked, this, [this] {
            if (onRestore)
                onRestore();
        });
        auto* purge = new PinwellButton(m_services.language, QStringLiteral("Delete permanently"),
                                        PinwellSecondaryButtonStyle{true}, footer);
        purge->setEnabled(bool(onPermanentlyDelete));
        connect(purge, &QAbstractButton::clicked, this, [this] {
            if (onPermanentlyDelete)
                onPermanentlyDelete();
        });
        // Side by side when both fit the inspector's width, else one above the other; the
        // choice follows the width as the window is resized.
        auto* buttons = new QWidget(footer);
        buttons->setObjectName(QStringLiteral("recoveryButtons"));
        auto* arrangement = new FitOrStackLayout(10, 8, buttons);
        arrangement->addWidget(restore);
        arrangement->addWidget(purge);
        row->addWidget(buttons, 1);
        return footer;
    }
    if (cue.completedAt) {
        auto* reopen = new PinwellButton(m_services.language, QStringLiteral("Mark as waiting"),
                                         PinwellPrimaryButtonStyle{}, footer);
        reopen->setEnabled(!isBusy());
        CueOperations& cues = m_services.model.cues();
        const QUuid cueID = cue.id;
        connect(reopen, &QAbstractButton::clicked, this,
                [&cues, cueID] { cues.markWaiting(cueID); });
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
    return cueActionBar(cue, m_services, timeZone());
}

QMenu* CueInspector::buildDoLaterMenu(QWidget* parent, const QUuid& cueID)
{
    return doLaterMenu(parent, cueID, m_services, timeZone());
}

} // namespace pinwell
