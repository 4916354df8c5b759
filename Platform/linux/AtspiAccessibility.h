#pragma once

#include "Platform/Accessibility.h"
#include "Platform/AccessibilitySwitch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace pinwell::platform {

// Accessibility through AT-SPI 2 on D-Bus. Trust is the session's accessibility switch as
// `trust` follows it, so asking costs no call; the element reads go to the accessibility bus
// whose address org.a11y.Bus.GetAddress gives. Every D-Bus call has a time-out of at most
// 250 ms; the element reads are asynchronous and never block the thread.
class AtspiAccessibility final : public QObject, public Accessibility {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds callTimeout{250};

    explicit AtspiAccessibility(AccessibilitySwitch& trust,
                                QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                                QObject* parent = nullptr);
    ~AtspiAccessibility() override;

    // Helps pick an application's focused window when the toolkit marks none as active (as
    // without a window manager): the title of the process's focused window, from the workspace.
    std::function<std::optional<QString>(qint32 processIdentifier)> windowTitleHint;

    bool isTrusted() override;
    void requestTrust() override;

    QCoro::Task<std::optional<AccessibleElement>>
    applicationElement(qint32 processIdentifier) override;
    QCoro::Task<std::optional<AccessibleElement>>
    focusedWindow(AccessibleElement application) override;
    QCoro::Task<std::optional<AccessibleElement>>
    focusedElement(AccessibleElement application) override;
    QCoro::Task<std::optional<AccessibleElement>> parent(AccessibleElement element) override;
    QCoro::Task<std::optional<QList<AccessibleElement>>>
    children(AccessibleElement element) override;
    QCoro::Task<std::optional<AccessibleRole>> role(AccessibleElement element) override;
    QCoro::Task<std::optional<QString>> text(AccessibleElement element,
                                             AccessibleText attribute) override;
    QCoro::Task<bool> isItemView(AccessibleElement element) override;
    QCoro::Task<std::optional<AccessibleSelection>> selection(AccessibleElement view) override;
    QCoro::Task<bool> exposeTree(AccessibleElement application) override;
    QCoro::Task<std::optional<AccessibleElement>> shownWebArea(AccessibleElement window) override;
    QCoro::Task<bool> isShown(AccessibleElement element) override;
    QCoro::Task<bool> isChecked(AccessibleElement element) override;
    QCoro::Task<bool> isFocused(AccessibleElement element) override;
    std::unique_ptr<AccessibleWatch> followPage(AccessibleElement webArea,
                                                std::function<void()> onChange) override;
    std::unique_ptr<AccessibleWatch> followText(AccessibleElement entry,
                                                std::function<void()> onChange) override;
    std::unique_ptr<AccessibleWatch>
    followSelection(AccessibleElement view,
                    std::function<void(bool selectionChanged)> onChange) override;

private:
    void registerEvents(QDBusConnection& bus);
    std::optional<QDBusConnection> accessibilityBus();
    QCoro::Task<std::optional<QDBusMessage>> call(QDBusMessage message);
    QCoro::Task<std::optional<QVariant>> propertyValue(QDBusMessage message);
    QCoro::Task<std::optional<quint64>> states(AccessibleElement element);
    QCoro::Task<std::optional<QHash<QString, QString>>> attributes(AccessibleElement element);
    QCoro::Task<std::optional<qint32>> processOf(QString service);
    QCoro::Task<std::optional<AccessibleElement>> findFocused(AccessibleElement application);
    QCoro::Task<std::optional<QString>> identifierOf(AccessibleElement element);
    QCoro::Task<std::optional<QString>> placeholderOf(AccessibleElement element);
    QCoro::Task<std::optional<QString>> entryText(AccessibleElement element);
    QCoro::Task<std::optional<QString>> selectedTextOf(AccessibleElement element);
    QCoro::Task<std::optional<QString>> documentAddressOf(AccessibleElement element);
    QCoro::Task<std::optional<AccessibleElement>> elementReply(QDBusMessage message);
    QCoro::Task<bool> showsColumnHeaders(AccessibleElement table);
    QCoro::Task<std::optional<AccessibleSelection>> selectedRow(AccessibleElement table, int count);

    AccessibilitySwitch& m_trust;
    QDBusConnection m_session;
    QString m_connectionName;
    bool m_connected = false;
    QHash<QString, qint32> m_processes; // unique connection name to process; names are not reused
    // Held by every watch of an entry's text, so text changes are asked for only while one is.
    static std::shared_ptr<void> registered(QDBusConnection bus, std::weak_ptr<void>& kept,
                                            const QString& event);

    std::weak_ptr<void> m_textChanges;
    std::weak_ptr<void> m_selectionChanges;
};

} // namespace pinwell::platform
