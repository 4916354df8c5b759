// Shows every control of the UI kit in each of its states, in the chosen language (right to left
// in Arabic). States that need the pointer or keyboard focus are put in place by the events a
// real pointer or Tab key would send. With --screenshot the window is written to a PNG file and
// the program ends.

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "Pinwell/ui-kit/DesktopApplicationIcons.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellInputChrome.h"
#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PinwellToggle.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/XdgApplications.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>

using namespace pinwell;

namespace {

// The gallery's language, chosen on its command line; it reads no settings file.
LanguageStore& galleryLanguage()
{
    // Declared before the store because the store is built on it. Statics are destroyed in reverse
    // order, so the defaults also outlast the store.
    static const std::unique_ptr<platform::UserDefaults> defaults =
        platform::UserDefaults::inMemory();
    static LanguageStore store(*defaults);
    return store;
}

// Shows the string exactly as passed; a caller that wants a translation looks it up first. The
// label has no parent until the caller puts it in a layout.
QLabel* text(const QString& shown, PinwellTextStyle style, const QColor& color)
{
    auto* label = new QLabel(shown);
    pinwellWindowText(label, style, color, std::nullopt, galleryLanguage());
    return label;
}

// The pointer over the widget, as a real pointer's arrival reports it.
void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)));
    // `sendEvent` delivers before it returns, so the event can live on the stack. Nothing here
    // sends a matching leave event, so the widget stays in its hovered state.
    QCoreApplication::sendEvent(widget, &enter);
}

// Keyboard focus can be in one place of a window only, so each focused sample is drawn in a
// window of its own, focused from the keyboard, and shown as a picture of itself.
QWidget* focusedSample(QWidget* control, QSize size)
{
    // The holder owns the control once it is in the layout and deletes it when this function
    // returns. A caller must not touch the control afterwards; only the picture lives on.
    QWidget holder;
    holder.setAutoFillBackground(true);
    QPalette palette = holder.palette();
    // The same grey as the page in `buildGallery`, so the picture shows no edge against it.
    palette.setColor(QPalette::Window, PinwellPalette::grey071());
    holder.setPalette(palette);
    auto* layout = new QHBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    control->setFixedSize(size);
    holder.setLayoutDirection(QApplication::layoutDirection());
    holder.show();
    // The wait that follows lasts at most one second and its result is dropped, so a platform that
    // doesn't activate the window still yields a picture.
    holder.activateWindow();
    (void)QTest::qWaitForWindowActive(&holder, 1000);
    // The window gives its only control focus when it turns active; this focus comes from Tab.
    control->clearFocus();
    // Setting focus on a widget that already has it sends no new focus event, so the Tab reason
    // would be lost without the clearing above.
    control->setFocus(Qt::TabFocusReason);
    // Lets the events queued by the focus change run before the picture is taken.
    QCoreApplication::processEvents();
    auto* picture = new QLabel;
    // The picture keeps the device pixel ratio it was drawn at, so the label below is sized in
    // logical pixels and stays sharp at higher scales.
    picture->setPixmap(holder.grab());
    picture->setFixedSize(size);
    return picture;
}

// One sample: the control over its caption.
QWidget* sample(const QString& caption, QWidget* control)
{
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The alignment keeps the control at its own width when the caption is wider, and puts it on
    // the right in a right-to-left language.
    column->addWidget(control, 0, Qt::AlignLeading);
    column->addWidget(text(caption, PinwellTextStyle::metadata, PinwellPalette::grey600()));
    return cell;
}

// A titled row of samples.
class Section {
public:
    // Adds the title and an empty row to the page at once, so sections appear in the order they
    // are constructed. The page's layout owns the row, which is why a Section can be a local
    // variable that ends before the page is shown.
    Section(QVBoxLayout* page, const QString& title)
    {
        page->addSpacing(14);
        page->addWidget(text(title, PinwellTextStyle::strong, PinwellPalette::grey950()));
        page->addSpacing(4);
        m_row = new QHBoxLayout;
        m_row->setSpacing(20);
        page->addLayout(m_row);
        // This stretch takes the spare width and must stay the last item, as `add` relies on it.
        m_row->addStretch(1);
    }

