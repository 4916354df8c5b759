#pragma once

#include "support/e2e/Waiting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <ostream>

namespace pinwell::e2e {

class AtspiNode;

// The number a slider or another ranged control holds, as its Value interface gives it.
struct AtspiValue {
    double current = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
};

// AT-SPI states a journey reads (the numbers are AtspiStateType's).
enum class AtspiState : int {
    active = 1,
    checked = 4,
    editable = 7,
    enabled = 8,
    expanded = 10,
    focusable = 11,
    focused = 12,
    modal = 16,
    pressed = 20,
    selected = 23,
    sensitive = 24,
    showing = 25,
    visible = 30,
    checkable = 41,
    readOnly = 43,
};

// The test's view of the desktop's accessibility tree: the same AT-SPI interfaces a screen reader
// uses, on the accessibility bus of the test's own session. Calls wait for their answers, at most
// a couple of seconds each.
//
// Like a screen reader it also listens for elements that announce they are shown: toolkits leave
// pop-up menus out of an application's children, and this is how they are found.
class AtspiClient : public QObject {
    Q_OBJECT
public:
    explicit AtspiClient(QDBusConnection sessionBus);
    ~AtspiClient() override;
    AtspiClient(const AtspiClient&) = delete;
    AtspiClient& operator=(const AtspiClient&) = delete;

    // Connects to the accessibility bus and starts listening; done before programs start, so that
    // they send their announcements from the first.
    bool connect() { return bus().has_value(); }

    // The accessible application of process `pid`, once it has registered.
    std::optional<AtspiNode> application(qint64 pid);
    std::optional<AtspiNode> waitForApplication(qint64 pid,
                                                std::chrono::milliseconds deadline = defaultWait);

    std::optional<QDBusMessage> call(const QString& service, const QString& path,
                                     const QString& interface, const QString& method,
                                     const QVariantList& arguments = {});
    // The elements of application `service` that announced being shown, oldest first.
    QList<AtspiNode> announcedShown(const QString& service);
    // From now on, the names elements announce as theirs (or show with) are heard, as a screen
    // reader hears a button that renames itself for a moment ("Copied"), however short the
    // moment and however slowly the test looks.
    bool listenForNames();
    // Whether an element of application `service` announced `name` since listenForNames().
    bool heardName(const QString& service, const QString& name) const;

private Q_SLOTS:
    void stateChanged(const QDBusMessage& message);
    void propertyChanged(const QDBusMessage& message);

private:
    std::optional<QDBusConnection> bus();
    void listenForShownElements(QDBusConnection& bus);
    void hearName(const QString& service, const QString& path);

    QDBusConnection m_session;
    QList<std::pair<QString, QString>> m_shown; // service and path
    QList<std::pair<QString, QString>> m_names; // service and name
    bool m_listensForNames = false;
    QString m_connectionName;
    bool m_connected = false;
};

// One element of another application's interface: a window, a button, a field, a menu item.
// A plain handle: copying it copies the reference, not the element.
class AtspiNode {
public:
    AtspiNode(AtspiClient& client, QString service, QString path);

    const QString& service() const { return m_service; }
    const QString& path() const { return m_path; }
    bool operator==(const AtspiNode& other) const;

    QString name() const;
    // What the element says of its state beyond its name (a control's current value).
    QString description() const;
    // The role as AT-SPI names it: "push button", "menu item", "frame", "label", "text" ...
    QString role() const;
    // "push button 'Continue'", for failure messages.
    QString describe() const;
    QList<AtspiNode> children() const;
    bool has(AtspiState state) const;
    // The text of a field or label (its name when it has no text interface).
    QString text() const;
    // How many characters a field holds, read without its text; none without a text interface.
    std::optional<int> characterCount() const;
    std::optional<QRect> screenExtents() const;
    // The number of an element with a Value interface; none without one.
    std::optional<AtspiValue> value() const;
    // Sets that number, as an assistive tool would.
    bool setValue(double value) const;
    QStringList actions() const;
    // The keys a screen reader names for the element's first action ("Ctrl+Q"); empty without.
    QString keyBinding() const;

    // The first element below this one (breadth first) with that role (any, when empty) and,
    // unless empty, that name.
    std::optional<AtspiNode> find(const QString& role, const QString& name = {}) const;
    QList<AtspiNode> findAll(const QString& role, const QString& name = {}) const;
    std::optional<AtspiNode> waitFor(const QString& role, const QString& name = {},
                                     std::chrono::milliseconds deadline = defaultWait) const;
    // A top-level window of this application with that title.
    std::optional<AtspiNode> waitForWindow(const QString& title,
                                           std::chrono::milliseconds deadline = defaultWait) const;

    // Performs the element's press (or click, activate, toggle) action, as a screen reader
    // user would.
    bool press() const;
    bool doAction(const QString& action) const;
    bool grabFocus() const;
    // Replaces an editable field's text.
    bool setText(const QString& text) const;

private:
    std::optional<QDBusMessage> call(const QString& interface, const QString& method,
                                     const QVariantList& arguments = {}) const;
    std::optional<QVariant> property(const QString& interface, const QString& name) const;
    QStringList interfaces() const;
    QList<AtspiNode> search(const QString& role, const QString& name, bool firstOnly) const;

    AtspiClient* m_client;
    QString m_service;
    QString m_path;
};

void PrintTo(const AtspiNode& node, std::ostream* out);

} // namespace pinwell::e2e
