/*
 * Wraps the reminder picker in a popup window and reports back through two callbacks that each
 * fire at most once. Confirming goes through confirmed, which sends the moment and then closes;
 * Cancel closes directly. Every way out ends in notifyClosed, reached from the hide event or,
 * failing that, from the destructor.
 */
#include "Pinwell/notch/CustomTimePopup.h"

#include "Pinwell/composer/ReminderDateTimePicker.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QTimeZone>
#include <QVBoxLayout>

namespace pinwell {

CustomTimePopup::CustomTimePopup(const LanguageStore& store, const QDateTime& initial,
                                 std::function<void(QDateTime)> confirm,
                                 std::function<void()> closed, QWidget* anchor)
    : QWidget(anchor, Qt::Popup), m_confirm(std::move(confirm)), m_closed(std::move(closed))
{
    // Closing also deletes the popup, so an owner must let go of its pointer when `closed` is
    // called.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(store.lookup(QStringLiteral("Choose a return time")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ReminderPickerOptions options;
    options.title = QStringLiteral("Choose a return time");
    options.confirmationTitle = QStringLiteral("Do Later");
    options.cancel = [this] { close(); };
    m_picker = new ReminderDateTimePicker(
        store, initial, QTimeZone::systemTimeZone(), [] { return QDateTime::currentDateTimeUtc(); },
        [this](const QDateTime& moment) { confirmed(moment); }, options, this);
    layout->addWidget(m_picker);
}

CustomTimePopup::~CustomTimePopup()
{
    // Covers a popup destroyed without having been hidden; after a hide the callback is already
    // spent and nothing happens.
    notifyClosed();
}

void CustomTimePopup::confirmed(const QDateTime& moment)
{
    // The confirmation goes out before the popup closes, so the owner hears it first.
    if (auto confirm = std::exchange(m_confirm, {}))
        confirm(moment.toUTC());
    // Closing hides the popup, and hideEvent then calls `closed`, which gives the order confirm
    // first, closed second.
    close();
}

void CustomTimePopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    notifyClosed();
}

void CustomTimePopup::notifyClosed()
{
    // The member is emptied before the call, so a callback that closes or deletes the popup cannot
    // set off a second one.
    if (auto closed = std::exchange(m_closed, {}))
        closed();
}

} // namespace pinwell