    void add(const QString& caption, QWidget* control)
    {
        // The last index is that of the stretch, so the sample goes in just before it. With two
        // samples the row counts 3 items, and the third sample is inserted at index 2.
        m_row->insertWidget(m_row->count() - 1, sample(caption, control));
    }

private:
    QHBoxLayout* m_row;
};

PinwellButton* button(const QString& title, PinwellButtonStyle style)
{
    auto* control = new PinwellButton(galleryLanguage(), title, style);
    // Freezes the size the button asks for now, so the layout can't stretch it.
    control->setFixedSize(control->sizeHint());
    return control;
}

void addTextRoles(QVBoxLayout* page)
{
    page->addWidget(text("Text roles", PinwellTextStyle::strong, PinwellPalette::grey950()));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(4);
    // Paired by position with `allPinwellTextStyles()`: the names must have its order and at least
    // its length, since `row` indexes them without a check.
    const char* names[] = {"metadata",         "metadataMedium", "navigation",
                           "navigationMedium", "body",           "bodyMedium",
                           "strong",           "emptyTitle",     "title"};
    int row = 0;
    for (PinwellTextStyle style : allPinwellTextStyles()) {
        grid->addWidget(text(names[row], PinwellTextStyle::metadata, PinwellPalette::grey600()),
                        row, 0);
        // Each role shows the same translated sentence, so the rows differ by style alone.
        grid->addWidget(text(galleryLanguage().lookup("Something is waiting"), style,
                             PinwellPalette::grey950()),
                        row, 1);
        ++row;
    }
    // Column 2 holds no widget and takes all spare width, which keeps names and samples close
    // together.
    grid->setColumnStretch(2, 1);
    page->addLayout(grid);
}

void addButtons(QVBoxLayout* page)
{
    Section primary(page, "Primary button");
    primary.add("Rest", button("Continue", PinwellPrimaryButtonStyle{}));
    PinwellButton* pressed = button("Continue", PinwellPrimaryButtonStyle{});
    // Sets the pressed look directly, without a mouse press and without a click being reported.
    pressed->setDown(true);
    primary.add("Pressed", pressed);
    PinwellButton* disabled = button("Continue", PinwellPrimaryButtonStyle{});
    disabled->setEnabled(false);
    primary.add("Disabled", disabled);
    PinwellButton* focused = button("Continue", PinwellPrimaryButtonStyle{});
    // The size hint is read before the call is made. That order matters, because `focusedSample`
    // deletes the button.
    primary.add("Keyboard focus", focusedSample(focused, focused->sizeHint()));

    Section secondary(page, "Secondary button");
    secondary.add("Rest", button("Cancel", PinwellSecondaryButtonStyle{true}));
    PinwellButton* hovered = button("Cancel", PinwellSecondaryButtonStyle{true});
    hover(hovered);
    secondary.add("Hovered", hovered);
    PinwellButton* down = button("Cancel", PinwellSecondaryButtonStyle{true});
    // The pointer arrives first and the press follows, in the order of real use.
    hover(down);
    down->setDown(true);
    secondary.add("Pressed while hovered", down);
    PinwellButton* off = button("Cancel", PinwellSecondaryButtonStyle{true});
    off->setEnabled(false);
    // Sent after the button was disabled, so the sample shows what a pointer does over a button
    // that is already off.
    hover(off);
    secondary.add("Disabled, hovered", off);
    // Hovered like the sample above, but with the style's flag off, so the two can be compared
    // under the same event.
    PinwellButton* plain = button("Cancel", PinwellSecondaryButtonStyle{false});
    hover(plain);
    secondary.add("No hover fill, hovered", plain);
    PinwellButton* keyboard = button("Cancel", PinwellSecondaryButtonStyle{true});
    secondary.add("Keyboard focus", focusedSample(keyboard, keyboard->sizeHint()));
}

