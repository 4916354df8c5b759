#include "Pinwell/dashboard/BannerStack.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinwell {

namespace {

QWidget* banner(QWidget* parent, const QString& name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(
        QStringLiteral("#%1 { background: #1a1a1a; border-radius: 10px; }").arg(name));
    return widget;
}

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    pinwellWindowText(label, PinwellTextStyle::metadata, PinwellPalette::grey600());
    return label;
}

} // namespace

BannerStack::BannerStack(NotchViewModel& model, DashboardRouter& router, LanguageStore& language,
                         QWidget* parent)
    : QWidget(parent), m_model(model), m_router(router), m_language(language),
      m_error(banner(this, QStringLiteral("OperationErrorBanner"))),
      m_errorText(plainLabel(m_error)),
      m_retry(
          new PinwellButton(QStringLiteral("Retry"), PinwellSecondaryButtonStyle{true}, m_error)),
      m_discard(
          new PinwellButton(QStringLiteral("Discard"), PinwellSecondaryButtonStyle{true}, m_error)),
      m_errorClose(new QPushButton(QStringLiteral("\u2715"), m_error)),
      m_overdue(banner(this, QStringLiteral("OverdueBanner"))),
      m_overdueText(plainLabel(m_overdue)), m_review(new QPushButton(m_overdue)),
      m_reviewMenu(new QMenu(this)),
      m_dismiss(new PinwellButton(QStringLiteral("Dismiss"), PinwellSecondaryButtonStyle{true},
                                  m_overdue))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 0, 28, 10);
    column->setSpacing(0);
    auto* errorRow = new QHBoxLayout(m_error);
    errorRow->setContentsMargins(12, 8, 12, 8);
    errorRow->setSpacing(10);
    errorRow->addWidget(m_errorText, 1);
    errorRow->addWidget(m_retry);
    errorRow->addWidget(m_discard);
    errorRow->addWidget(m_errorClose);
    m_errorClose->setFlat(true);
    column->addWidget(m_error);
    auto* overdueRow = new QHBoxLayout(m_overdue);
    overdueRow->setContentsMargins(12, 12, 12, 12);
    overdueRow->setSpacing(10);
    overdueRow->addWidget(m_overdueText, 1);
    overdueRow->addWidget(m_review);
    overdueRow->addWidget(m_dismiss);
    m_review->setFlat(true);
    applyPinwellMenuStyle(m_reviewMenu, m_language);
    m_review->setMenu(m_reviewMenu);
    column->addWidget(m_overdue);

    const auto dismissError = [this] {
        if (m_model.isSaving())
            return;
        m_model.discardFailedSave();
        m_model.setOperationError(std::nullopt);
    };
    connect(m_retry, &QAbstractButton::clicked, this, [this] {
        if (const auto retry = m_model.retryFailedSaveAction())
            retry();
    });
    connect(m_discard, &QAbstractButton::clicked, this, dismissError);
    connect(m_errorClose, &QAbstractButton::clicked, this, dismissError);
    connect(m_dismiss, &QAbstractButton::clicked, this,
            [this] { m_model.reviewCatchUpReminders(); });
    for (auto signal :
         {&NotchViewModel::operationErrorChanged, &NotchViewModel::failedSaveChanged,
          &NotchViewModel::reminderReportChanged, &NotchViewModel::continuationsChanged})
        connect(&model, signal, this, &BannerStack::refresh);
    connect(&language, &LanguageStore::selectionChanged, this, &BannerStack::refresh);
    refresh();
}

void BannerStack::refresh()
{
    const auto lookup = [this](const char* english) {
        return m_language.lookup(QString::fromUtf8(english));
    };
    const std::optional<QString>& error = m_model.operationError();
    m_error->setVisible(error.has_value());
    if (error) {
        m_errorText->setText(m_language.lookup(*error));
        const bool retry = m_model.failedSave().has_value();
        m_retry->setVisible(retry);
        m_discard->setVisible(retry);
        m_discard->setToolTip(lookup("Discard earlier unsaved cue"));
        m_errorClose->setVisible(!retry);
        m_errorClose->setToolTip(lookup("Dismiss error"));
        m_errorClose->setAccessibleName(lookup("Dismiss error"));
    }
    const QList<Continuation> overdue = m_model.catchUpReminderCues();
    m_overdue->setVisible(!overdue.isEmpty());
    if (overdue.isEmpty())
        return;
    m_overdueText->setText(
        localizedCountPhrase(overdue.size(), QStringLiteral("1 overdue reminder"),
                             QStringLiteral("{0} overdue reminders"), m_language));
    m_review->setText(lookup("Review"));
    m_reviewMenu->clear();
    for (const Continuation& cue : overdue) {
        const QUuid id = cue.id;
        const QString title = plainMenuText(text::graphemePrefix(cue.payload.summary(), 60));
        connect(m_reviewMenu->addAction(title), &QAction::triggered, this,
                [this, id] { m_router.reveal(id, m_model.continuations()); });
    }
}

} // namespace pinwell
