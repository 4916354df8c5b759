/*
 * Checks sound previews and choices, the fading sound block and the notifications page around
 * them, including what a screen reader is told. The picker tests run the popup alone, with a log
 * standing in for the player; the block tests put it over real preferences; the page tests open
 * the whole settings view. A hover, press or choice turns into play and stop events whose order is
 * compared, while choices are followed into the defaults store. Hover delays and fades run on a
 * fake clock that a test has to advance.
 */
#include "SettingsFixture.h"

#include "Pinwell/services/SoundItem.h"
#include "Pinwell/services/SoundPlaybackService.h"
#include "Pinwell/settings/NotificationSoundSettings.h"
#include "Pinwell/settings/NotificationsSettingsPage.h"
#include "Pinwell/settings/RichSoundPickerView.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Platform/fake/FakeSoundOutput.h"
#include "tests/support/EnglishLanguage.h"
#include "tests/support/FixedReduceMotion.h"
#include "tests/support/Ink.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QTest>

namespace pinwell::test {
namespace {

using namespace std::chrono_literals;

// What the picker and the sound block asked the player to do, in order.
struct SoundLog {
    QStringList events;
    // Both callbacks keep a pointer to this log, so the log has to outlive the picker or block
    // that receives them.
    NotificationSoundSettings::Sounds sounds()
    {
        return {[this](CueSavedSound sound) {
                    events.append(QStringLiteral("play ") + rawValue(sound));
                },
                [this] { events.append(QStringLiteral("stop")); }};
    }
    // With a null `chosen` a choice is dropped and only sound events are recorded. Otherwise the
    // pointed-to optional has to live as long as the callbacks.
    RichSoundPickerView::Actions actions(std::optional<CueSavedSound>* chosen = nullptr)
    {
        return {[chosen](CueSavedSound sound) {
                    if (chosen)
                        *chosen = sound;
                },
                sounds().play, sounds().stop};
    }
    // Filters out the stops, so a test can count previews without caring how often the picker
    // silenced the player.
    QStringList plays() const { return events.filter(QStringLiteral("play ")); }
};

// Gives -1 for a sound the picker does not list. Callers use the result as a row without checking,
// so they name listed sounds.
int rowOf(CueSavedSound sound)
{
    const QList<SoundItem>& sounds = pickerSounds();
    for (int row = 0; row < sounds.size(); ++row)
        if (sounds.at(row).sound == sound)
            return row;
    return -1;
}

// Has to build the same text as the play callback in SoundLog, since the tests compare the two as
// strings.
QString play(CueSavedSound sound)
{
    return QStringLiteral("play ") + rawValue(sound);
}

// Member order matters here: the picker's initializer uses the clock, the language store, the log
// and `chosen`, so they are declared before it and destroyed after it.
struct SoundPicker : ::testing::Test {
    platform::FakeClock clock;
    EnglishLanguage english;
    SoundLog log;
    std::optional<CueSavedSound> chosen;
    std::unique_ptr<RichSoundPickerView> picker = std::make_unique<RichSoundPickerView>(
        english.store, CueSoundMoment::leave, CueSavedSound::bubble, log.actions(&chosen), clock);
    // Row a holds the bound sound and row b another one, which lets a test tell a real choice from
    // the initial state.
    const int a = rowOf(CueSavedSound::bubble);
    const int b = rowOf(CueSavedSound::crystal);

