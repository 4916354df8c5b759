#include "Pinwell/dashboard/BannerStack.h"

#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueReminders.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinwell {

BannerStack::BannerStack(CueWindowModel model, DashboardRouter& router, LanguageStore& language,
                         QWidget* parent)
    : QWidget(parent), m_model(model), m_router(router), m_language(language),
      m_column(new QVBoxLayout(this)), m_overdue(new QWidget(this)),
      m_overdueText(new QLabel(m_overdue)), m_review(new QPushButton(m_overdue)),
      m_reviewMenu(new QMenu(this)),
      m_dismiss(new PinwellButton(m_language, QStringLiteral("Dismiss"),
                                  PinwellSecondaryButtonStyle{true}, m_overdue))
{
    m_column->setContentsMargins(28, 0, 28, 10);
    m_column->setSpacing(0);

    m_overdue->setObjectName(QStringLiteral("OverdueBanner"));
    m_overdue->setAttribute(Qt::WA_StyledBackground);
    m_overdue->setStyleSheet(
        QStringLiteral("#OverdueBanner { background: #1a1a1a; border-radius: 10px; }"));
    auto* overdueRow = new QHBoxLayout(m_overdue);
    overdueRow->setContentsMargins(12, 12, 12, 12);
    overdueRow->setSpacing(10);
    auto* bell = new HugeiconView(Hugeicon::notifications, HugeiconSize::navigation, 14, m_overdue);
    bell->setObjectName(QStringLiteral("overdueGlyph"));
    bell->setColor(PinwellPalette::grey600());
    overdueRow->addWidget(bell);
    m_overdueText->setTextFormat(Qt::PlainText);
    pinwellWindowText(m_overdueText, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                      std::nullopt, m_language);
    overdueRow->addWidget(m_overdueText, 1);
    m_review->setFlat(true);
    applyPinwellMenuStyle(m_reviewMenu, m_language);
    m_review->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: #e0e0e0; padding: 0 6px; }"));
    // The menu pops up without an event loop of its own (a button's own menu would run one).
    connect(m_review, &QAbstractButton::pressed, this, [this] {
        const bool leftToRight = m_review->layoutDirection() == Qt::LeftToRight;
        QPoint below = m_review->mapToGlobal(
            QPoint(leftToRight ? 0 : m_review->width(), m_review->height() + 2));
        if (!leftToRight)
            below.rx() -= m_reviewMenu->sizeHint().width();
        m_reviewMenu->popup(below);
        m_review->setDown(false);
    });
    overdueRow->addWidget(m_review);
    overdueRow->addWidget(m_dismiss);
    m_column->addWidget(m_overdue);

    connect(m_dismiss, &QAbstractButton::clicked, this,
            [this] { m_model.reminders().reviewCatchUpReminders(); });
    for (auto signal :
         {&CueOperations::operationErrorChanged, &CueOperations::continuationsChanged})
        connect(&model.cues(), signal, this, &BannerStack::refresh);
    connect(&model.saving(), &SaveStatus::failedSaveChanged, this, &BannerStack::refresh);
    connect(&model.reminders(), &CueReminders::catchUpRemindersChanged, this,
            &BannerStack::refresh);
    connect(&language, &LanguageStore::selectionChanged, this, &BannerStack::refresh);
    refresh();
}

void BannerStack::dismissError()
{
    if (m_model.saving().isSaving())
        return;
    m_model.saving().discardFailedSave();
    m_model.cues().setOperationError(std::nullopt);
}

void BannerStack::refreshError()
{
    const std::optional<LocalizedMessage>& error = m_model.cues().operationError();
    const bool retries = m_model.saving().failedSave().has_value();
    if (error && m_error && error == m_errorShown && retries == m_errorRetries)
        return;
    // The banner may be the one whose button is being pressed: it goes once that is over.
    if (m_error) {
        m_error->hide();
        m_error->deleteLater();
        m_error = nullptr;
    }
    m_errorShown.reset();
    if (!error)
        return;
    std::function<void()> retry;
    if (retries)
        retry = [this] {
            if (const auto action = m_model.saving().retryFailedSaveAction())
                action();
        };
    m_error = new CueOperationErrorView(
        m_language, m_model.cues().clock(), *error, retry, [this] { dismissError(); }, this);
    m_column->insertWidget(0, m_error);
    m_errorShown = error;
    m_errorRetries = retries;
}

void BannerStack::refresh()
{
    refreshError();
    const QList<Continuation> overdue = m_model.reminders().catchUpReminderCues();
    m_overdue->setVisible(!overdue.isEmpty());
    if (overdue.isEmpty())
        return;
    m_overdueText->setText(
        localizedCount(overdue.size(), QStringLiteral("{0} overdue reminders"), m_language));
    m_review->setText(m_language.lookup(QStringLiteral("Review")));
    m_reviewMenu->clear();
    for (const Continuation& cue : overdue) {
        const QUuid id = cue.id;
        const QString title =
            plainMenuText(text::graphemePrefix(cue.payload.summary(m_language), 60));
        connect(m_reviewMenu->addAction(title), &QAction::triggered, this,
                [this, id] { m_router.reveal(id, m_model.cues().continuations()); });
    }
}

} // namespace pinwell