void addGlyphs(QVBoxLayout* page)
{
    page->addSpacing(14);
    page->addWidget(text("Glyphs at the navigation and card sizes (the composer's and the "
                         "dashboard's own glyphs stay empty until those parts supply them)",
                         PinwellTextStyle::strong, PinwellPalette::grey950()));
    page->addSpacing(4);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    int index = 0;
    for (Hugeicon icon : allHugeicons()) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        auto* glyphs = new QHBoxLayout;
        glyphs->setSpacing(6);
        for (HugeiconSize size : {HugeiconSize::navigation, HugeiconSize::card}) {
            auto* view = new HugeiconView(icon, size);
            view->setColor(PinwellPalette::grey950());
            // Aligned at the bottom so that the two sizes of a glyph stand on one line.
            glyphs->addWidget(view, 0, Qt::AlignBottom);
        }
        // Keeps the pair together at the leading edge when the caption below is wider than both.
        glyphs->addStretch(1);
        column->addLayout(glyphs);
        column->addWidget(
            text(rawValue(icon), PinwellTextStyle::metadata, PinwellPalette::grey540()));
        // Eight cells to a row: index 10 lands in row 1, column 2.
        grid->addWidget(cell, index / 8, index % 8);
        ++index;
    }
    page->addLayout(grid);
}

void addIconButtons(QVBoxLayout* page)
{
    Section icons(page, "Icon button");
    icons.add("Rest", new PinwellIconButton(galleryLanguage(), platform::Clock::system(),
                                            image(Hugeicon::settings), "Settings"));
    auto* hovered = new PinwellIconButton(galleryLanguage(), platform::Clock::system(),
                                          image(Hugeicon::settings), "Settings");
    // Set before the hover, so the button already knows of reduced motion when the pointer
    // arrives. A screenshot handles pending events just once and would not wait for a transition
    // to end.
    hovered->setReduceMotion([] { return true; });
    hover(hovered);
    icons.add("Hovered", hovered);
    auto* disabled = new PinwellIconButton(galleryLanguage(), platform::Clock::system(),
                                           image(Hugeicon::delete_), "Delete");
    disabled->setEnabled(false);
    icons.add("Disabled", disabled);
    icons.add("Keyboard focus",
              focusedSample(new PinwellIconButton(galleryLanguage(), platform::Clock::system(),
                                                  image(Hugeicon::close), "Close"),
                            QSize(32, 32)));
    addGlyphs(page);
}

void addDivider(QVBoxLayout* page)
{
    page->addSpacing(14);
    page->addWidget(text("Divider", PinwellTextStyle::strong, PinwellPalette::grey950()));
    page->addSpacing(8);
    page->addWidget(new PinwellDivider);
}

// The fixed width of 260 gives toggles with the same label equal frames; the focused sample in
// `addToggles` repeats this number for its picture, so change both together.
PinwellToggle* toggle(bool on, PinwellToggleStyle style = {})
{
    auto* control = new PinwellToggle(galleryLanguage(), "Show in system tray", style);
    control->setOn(on);
    control->setFixedWidth(260);
    return control;
}

void addToggles(QVBoxLayout* page)
{
    Section first(page, "Toggle");
    first.add("Off", toggle(false));
    first.add("On", toggle(true));
    PinwellToggle* focused = toggle(true);
    first.add("Keyboard focus", focusedSample(focused, QSize(260, focused->sizeHint().height())));

    Section second(page, "Toggle, disabled");
    PinwellToggle* dimmed = toggle(true);
    dimmed->setEnabled(false);
    second.add("Dims as a whole", dimmed);
    // The braces fill the toggle's style. With the flag set, the label is meant to stay readable
    // while the toggle is disabled, unlike the dimmed sample above.
    PinwellToggle* readable = toggle(true, {true});
    readable->setEnabled(false);
    second.add("Readable label, on", readable);
    PinwellToggle* readableOff = toggle(false, {true});
    readableOff->setEnabled(false);
    second.add("Readable label, off", readableOff);
}

// Returns the frame, not the field inside it; a caller reaches the field through `content()`.
// Without typed text the placeholder shows.
PinwellInputChrome* input(const QString& typed = {})
{
    auto* field = new PinwellNativeTextField(galleryLanguage(), "Search cues", "Search cues", true);
    field->setText(typed);
    auto* chrome = new PinwellInputChrome(field);
    chrome->setFixedWidth(220);
    return chrome;
}