    void SetUp() override
    {
        picker->show();
        // Lets the events of showing the popup arrive, so that the tests start from a settled
        // picker.
        QCoreApplication::processEvents();
    }
};

TEST_F(SoundPicker, aShortRestPlaysNothing)
{
    picker->hoverRow(a);
    // One millisecond short of the 300 ms after which a preview starts.
    clock.advance(299ms);
    picker->hoverRow(std::nullopt);
    // Runs far past the delay: a preview that was merely postponed, and not dropped, would show up
    // now.
    clock.advance(1s);
    EXPECT_TRUE(log.plays().isEmpty());
}

TEST_F(SoundPicker, movingToAnotherRowDropsTheFirstAndPlaysTheSecondAfterTheDelay)
{
    picker->hoverRow(a);
    clock.advance(200ms);
    picker->hoverRow(b);
    // B was entered at 200 ms, so this reaches 499 ms. A's preview was due at 300 ms and would
    // have played within this step; B's is due at 500 ms.
    clock.advance(299ms);
    EXPECT_TRUE(log.plays().isEmpty()) << "A's pending preview never plays";
    clock.advance(1ms);
    EXPECT_EQ(log.plays(), QStringList{play(CueSavedSound::crystal)});
    // The stop is logged on entry, before any preview has started.
    EXPECT_EQ(log.events.first(), QStringLiteral("stop")) << "entering a row stops what plays";
}

TEST_F(SoundPicker, aRowPlaysOncePerStayAndAgainAfterComingBack)
{
    picker->hoverRow(a);
    clock.advance(300ms);
    picker->hoverRow(a); // a repeated enter neither restarts nor replays
    clock.advance(1s);
    EXPECT_EQ(log.plays().size(), 1);
    // An empty row means that the pointer has left all rows, which ends the stay and lets the same
    // row play again.
    picker->hoverRow(std::nullopt);
    EXPECT_EQ(log.events.last(), QStringLiteral("stop")) << "leaving the row silences it";
    picker->hoverRow(a);
    clock.advance(300ms);
    EXPECT_EQ(log.plays().size(), 2);
}

TEST_F(SoundPicker, thePlayButtonPlaysAtOnceAndDropsThePendingHoverPreview)
{
    picker->hoverRow(b);
    clock.advance(100ms);
    picker->previewRow(b);
    EXPECT_EQ(log.plays(), QStringList{play(CueSavedSound::crystal)});
    // The hover preview was due 200 ms into this second. A second play in the log would mean that
    // the button had left it pending.
    clock.advance(1s);
    EXPECT_EQ(log.plays().size(), 1);
}

TEST_F(SoundPicker, choosingStoresPlaysAndClosesWithoutSilencingTheChoice)
{
    picker->hoverRow(b);
    picker->chooseRow(b);
    EXPECT_EQ(chosen, CueSavedSound::crystal);
    // The choice plays the sound itself and then hides the popup, so hiding must not log a stop
    // after it.
    EXPECT_EQ(log.events.last(), play(CueSavedSound::crystal));
    EXPECT_FALSE(picker->isVisible());
    // The pointer's leaving can be reported after the popup has closed; it must not cut off the
    // chosen sound either.
    picker->pointerLeft();
    EXPECT_EQ(log.events.last(), play(CueSavedSound::crystal)) << "the chosen sound plays on";
}

TEST_F(SoundPicker, closingWithoutAChoiceSilencesThePreview)
{
    // Puts a play into the log first, so the stop found last must have come after it.
    picker->previewRow(a);
    picker->close();
    EXPECT_EQ(log.events.last(), QStringLiteral("stop"));
    EXPECT_FALSE(chosen);
}

// Each row is two real controls: a button that chooses the sound, checked on the bound one and
// telling what it does, and a play button named after the sound, in the chosen language.
TEST_F(SoundPicker, eachRowIsAChooseButtonAndAPlayButtonNamedAfterTheSound)
{
    ASSERT_EQ(picker->rowCount(), pickerSounds().size());
    // Expected texts for two languages, both for row b, which is not the bound sound.
    const struct {
        AppLanguage language;
        const char* chooseName;
        const char* hint;
        const char* previewName;
    } rows[] = {
        {AppLanguage::en, "Crystal", "Selects and previews this sound", "Preview Crystal"},
        {AppLanguage::de, "Kristall", "Wählt diesen Ton aus und spielt ihn ab",
         "Vorschau: Kristall"},
    };
    for (const auto& row : rows) {
        // The language changes under the existing picker, so names, hints and tooltips have to be
        // renewed without building it again.
        english.store.setSelection(row.language);
        QAccessibleInterface* choose =
            QAccessible::queryAccessibleInterface(&picker->chooseButton(b));
        QAccessibleInterface* preview =
            QAccessible::queryAccessibleInterface(&picker->previewButton(b));
        // Both interfaces are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(choose && preview);
        EXPECT_EQ(choose->role(), QAccessible::Button);
        EXPECT_EQ(choose->text(QAccessible::Name), QString::fromUtf8(row.chooseName));
        // Not chosen, the row says what its sound is like, then what pressing it does.
        EXPECT_EQ(choose->text(QAccessible::Description),
                  english.store.lookup(item(CueSavedSound::crystal).description) + ", " +
                      QString::fromUtf8(row.hint));
        EXPECT_EQ(preview->role(), QAccessible::Button);
        EXPECT_EQ(preview->text(QAccessible::Name), QString::fromUtf8(row.previewName));
        EXPECT_EQ(picker->previewButton(b).toolTip(),
                  plainToolTip(QString::fromUtf8(row.previewName)));
        // Its help reaches a screen reader as the words, not as the tooltip's markup.
        EXPECT_EQ(preview->text(QAccessible::Description), QString::fromUtf8(row.previewName));
    }
    // Back to English, because the texts expected below are the untranslated ones.
    english.store.setSelection(AppLanguage::en);
    // Queries afresh on each call, so the state read is the current one.
    const auto stateOf = [&](int row) {
        return QAccessible::queryAccessibleInterface(&picker->chooseButton(row))->state();
    };
    EXPECT_TRUE(stateOf(a).checkable && stateOf(a).checked);
    EXPECT_TRUE(stateOf(b).checkable && !stateOf(b).checked);
    // The value differs by row: the bound one says "Selected", any other gives its sound's
    // description.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(&picker->chooseButton(a))->text(QAccessible::Value),
        "Selected");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(&picker->chooseButton(b))->text(QAccessible::Value),
        item(CueSavedSound::crystal).description);
    EXPECT_TRUE(picker->isRowSelected(a));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker.get())->text(QAccessible::Name),
              "Leave sounds");
}

