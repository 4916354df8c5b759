// What a person does at the places of the day: pages in Chromium, the composer's kinds of cue,
// the peek's card.
#pragma once

#include "Day.h"
#include "support/desktop/PageServer.h"

namespace pinwell::e2e::day {

// The sites of the day, served on this machine. Two pages of one recipes site (the same host,
// 127.0.0.1, on two ports: a website is its host) and a news site on another host, localhost.
struct Web {
    test::PageServer soup{QStringLiteral("Soup - Recipes")};
    test::PageServer bread{QStringLiteral("Bread - Recipes")};
    test::PageServer news{QStringLiteral("Front Page - News")};
    std::optional<AtspiNode> chromium;

    QString soupPage() const { return soup.address("127.0.0.1", "/soup.html"); }
    QString breadPage() const { return bread.address("127.0.0.1", "/bread.html"); }
    QString newsPage() const { return news.address("localhost", "/today.html"); }
};

// The window title Chromium gives a page titled `title`.
inline QString browserTitle(const QString& title)
{
    return title + QStringLiteral(" - Chromium");
}

// Whether the front window is titled `title`, waiting for it.
inline bool frontWindowIs(Day& day, const QString& title,
                          std::chrono::milliseconds deadline = defaultWait)
{
    return waitUntil([&] { return day.desktop.x().title(day.desktop.activeWindow()) == title; },
                     deadline);
}

// Types `address` into the front browser's address field, as a person goes to a page, and waits
// for the page titled `title`.
inline ::testing::AssertionResult goTo(Day& day, const QString& address, const QString& title)
{
    day.desktop.input().pressChord("Ctrl+l");
    const auto field = day.web->chromium->waitFor("entry", "Address and search bar");
    if (!field || !waitUntil([&] { return field->has(AtspiState::focused); }))
        return ::testing::AssertionFailure() << "the address field did not take the keyboard";
    day.desktop.input().type(address);
    day.desktop.input().pressChord("Return");
    if (!frontWindowIs(day, browserTitle(title)))
        return ::testing::AssertionFailure()
               << "the browser shows " << day.desktop.x().title(day.desktop.activeWindow());
    return ::testing::AssertionSuccess();
}

// Hovers the pill until the composer shows `role` `name`: the program reads the page in front
// at its own pace, and until it has, the composer opens for the application; the person, seeing
// that, moves away and points again.
inline std::optional<AtspiNode> hoverUntilComposerShows(Day& day, const QString& role,
                                                        const QString& name)
{
    std::optional<AtspiNode> shown;
    waitUntil(
        [&] {
            day.desktop.input().movePointer(QPoint(day.pill().center().x(), 12));
            if ((shown = waitShowing(*day.application, role, name, 2s)))
                return true;
            day.desktop.input().movePointer(farBelow);
            waitUntil([&] { return !waitShowing(*day.application, "text", noteField, 0ms); });
            return false;
        },
        2 * placeReadWait);
    return shown;
}

// Whether the keyboard goes to one of the program's windows (X's input focus is on it).
inline bool programHasKeyboard(Day& day)
{
    xcb_connection_t* connection = day.desktop.x().get();
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    for (const PillWindow& window : windowsOfProcess(day.desktop.x(), day.pinwell->pid()))
        if (window.window == focus)
            return true;
    return false;
}

// Clicks into `field` once it has settled and waits for the caret there: the field has the focus
// and the program's window the keyboard (a menu just closed hands it back a moment later).
inline bool clickInto(Day& day, const AtspiNode& field)
{
    const auto where = settledExtents(field);
    if (!where)
        return false;
    day.desktop.input().click(where->center());
    return waitUntil([&] { return field.has(AtspiState::focused) && programHasKeyboard(day); });
}

// The pointer leaves the pill and the composer closes.
inline bool composerClosed(Day& day)
{
    day.desktop.input().movePointer(farBelow);
    return waitUntil([&] { return !waitShowing(*day.application, "text", noteField, 0ms); });
}

// Done on the open card finishes the cue holding `text`; the pointer leaves and the pill rests.
inline ::testing::AssertionResult finishFromCard(Day& day, const QString& text)
{
    const auto done = waitShowing(*day.application, "push button", "Done");
    if (!done || !done->press())
        return ::testing::AssertionFailure() << "the card has no Done to press";
    if (!waitUntil([&] { return day.stored(text, "completedAt").has_value(); }))
        return ::testing::AssertionFailure() << "Done did not finish " << text << "\n" << day.log();
    day.desktop.input().movePointer(farBelow);
    if (!waitUntil([&] { return !day.peek(0ms); }))
        return ::testing::AssertionFailure() << "the card stayed open";
    return ::testing::AssertionSuccess();
}

// Opens the card's Do Later menu and chooses `entry` in it.
inline bool chooseLater(Day& day, const QString& entry)
{
    const auto later = waitShowing(*day.application, {}, "Do Later");
    if (!later || !later->press())
        return false;
    const auto item = waitShowing(*day.application, "menu item", entry);
    return item && item->press();
}

// The first label on screen whose text holds `part`, waiting for it.
inline std::optional<AtspiNode> labelHolding(const Day& day, const QString& part)
{
    return waitFor<AtspiNode>([&]() -> std::optional<AtspiNode> {
        for (const AtspiNode& node : day.application->findAll("label"))
            if (node.name().contains(part) && node.has(AtspiState::showing))
                return node;
        return std::nullopt;
    });
}

// The name a checklist step goes by on the card: its text and whether it is done.
inline QString stepName(const QString& step, bool complete)
{
    return step + (complete ? QStringLiteral(", Complete") : QStringLiteral(", Not complete"));
}

// The checklist items of the stored cue holding `text`, as text and whether each is done.
inline QList<std::pair<QString, bool>> storedSteps(const Day& day, const QString& text)
{
    QList<std::pair<QString, bool>> steps;
    const std::optional<QJsonObject> cue = storedCueHolding(day.home(), text);
    if (!cue)
        return steps;
    for (const QJsonValue& item :
         cue->value("payload").toObject().value("checklist").toObject().value("_0").toArray())
        steps.append({item.toObject().value("text").toString(),
                      item.toObject().value("isComplete").toBool()});
    return steps;
}

} // namespace pinwell::e2e::day
