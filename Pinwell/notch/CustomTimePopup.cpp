#include "Pinwell/notch/CustomTimePopup.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pinwell {

CustomTimePopup::CustomTimePopup(const QDateTime& initial, std::function<void(QDateTime)> confirm,
                                 std::function<void()> closed, QWidget* anchor)
    : QWidget(anchor, Qt::Popup), m_confirm(std::move(confirm)), m_closed(std::move(closed))
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = LanguageStore::localized(QStringLiteral("Choose a return time"));
    setAccessibleName(title);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setLayoutDirection(LanguageStore::shared().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(windowTextFont(PinwellTextStyle::bodyMedium));
    m_edit = new QDateTimeEdit(initial.toLocalTime(), this);
    m_edit->setLocale(LanguageStore::shared().locale());
    m_edit->setCalendarPopup(true);
    m_edit->setAccessibleName(title);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new PinwellButton(QStringLiteral("Cancel"), PinwellSecondaryButtonStyle{}, this);
    auto* ok = new PinwellButton(QStringLiteral("Do Later"), PinwellPrimaryButtonStyle{}, this);
    cancel->setAccessibleName(cancel->text());
    ok->setAccessibleName(ok->text());
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addWidget(heading);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &QWidget::close);
    connect(ok, &QAbstractButton::clicked, this, &CustomTimePopup::confirm);
}

CustomTimePopup::~CustomTimePopup()
{
    notifyClosed();
}

QDateTime CustomTimePopup::chosenMoment() const
{
    return m_edit->dateTime().toUTC();
}

void CustomTimePopup::confirm()
{
    const QDateTime moment = chosenMoment();
    // The confirmation goes out before the popup closes, so the owner hears it first.
    if (auto confirm = std::exchange(m_confirm, {}))
        confirm(moment);
    close();
}

void CustomTimePopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    notifyClosed();
}

void CustomTimePopup::notifyClosed()
{
    if (auto closed = std::exchange(m_closed, {}))
        closed();
}

} // namespace pinwell