// Shown, the picker puts the keyboard on the chosen sound's row; Up and Down move from row to row,
// from a row's play button as from the row, and stop at the first and the last row.
TEST_F(SoundPicker, theKeyboardStartsOnTheChosenRowAndUpAndDownMoveBetweenRows)
{
    // Asks the picker for its focus widget instead of the button for hasFocus(), which would also
    // need the window to be active.
    EXPECT_EQ(picker->focusWidget(), &picker->chooseButton(a));
    const int last = picker->rowCount() - 1;
    // A move lands on a row's choose button even when it starts from a play button. The cases on
    // row 0 and on the last row expect to stay where they are.
    const struct {
        QWidget* from;
        Qt::Key key;
        int to;
    } moves[] = {
        {&picker->chooseButton(a), Qt::Key_Down, a + 1},
        {&picker->chooseButton(a + 1), Qt::Key_Up, a},
        {&picker->previewButton(a), Qt::Key_Down, a + 1},
        {&picker->chooseButton(0), Qt::Key_Up, 0},
        {&picker->chooseButton(last), Qt::Key_Down, last},
        {&picker->previewButton(last), Qt::Key_Up, last - 1},
    };
    for (const auto& move : moves) {
        // Sets the starting point for each case, so that no case depends on where the one before
        // it ended.
        move.from->setFocus();
        QTest::keyClick(move.from, move.key);
        EXPECT_EQ(picker->focusWidget(), &picker->chooseButton(move.to))
            << "from " << move.from->accessibleName().toStdString();
    }
    EXPECT_TRUE(log.plays().isEmpty()) << "moving the keyboard plays nothing";
    EXPECT_FALSE(chosen);
}

// Pressing the play button (with the pointer or as a screen reader does) only previews; pressing
// the row's button chooses.
TEST_F(SoundPicker, pressingARowChoosesItAndItsPlayButtonOnlyPreviews)
{
    QTest::mouseClick(&picker->previewButton(b), Qt::LeftButton);
    EXPECT_EQ(log.plays(), QStringList{play(CueSavedSound::crystal)});
    EXPECT_FALSE(chosen);
    QAccessibleInterface* preview =
        QAccessible::queryAccessibleInterface(&picker->previewButton(a));
    ASSERT_TRUE(preview && preview->actionInterface());
    preview->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press shows the button pressed for a moment before it acts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.plays().size() == 2; }));
    EXPECT_EQ(log.plays(),
              (QStringList{play(CueSavedSound::crystal), play(CueSavedSound::bubble)}));
    EXPECT_FALSE(chosen);
    // `chosen` was still empty after two previews, so the value checked next comes from this
    // click.
    QTest::mouseClick(&picker->chooseButton(b), Qt::LeftButton);
    EXPECT_EQ(chosen, CueSavedSound::crystal);
    EXPECT_FALSE(picker->isVisible());
}

