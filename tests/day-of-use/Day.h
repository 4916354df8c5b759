// One person's desktop for a whole day of use, shared by the day's chapters.
#pragma once

#include "e2e/AppShellFixtures.h"
#include "e2e/PinwellPills.h"
#include "e2e/ShownNodes.h"
#include "e2e/TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

namespace pinwell::e2e::day {

struct Web;

using namespace std::chrono_literals;

inline const QPoint farBelow(960, 800);
inline const QString noteField = QStringLiteral("What should be here when you come back?");
inline const QString peekName = QStringLiteral("Pinwell is ready");
// Long enough for a peek that was going to come to have come.
constexpr auto quietSpan = 2s;
// How long a peek or the composer may take to follow the place in front on a loaded desktop.
constexpr auto placeReadWait = 30s;

// One person's desktop for the whole day, and the places they work in.
struct Day {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    quint32 editor = 0;
    quint32 terminal = 0;

    // The places the day comes back to after the morning: Chromium on a page of a recipes site
    // (and the sites it visits, served here), a file manager's window on a folder.
    std::shared_ptr<Web> web;
    quint32 browser = 0;
    quint32 folderWindow = 0;

    std::string log() const { return pinwell ? pinwell->logTail().toStdString() : std::string(); }
    const PinwellHome& home() const { return desktop.home(); }

    QRect pill() { return pillsOf(desktop.x(), pinwell->pid()).value(0); }

    // The program started and its pill shown; the person has finished getting started.
    ::testing::AssertionResult startProgram()
    {
        if (auto launched = launchProgram(); !launched)
            return launched;
        return programShown();
    }

    ::testing::AssertionResult launchProgram()
    {
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application)
            return ::testing::AssertionFailure() << "no accessible application\n" << log();
        return ::testing::AssertionSuccess();
    }

    // The pill and the tray icon on screen.
    ::testing::AssertionResult programShown()
    {
        if (!waitUntil([&] { return !pill().isEmpty(); }, 15s))
            return ::testing::AssertionFailure() << "no pill\n" << log();
        if (!waitUntil([&] { return desktop.trayIcon(pinwell->pid()).has_value(); }))
            return ::testing::AssertionFailure() << "no tray icon\n" << log();
        return ::testing::AssertionSuccess();
    }

    // `area` of the screen once it stops changing, kept in docs/ as `name`.
    void screenshot(const QString& name, QRect area = QRect(960 - 420, 0, 840, 360))
    {
        QImage still;
        waitUntil([&] {
            const QImage previous = still;
            still = desktop.capture(area);
            return still == previous;
        });
        keepScreenshot(still, name);
    }

    // Hovers the pill, types `text` into the composer and leaves it with Return.
    ::testing::AssertionResult leaveNote(const QString& text, const QString& capture = {})
    {
        desktop.input().movePointer(QPoint(pill().center().x(), 12));
        const auto field = application->waitFor("text", noteField);
        const auto where = field ? settledExtents(*field) : std::nullopt;
        if (!where)
            return ::testing::AssertionFailure() << "hovering the pill opened no composer\n"
                                                 << log();
        desktop.input().click(where->center());
        desktop.input().type(text);
        if (!waitUntil([&] { return field->text() == text; }))
            return ::testing::AssertionFailure()
                   << "the composer holds " << field->text().toStdString();
        if (!capture.isEmpty())
            screenshot(capture);
        desktop.input().pressChord("Return");
        if (!waitUntil([&] { return storedCueHolding(home(), text).has_value(); }))
            return ::testing::AssertionFailure() << text.toStdString() << " was not saved\n"
                                                 << log();
        desktop.input().movePointer(farBelow);
        if (!waitUntil([&] { return !waitShowing(*application, "text", noteField, 0ms); }))
            return ::testing::AssertionFailure() << "the composer stayed open";
        return ::testing::AssertionSuccess();
    }

    std::optional<AtspiNode> peek(std::chrono::milliseconds deadline = defaultWait) const
    {
        return waitShowing(*application, {}, peekName, deadline);
    }

    // Brings `window` to the front and says whether the screen showed a peek there.
    bool peeksAt(quint32 window, std::chrono::milliseconds deadline = defaultWait)
    {
        return desktop.activateWindow(window) &&
               waitUntil([&] { return peekOnScreen(); }, deadline);
    }

    // A band of the screen across the middle of where a peek shows: below the resting pill (28
    // pixels tall; a peek grows past twice that) and inside the peek's black body.
    QRect peekBand() { return QRect(desktop.x().screenSize().width() / 2 - 120, 36, 240, 20); }

    // Whether the screen shows the pill grown into a peek (or the card a peek opens): its black
    // body fills at least half the band below the resting pill (its face and its text, once
    // pointed at, take up to a third); what the pill rests over has no black to speak of there.
    bool peekOnScreen()
    {
        const QImage seen = desktop.capture(peekBand());
        if (seen.isNull())
            return false;
        qsizetype black = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) {
                const QRgb pixel = seen.pixel(x, y);
                black += std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) <= 16;
            }
        return black * 2 >= qsizetype(seen.width()) * seen.height();
    }

    // Points at the peek as soon as the screen shows it (a peek not pointed at goes after a few
    // seconds), clicks its face once it has settled and waits for the card's Done button.
    // `peekShot`, when given, is the picture of the held peek.
    ::testing::AssertionResult openCard(const QString& peekShot = {})
    {
        // Reading the place in front (a browser's page above all) is slow on a loaded desktop.
        // The person sees the pill grow on the screen; the program's accessibility tree, walked
        // whole on a loaded desktop, may answer later than the peek lasts.
        if (!waitUntil([&] { return peekOnScreen(); }, placeReadWait))
            return ::testing::AssertionFailure() << "no peek came\n" << log();
        desktop.input().movePointer(peekBand().center());
        const std::optional<AtspiNode> face = peek();
        if (!face)
            return ::testing::AssertionFailure() << "the peek went before it was pointed at\n"
                                                 << log();
        desktop.input().movePointer(face->screenExtents().value_or(QRect()).center());
        const std::optional<QRect> where = settledExtents(*face);
        if (!where)
            return ::testing::AssertionFailure() << "the peek went before it was pointed at\n"
                                                 << log();
        if (!peekShot.isEmpty())
            screenshot(peekShot);
        desktop.input().click(where->center());
        if (!waitShowing(*application, "push button", "Done", placeReadWait))
            return ::testing::AssertionFailure() << "a click on the peek opened no card\n" << log();
        return ::testing::AssertionSuccess();
    }

    // Brings `window` to the front and opens the card of the peek that comes there.
    ::testing::AssertionResult openCardAt(quint32 window, const QString& peekShot = {})
    {
        if (!desktop.activateWindow(window))
            return ::testing::AssertionFailure() << "the window did not come to the front";
        return openCard(peekShot);
    }

    bool cardShows(const QString& text) const
    {
        return waitShowing(*application, "label", text, 0ms).has_value();
    }

    std::optional<QString> stored(const QString& text, const QString& key) const
    {
        const std::optional<QJsonObject> cue = storedCueHolding(home(), text);
        if (!cue || !cue->contains(key))
            return std::nullopt;
        return cue->value(key).toString();
    }
};

} // namespace pinwell::e2e::day