void addInputs(QVBoxLayout* page)
{
    Section inputs(page, "Input frame with the text field");
    inputs.add("Rest (placeholder)", input());
    PinwellInputChrome* hovered = input();
    hover(hovered);
    inputs.add("Hovered", hovered);
    PinwellInputChrome* focused = input("example.com");
    // The frame is told that it is focused and no real keyboard focus is taken. That lets this
    // sample stay in the page instead of becoming a picture.
    focused->setFocused(true);
    // The unchecked cast holds because `input` puts a PinwellNativeTextField in each frame it
    // makes.
    static_cast<PinwellNativeTextField*>(focused->content())->field()->selectAll();
    inputs.add("Focused, text selected", focused);
    PinwellInputChrome* disabled = input("example.com");
    // Both states are set on purpose, so the sample shows how the frame looks when it is disabled
    // and still told that it has focus.
    disabled->setFocused(true);
    disabled->setEnabled(false);
    inputs.add("Disabled (told it is focused)", disabled);
}

// `value` is the text on the closed menu and is passed separately from the choices. With
// `localizes` false it is shown as given.
PinwellSelectionMenu* menu(const QString& value, bool localizes = true)
{
    auto* control = new PinwellSelectionMenu(
        galleryLanguage(), "Notch animation", value, localizes,
        {{"Smooth", 0}, {"Gentle Spring", 1}, {"Bouncy", 2}, {"Fluid", 3}, {"Minimal", 4}});
    // Stays at the first choice whatever `value` says, so the long sample can show a text that is
    // not among the choices.
    control->setSelection(0);
    control->setFixedWidth(190);
    return control;
}

void addSelectionMenus(QVBoxLayout* page)
{
    Section menus(page, "Selection menu");
    menus.add("Rest", menu("Smooth"));
    PinwellSelectionMenu* hovered = menu("Smooth");
    hover(hovered);
    menus.add("Hovered", hovered);
    menus.add("Keyboard focus", focusedSample(menu("Smooth"), QSize(190, 32)));
    PinwellSelectionMenu* disabled = menu("Smooth");
    disabled->setEnabled(false);
    hover(disabled);
    menus.add("Disabled, hovered", disabled);

    Section values(page, "Selection menu, values");
    values.add("Long value", menu("Plays a quiet sound when something you left wakes again."));
    PinwellSelectionMenu* verbatim = menu("Smooth", false);
    // A direction set on the widget itself is not replaced by the one its parent passes down, so
    // this menu reads left to right on an Arabic page too.
    verbatim->setLayoutDirection(Qt::LeftToRight);
    values.add("Value shown as given", verbatim);
}

void addApplicationIcons(QVBoxLayout* page)
{
    Section icons(page, "Application icons and the peeking cue");
    // The gallery lives until the program ends, and so do these.
    static const platform::XdgApplications applications;
    // The lambda can name `applications` without capturing it only because that is static. A local
    // one would be gone by the time an icon is looked up later.
    static ContextApplicationIconCache cache(
        [](const QString& id) { return desktopApplicationIcon(id, applications); },
        platform::Clock::system());
    icons.add("File manager",
              new ContextApplicationIcon(cache, QString("org.freedesktop.FileManager1"), 32));
    icons.add("Placeholder", new ContextApplicationIcon(cache, QString("com.example.not-installed"),
                                                        32, true, false));
    // The same identifier as the sample before; only the last argument differs, and it asks for a
    // generic icon instead of the plain placeholder.
    icons.add("Generic fallback", new ContextApplicationIcon(
                                      cache, QString("com.example.not-installed"), 32, true, true));
    auto* peek = new QLabel;
    // If the image can't be loaded the label stays, as an empty black square.
    if (const std::optional<QImage> image = loadCanonicalPeekImage()) {
        QPixmap pixmap = QPixmap::fromImage(*image);
        // Makes the image 76 logical pixels wide whatever its real width: 152 pixels give a ratio
        // of 2.0, and 152 / 2.0 = 76.
        pixmap.setDevicePixelRatio(image->width() / 76.0);
        peek->setPixmap(pixmap);
    }
    peek->setFixedSize(76, 76);
    // Without this the label would not paint the black set in its palette below.
    peek->setAutoFillBackground(true);
    QPalette black = peek->palette();
    black.setColor(QPalette::Window, Qt::black);
    peek->setPalette(black);
    icons.add("Peek image", peek);
}