// The picker shows only its rounded outline: its square corners are cut away, so no light window
// background shows there without a compositor.
TEST_F(SoundPicker, onlyTheRoundedOutlineIsShown)
{
    const QRegion mask = picker->mask();
    const QSize size = RichSoundPickerView::pickerSize;
    // The point (2, 2) must be cut and (8, 8) below must be kept. For a circular corner that
    // allows a radius of roughly 7 to 27 pixels, so the test does not fix the exact curve.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
          QPoint(size.width() - 1, size.height() - 1), QPoint(2, 2)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // The middles of the top and left edges belong to the outline, which shows that only the
    // corners are cut and not a whole border.
    for (const QPoint inside : {QPoint(size.width() / 2, 0), QPoint(0, size.height() / 2),
                                QPoint(size.width() / 2, size.height() / 2), QPoint(8, 8)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
}

// In Arabic a sound's name and description start at the right, as the row reads, and its check
// mark stands at the left.
TEST(SoundPickerInArabic, aRowsTextsStartAtTheRight)
{
    // Declared first, so that the direction is in force before the picker is built and until after
    // it is destroyed.
    const ApplicationDirection arabicApplication(Qt::RightToLeft);
    platform::FakeClock clock;
    EnglishLanguage arabic;
    arabic.store.setSelection(AppLanguage::ar);
    SoundLog log;
    // Built here and not by the SoundPicker fixture, which makes its picker in English before a
    // test body runs.
    RichSoundPickerView picker(arabic.store, CueSoundMoment::leave, CueSavedSound::bubble,
                               log.actions(), clock);
    picker.show();
    QCoreApplication::processEvents();
    QAbstractButton& row = picker.chooseButton(rowOf(CueSavedSound::bubble));
    const QImage image = paintedOnBlack(row);
    // The name, the upper line right of the check mark's place at the left end.
    const QRect name(40, 0, row.width() - 40, row.height() / 2);
    const QRect ink = inkBounds(image, name, 100);
    // An empty rectangle has no meaningful edges, so the comparisons below need some ink to have
    // been found.
    ASSERT_FALSE(ink.isEmpty());
    // For a row 300 wide the name's area runs from x = 40 to 299 and its centre is 169, so the ink
    // has to begin at 170 or later. Text laid out from the left would begin near 40.
    EXPECT_GT(ink.left(), name.center().x()) << "the name starts at the left";
    // The ink must come within 11 pixels of the row's right end: at 289 or beyond in a row 300
    // wide.
    EXPECT_GE(ink.right(), row.width() - 8 - 3);
    const QRect description(40, row.height() / 2, row.width() - 40, row.height() / 2);
    // Only the right end is checked for the description; where its text ends on the left is left
    // open.
    EXPECT_GE(inkBounds(image, description, 100).right(), row.width() - 8 - 3);
    EXPECT_FALSE(inkBounds(image, QRect(0, 0, 40, row.height()), 200).isEmpty())
        << "no check mark at the left";
}

// The block refers to the fixture's preferences, language and clock. As a member of the derived
// struct it is destroyed before them, and before the log, which is declared ahead of it.
struct SoundBlock : SettingsFixture {
    SoundLog log;
    std::unique_ptr<NotificationSoundSettings> block;

    // Can be called again in one test: the new block is made first and then replaces the old one.
    // Preferences set beforehand decide whether the sound row starts out visible.
    void build(CueSoundMoment moment)
    {
        block = std::make_unique<NotificationSoundSettings>(
            controller.language, *controller.preferences, moment, log.sounds(), controller.clock);
        block->show();
        QCoreApplication::processEvents();
    }
};

TEST_F(SoundBlock, eachMomentBindsItsOwnSwitchAndSound)
{
    struct Case {
        CueSoundMoment moment;
        const char* switchKey;
        const char* soundKey;
    };
    // Each pass pairs a moment with the two keys it must write, so a block bound to the other
    // moment's settings would fail.
    for (const Case& c :
         {Case{CueSoundMoment::leave, "preferences.confirmationSound", "preferences.cueSavedSound"},
          Case{CueSoundMoment::returning, "preferences.contextReturnSound",
               "preferences.cueReturnSound"}}) {
        // Both switches go back on for each pass, because the row must be visible for the picker
        // to be used and the pass ends with a switch turned off.
        controller.preferences->setConfirmationSound(true);
        controller.preferences->setContextReturnSound(true);
        build(c.moment);
        ASSERT_TRUE(block->soundRow().isVisible());
        block->setPickerPresented(true);
        ASSERT_NE(block->picker(), nullptr);
        block->picker()->chooseRow(rowOf(CueSavedSound::sonar));
        EXPECT_EQ(controller.defaults->stringValue(QString::fromLatin1(c.soundKey)),
                  QStringLiteral("sonar"));
        QTest::mouseClick(&block->toggle(), Qt::LeftButton);
        EXPECT_EQ(controller.defaults->boolValue(QString::fromLatin1(c.switchKey)), false);
        // Turning the switch off only starts the fade; the row is hidden once the full duration
        // has passed.
        controller.clock.advance(NotificationSoundSettings::fadeDuration);
        EXPECT_FALSE(block->soundRow().isVisible());
    }
}

TEST_F(SoundBlock, theSoundRowFadesInAndOutUnlessMotionIsReduced)
{
    for (const bool reduce : {false, true}) {
        // Lives for one pass of the loop, so it covers the building of the block and both fades.
        FixedReduceMotion motion(reduce);
        // The second pass would otherwise start from what the first left behind; the row must
        // begin hidden to be seen appearing.
        controller.preferences->setConfirmationSound(false);
        build(CueSoundMoment::leave);
        EXPECT_FALSE(block->soundRow().isVisible());
        controller.preferences->setConfirmationSound(true);
        EXPECT_TRUE(block->soundRow().isVisible());
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(block->soundRow().graphicsEffect());
        ASSERT_NE(fade, nullptr);
        // The row is visible at once in both passes, so the opacity tells them apart: below 1 with
        // motion, already 1 with reduced motion.
        EXPECT_EQ(fade->opacity() < 1, !reduce) << "the row fades in";
        controller.clock.advance(NotificationSoundSettings::fadeDuration);
        EXPECT_EQ(fade->opacity(), 1);
        controller.preferences->setConfirmationSound(false);
        // With motion the row stays visible while it fades out, and is hidden only after the
        // advance below.
        EXPECT_EQ(block->soundRow().isVisible(), !reduce) << "reduced motion removes it at once";
        controller.clock.advance(NotificationSoundSettings::fadeDuration);
        EXPECT_FALSE(block->soundRow().isVisible());
    }
}

TEST_F(SoundBlock, turningTheSwitchOffClosesThePickerAndSilencesIt)
{
    controller.preferences->setConfirmationSound(true);
    build(CueSoundMoment::leave);
    block->setPickerPresented(true);
    // Logs a play, so that the stop expected last is an answer to closing and not left over from
    // before.
    block->picker()->previewRow(0);
    controller.preferences->setConfirmationSound(false);
    // Pending events run first, so picker() is read after the closing has settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(block->picker(), nullptr);
    EXPECT_EQ(log.events.last(), QStringLiteral("stop"));
    // Emptied so that the last check sees only what the click below causes.
    log.events.clear();
    block->previewButton().click();
    EXPECT_TRUE(log.plays().isEmpty()) << "nothing plays while the switch is off";
}

TEST_F(SoundBlock, thePreviewButtonPlaysTheBoundSoundAndLeavingThePageStopsIt)
{
    controller.preferences->setContextReturnSound(true);
    // Bound before the block is built, and to the returning moment, so a block that read the leave
    // sound would play the wrong one.
    controller.preferences->setCueReturnSound(CueSavedSound::pebble);
    build(CueSoundMoment::returning);
    block->previewButton().click();
    EXPECT_EQ(log.events.last(), play(CueSavedSound::pebble));
    // Hiding the block stands for leaving the page, and must silence a preview that is still
    // playing.
    block->hide();
    EXPECT_EQ(log.events.last(), QStringLiteral("stop"));
}

// The open picker is part of the settings window's tree for a screen reader: the child of the
// button that opened it, and gone from there once it closes.
TEST_F(SoundBlock, theOpenPickerIsTheSoundButtonsChildForAssistiveTechnology)
{
    controller.preferences->setConfirmationSound(true);
    build(CueSoundMoment::leave);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&block->soundButton());
    ASSERT_TRUE(button);
    // A baseline and not an assumed zero: the popup is expected as one more child, at the index
    // right after those already there.
    const int closedChildren = button->childCount();
    block->setPickerPresented(true);
    ASSERT_NE(block->picker(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(button->childCount(), closedChildren + 1);
    QAccessibleInterface* popup = button->child(closedChildren);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->object(), block->picker());
    EXPECT_EQ(popup->text(QAccessible::Name), QStringLiteral("Leave sounds"));
    // The tree has to agree in every direction: child() gives the popup, indexOfChild() returns
    // the same index, and parent() leads back to the button.
    EXPECT_EQ(button->indexOfChild(popup), closedChildren);
    ASSERT_TRUE(popup->parent());
    EXPECT_EQ(popup->parent()->object(), &block->soundButton());
    // Its rows are reached from there.
    QAccessibleInterface* rows = popup;
    bool reachesARow = false;
    // Searches the popup's accessible tree depth first. It is a std::function so that it can call
    // itself, it stops at null nodes, and a match once found stays recorded while the walk goes
    // on.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; node && i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            reachesARow |= child && child->object() == &block->picker()->chooseButton(0);
            walk(child);
        }
    };
    walk(rows);
    EXPECT_TRUE(reachesARow);

    block->setPickerPresented(false);
    QCoreApplication::processEvents();
    // Back to the baseline, so a closed popup leaves no stale child behind.
    EXPECT_EQ(button->childCount(), closedChildren);
}

