#pragma once

#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QFile>
#include <QHash>
#include <functional>
#include <unistd.h>

// The program on a desktop of its own, started after getting started with one cue stored and a
// terminal in front, as the composer's journeys begin; and what they do with it.
namespace pinwell::e2e {

struct ComposerSetup {
    std::function<void(const PinwellHome&)> prepare; // files laid down before the start
    QString language = QStringLiteral("C.UTF-8");
    bool pillShown = true; // the start waits until one pill shows
    Compositor compositor = Compositor::xcompmgr;
    QString program = PrivateDesktop::pinwellBinary(); // another build, for figures side by side
};

struct ComposerSession {
    explicit ComposerSession(ComposerSetup setup = {})
    {
        using namespace std::chrono_literals;
        loadCatalog(setup.language);
        started = desktop.start({.compositor = setup.compositor, .language = setup.language});
        if (!started)
            return;
        writeFinishedOnboarding(desktop.home());
        platform::UserDefaults::openFile(desktop.home().settingsFile())
            ->setBool("preferences.systemNotifications", true);
        writeCues(desktop.home(), 1);
        if (setup.prepare)
            setup.prepare(desktop.home());
        paintDesktop(desktop.x());
        pinwell = &desktop.launch(QStringLiteral("pinwell"), setup.program, {});
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        started = application &&
                  waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }) &&
                  desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes") != 0;
        if (started && setup.pillShown)
            started = waitUntil([&] { return (pills = pillsNow()).size() == 1; }, 15s);
    }

    QList<QRect> pillsNow() { return pillsOf(desktop.x(), pinwell->pid()); }
    QRect pill() { return pillsNow().value(0, pills.value(0)); }

    // The text the program shows for an English text in the session's language.
    QString tr(const QString& english) const { return texts.value(english, english); }
    QString noteField() const
    {
        return tr(QStringLiteral("What should be here when you come back?"));
    }

    // Hovers the pill and clicks into the note field once it sits where it will stay; answers
    // the field once it has the keyboard.
    std::optional<AtspiNode> openComposer()
    {
        desktop.input().movePointer(QPoint(pill().center().x(), 12));
        auto field = application->waitFor("text", noteField());
        if (!field)
            return std::nullopt;
        if (const auto extents = settledExtents(*field))
            desktop.input().click(extents->center());
        // Typing starts once the caret is in the field, as a person sees it.
        if (!waitUntil([&] { return hasKeyboard(*field); }))
            return std::nullopt;
        return field;
    }
    // Whether `node` is the focused widget of the window the window manager made active: keys
    // typed now reach it.
    bool hasKeyboard(const AtspiNode& node) const
    {
        return node.has(AtspiState::focused) && desktop.isActiveApplication(pinwell->pid());
    }
    // Where `node` is once it stops moving (the pill grows to its full size first).
    static std::optional<QRect> settledExtents(const AtspiNode& node)
    {
        return e2e::settledExtents(node);
    }
    std::optional<QRect> extentsOf(const QString& role, const QString& name)
    {
        const auto node = application->waitFor(role, name);
        return node ? node->screenExtents() : std::nullopt;
    }
    // The first label whose text holds `part` (narrow no-break spaces read as spaces).
    std::optional<AtspiNode> label(const QString& part)
    {
        for (const AtspiNode& node : application->findAll("label")) {
            QString name = node.name();
            name.replace(QChar(0x202F), QLatin1Char(' '));
            if (name.contains(part))
                return node;
        }
        return std::nullopt;
    }
    std::optional<AtspiNode> waitForLabel(const QString& part)
    {
        std::optional<AtspiNode> found;
        waitUntil([&] { return (found = label(part)).has_value(); });
        return found;
    }
    // The reminder line under the note, read as one element without parts ("Reminder at <date>.
    // Note: <note>"), once its name holds `part` (narrow no-break spaces read as spaces).
    std::optional<AtspiNode> waitForReminderLine(const QString& part)
    {
        const QString start = tr(QStringLiteral("Reminder at {0}. Note: {1}")).section("{0}", 0, 0);
        std::optional<AtspiNode> found;
        waitUntil([&] {
            for (const AtspiNode& node : application->findAll("filler")) {
                QString name = node.name();
                name.replace(QChar(0x202F), QLatin1Char(' '));
                if (name.startsWith(start) && name.contains(part) && node.children().isEmpty())
                    found = node;
            }
            return found.has_value();
        });
        return found;
    }
    bool press(const QString& role, const QString& name)
    {
        const auto node = application->waitFor(role, name);
        return node && node->press();
    }
    // `area` of the screen once it stops changing.
    QImage stillAround(const QRect& area)
    {
        QImage still;
        waitUntil([&] {
            const QImage previous = still;
            still = desktop.capture().copy(area);
            return still == previous;
        });
        return still;
    }
    // The area around the pill, once still, kept in docs/.
    void screenshot(const QString& name, int height = 620)
    {
        keepScreenshot(stillAround(QRect(pill().center().x() - 420, 0, 840, height)), name);
    }
    // The stored cue whose JSON holds `text`.
    std::optional<QJsonObject> storedCue(const QString& text)
    {
        return storedCueHolding(desktop.home(), text);
    }
    std::string log() { return pinwell ? pinwell->logTail().toStdString() : std::string(); }

    QHash<QString, QString> texts;
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    QList<QRect> pills;
    bool started = false;

private:
    void loadCatalog(const QString& language)
    {
        const QString code = language.section(QLatin1Char('_'), 0, 0).section('.', 0, 0);
        if (code == QStringLiteral("C") || code == QStringLiteral("en"))
            return;
        QFile file(QStringLiteral(PINWELL_SOURCE_DIR) + "/Resources/Translations/" + code + ".txt");
        if (!file.open(QIODevice::ReadOnly))
            return;
        for (const QString& row : QString::fromUtf8(file.readAll()).split('\n')) {
            const qsizetype bar = row.indexOf('|');
            if (bar > 0)
                texts.insert(row.left(bar), row.mid(bar + 1));
        }
    }
};

} // namespace pinwell::e2e