// Builds the whole page, top to bottom in the order of the calls. The page has no parent; `main`
// hands it to the scroll area or draws it directly.
QWidget* buildGallery()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, PinwellPalette::grey071());
    page->setPalette(palette);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(4);
    addTextRoles(column);
    addButtons(column);
    addIconButtons(column);
    addDivider(column);
    addToggles(column);
    addInputs(column);
    addSelectionMenus(column);
    addApplicationIcons(column);
    column->addStretch(1);
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads these variables while QApplication is being constructed, so the arguments are
    // scanned by hand before that and parsed properly afterwards. A platform the user has set
    // already is kept.
    for (int i = 1; i < argc; ++i) {
        // A screenshot needs no screen.
        if (QByteArray(argv[i]) == "--screenshot" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A `--scale` at the very end has no value to read here; the parser reports it later.
        if (QByteArray(argv[i]) == "--scale" && i + 1 < argc)
            qputenv("QT_SCALE_FACTOR", argv[i + 1]);
    }
    QApplication app(argc, argv);
    // After QApplication, which Qt's font functions need, and before any text is measured.
    registerBundledFonts();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"language", "Language code (en, ar, ja, ...).", "code", "en"});
    // The value has been used by the loop above. It is declared here so that the help lists it and
    // `process`, which ends the program on an unknown option, accepts it.
    parser.addOption({"scale", "Device pixel ratio.", "factor", "1"});
    parser.addOption({"screenshot", "Write the gallery to FILE and quit.", "file"});
    parser.process(app);

    const std::optional<AppLanguage> language = appLanguageFromRawValue(parser.value("language"));
    // A wrong language ends with 2, a picture that can't be written with 1, so a script can tell
    // them apart.
    if (!language) {
        std::fprintf(stderr, "ui-kit-gallery: unknown language\n");
        return 2;
    }
    galleryLanguage().setSelection(*language);
    // Set for the whole application because `focusedSample` reads it for its separate windows.
    QApplication::setLayoutDirection(galleryLanguage().isRightToLeft() ? Qt::RightToLeft
                                                                       : Qt::LeftToRight);

    // The language and direction must be set before this. Text roles are looked up while the page
    // is built, and focused samples are finished pictures that a later change would not redraw.
    QWidget* gallery = buildGallery();
    PinwellLanguageEnvironment::apply(gallery, galleryLanguage());
    gallery->setWindowTitle("Pinwell UI kit");
    // Takes the larger value in each dimension: a hint of 900 x 2000 becomes 1040 x 2000.
    gallery->resize(gallery->sizeHint().expandedTo(QSize(1040, 0)));

    if (parser.isSet("screenshot")) {
        // Showing the page runs layout and show events as usual, but nothing appears on a screen.
        gallery->setAttribute(Qt::WA_DontShowOnScreen);
        gallery->show();
        QCoreApplication::processEvents();
        const QString file = parser.value("screenshot");
        // Grabs the page itself and not a scrolling window, so the picture includes parts that
        // would not fit on a screen.
        if (!gallery->grab().save(file, "PNG")) {
            std::fprintf(stderr, "ui-kit-gallery: cannot write %s\n", qPrintable(file));
            return 1;
        }
        return 0;
    }
    QScrollArea window;
    // The scroll area takes ownership of the page and deletes it with itself, before `app` ends.
    window.setWidget(gallery);
    // Lets the page widen with the window instead of keeping its first size.
    window.setWidgetResizable(true);
    window.setWindowTitle("Pinwell UI kit");
    // The extra width leaves room for the vertical scroll bar beside the page.
    window.resize(gallery->size() + QSize(24, 0));
    window.show();
    return app.exec();
}