TEST_F(SoundBlock, theSoundButtonNamesTheSoundInEnglishForAssistiveTechnology)
{
    controller.preferences->setConfirmationSound(true);
    controller.preferences->setCueSavedSound(CueSavedSound::crystal);
    build(CueSoundMoment::leave);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&block->soundButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Sound when I leave something"));
    const SoundItem& sound = item(CueSavedSound::crystal);
    // The value joins the sound's name and description with a comma, so both are read out with the
    // button.
    EXPECT_EQ(button->text(QAccessible::Value),
              sound.name + QStringLiteral(", ") + sound.description);
}

// The real preview player over a fake audio output: a preview from the page reaches it, and a
// stop silences it.
TEST_F(SoundBlock, previewsGoThroughThePreviewPlayer)
{
    platform::FakeSoundOutput output;
    SoundPlaybackService::Pair players(output);
    // Set before open(), so that the page is built with this player.
    system.previewSounds = &players.preview;
    controller.preferences->setConfirmationSound(true);
    router.setSelection(PinwellSettingsSection::notifications);
    open();
    // Found by object name, because the type alone does not say which moment a block belongs to.
    auto* leave = view->findChild<NotificationSoundSettings*>(QStringLiteral("LeaveSoundSettings"));
    ASSERT_NE(leave, nullptr);
    leave->previewButton().click();
    // One click must make exactly one output, and front() below needs at least one.
    ASSERT_EQ(output.made.size(), 1u);
    EXPECT_TRUE(output.made.front()->playing);
    router.setSelection(PinwellSettingsSection::general);
    EXPECT_FALSE(output.made.front()->playing) << "leaving the page stops the preview";
}

