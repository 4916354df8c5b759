#include "AppFixture.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;
using test::AppFixture;

// A command handed over by another process that names a cue the program does not hold is told
// back to that process, which says so and fails; every other command is taken. Before the cues are
// read nothing is known, and nothing is refused.
TEST(CommandRefusal, aCommandNamingACueThatIsNotThereIsToldToItsSender)
{
    AppFixture f;
    f.completeOnboarding();
    f.writeCues(1);
    AppCoordinator& app = f.make();
    const QString unknown = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
    EXPECT_EQ(app.refusalOf(QUrl("pinwell://done?id=" + unknown)), QString());

    app.start();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }, 5s));
    const QString known = uuidText(app.model().cues().continuations().constFirst().id);
    const QString gone =
        QStringLiteral("This cue is no longer available. It may have been deleted.");
    const QString soon = QStringLiteral("Choose a time at least 30 seconds from now.");
    const auto secondsFromNow = [&f](qint64 seconds) {
        return QString::number(f.clock.now().toSecsSinceEpoch() + seconds);
    };
    const std::pair<QString, QString> cases[] = {
        {"pinwell://done?id=" + unknown, gone},
        {"pinwell://show?id=" + unknown.toLower(), gone},
        {"pinwell://later?id=" + unknown + "&until=4102444800", gone},
        {"pinwell://done?id=" + known, QString()},
        {"pinwell://show?id=" + known, QString()},
        {"pinwell://leave?text=Hi", QString()},
        {"pinwell://library", QString()},
        // A time past, or too near to set a cue aside until, is refused whatever the cue.
        {"pinwell://later?id=" + known + "&until=3600", soon},
        {"pinwell://later?id=" + known + "&until=" + secondsFromNow(-3600), soon},
        {"pinwell://later?id=" + known + "&until=" + secondsFromNow(10), soon},
        {"pinwell://later?id=" + unknown + "&until=" + secondsFromNow(10), soon},
        {"pinwell://later?id=" + known + "&until=" + secondsFromNow(3600), QString()},
        {"pinwell://done?id=not-a-cue", QString()},
    };
    for (const auto& [url, refusal] : cases)
        EXPECT_EQ(app.refusalOf(QUrl(url)), refusal) << url.toStdString();
}