// Leaves open() to the test body, so that the service's answer and stored preferences can be set
// before the page is built.
struct NotificationsPage : SettingsFixture {
    std::optional<bool> serviceAnswers = true;
    QList<bool> reported;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        actions.onSystemNotificationsChanged = [this](bool on) { reported.append(on); };
        // Reads serviceAnswers when it is called, so a test can change the answer between two
        // openings. It awaits nothing, so the answer is ready at once; an empty value counts as no
        // service.
        system.notificationsAvailable = [this]() -> QCoro::Task<bool> {
            co_return serviceAnswers.value_or(false);
        };
        router.setSelection(PinwellSettingsSection::notifications);
    }
    // Matches the accessible label and does not ask for visibility, so hidden rows are found too.
    // Null means that no row has this title.
    SettingsToggleRow* toggle(const QString& title) const
    {
        for (auto* row : view->findChildren<SettingsToggleRow*>())
            if (row->accessibleLabel() == title)
                return row;
        return nullptr;
    }
    // False covers both a hidden row and one that does not exist.
    bool noServiceShown() const
    {
        auto* row = view->findChild<SettingsStatusRow*>(QStringLiteral("NoNotificationService"));
        return row && row->isVisibleTo(view.get());
    }
};

TEST_F(NotificationsPage, theSystemSwitchReportsItsValueAndShowsOnlyWhatIsStored)
{
    open();
    SettingsToggleRow* system = toggle(QStringLiteral("System notifications"));
    ASSERT_NE(system, nullptr);
    QTest::mouseClick(system, Qt::LeftButton);
    EXPECT_EQ(reported, QList<bool>{true});
    // The click is only passed on as a request through the callback. The switch follows the stored
    // preference, which the test sets itself further down.
    EXPECT_FALSE(system->isOn()) << "on only once the desktop said yes";
    EXPECT_FALSE(controller.preferences->systemNotifications());
    controller.preferences->setSystemNotifications(true);
    EXPECT_TRUE(system->isOn());
}

TEST_F(NotificationsPage, withoutANotificationServiceThePageSaysWhy)
{
    serviceAnswers = false;
    open();
    EXPECT_TRUE(noServiceShown());
    // The first view is discarded so that the second open() builds a page under the new answer.
    view.reset();
    serviceAnswers = true;
    open();
    EXPECT_FALSE(noServiceShown());
}

TEST_F(NotificationsPage, theCaptureHintControlsFollowTheirSwitchAndKeepTheirChoices)
{
    // Stored while the hint is off: the disabled picker must still show the five minutes, so the
    // choice is not lost with the switch.
    controller.preferences->setCaptureHintDwell(CaptureHintDwell::five);
    open();
    auto* preview = named<PinwellButton>(QStringLiteral("Preview hint"));
    ASSERT_NE(preview, nullptr);
    const auto pickers = view->findChildren<SettingsPickerRow*>();
    // The pickers are reached by index below, so their number has to be certain first.
    ASSERT_EQ(pickers.size(), 2);
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(pickers[0]->isEnabled());
    EXPECT_EQ(pickers[0]->menu().value(), QStringLiteral("5 minutes"));
    QTest::mouseClick(toggle(QStringLiteral("Gentle capture hint")), Qt::LeftButton);
    EXPECT_TRUE(controller.preferences->captureHintEnabled());
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(pickers[1]->isEnabled());
}

TEST_F(NotificationsPage, theFrequencySwapsTheFootnotesFirstSentence)
{
    open();
    auto* footnote = view->findChild<SettingsFootnote*>(QStringLiteral("CaptureHintFootnote"));
    ASSERT_NE(footnote, nullptr);
    // Begins with a space, since it is appended directly to the frequency sentence.
    const QString rest =
        QStringLiteral(" It waits while you have a draft or another Peek open. No sound.");
    EXPECT_EQ(footnote->text(), QStringLiteral("Once until you quit and reopen Pinwell.") + rest);
    controller.preferences->setCaptureHintFrequency(CaptureHintFrequency::occasionally);
    EXPECT_EQ(footnote->text(),
              QStringLiteral("At most once an hour, when you leave a qualifying browser page.") +
                  rest);

    // The footnote is one template: the frequency sentence takes the place the language gives it.
    controller.preferences->setAppLanguage(AppLanguage::ja);
    const QString template_ = controller.language.lookup(
        QStringLiteral("{0} It waits while you have a draft or another Peek open. No sound."));
    // Translates the template and the sentence separately and fills one into the other, as the
    // footnote must. Joining two English-ordered pieces would ignore where the language puts {0}.
    EXPECT_EQ(footnote->text(),
              filledTemplate(template_, {controller.language.lookup(QStringLiteral(
                                            "At most once an hour, when you leave a qualifying "
                                            "browser page."))}));
    // The English template has a space after {0}; the Japanese text must not have kept it.
    EXPECT_FALSE(footnote->text().contains(u' ')) << footnote->text().toStdString();
}

// A page is as wide as the page area and every switch as tall as its wrapped description needs,
// so that no row is squeezed into the next.
TEST_F(NotificationsPage, everyRowGetsTheHeightItsWrappedTextNeeds)
{
    // Turned on so that this moment's sound row takes up room in the layout too.
    controller.preferences->setContextReturnSound(true);
    open();
    QWidget* page = view->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width(), view->pageArea().viewport()->width() - 2 * 28);
    for (auto* row : page->findChildren<SettingsToggleRow*>()) {
        if (!row->isVisibleTo(page))
            continue;
        // Asks for the height at the row's actual width, because wrapped text grows taller as the
        // row gets narrower.
        EXPECT_GE(row->height(), row->heightForWidth(row->width()))
            << row->accessibleLabel().toStdString();
        // At least half of the row has to go to the text: a row 500 wide needs a label of 250 or
        // more.
        EXPECT_GE(row->labelWidget()->width(), row->width() / 2) << "the description wraps early";
    }
}

} // namespace
} // namespace pinwell::test
