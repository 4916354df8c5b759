/*
 * Builds the dark top-level window and the plain heading view that can fill it. The constructor
 * prepares an empty, margin-free layout; setContent() fills it, and present() shows the window and
 * then asks for activation. Closing only hides the widget, so the same object can be presented
 * again.
 */
#include "Pinwell/app/PinwellWindow.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Platform/WindowActivation.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace pinwell {

PinwellWindow::PinwellWindow(const QString& title, QSize size, LanguageStore& language,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_title(title)
{
    // Looks up the stored English title each time, never the translated one, so repeated language
    // changes do not build on each other.
    const auto showTitle = [this, &language] {
        const QString shown = language.lookup(m_title);
        setWindowTitle(shown);
        setAccessibleName(shown);
    };
    showTitle();
    connect(&language, &LanguageStore::selectionChanged, this, showTitle);
    resize(size);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PinwellPalette::black());
    palette.setColor(QPalette::Base, PinwellPalette::grey071());
    palette.setColor(QPalette::WindowText, PinwellPalette::grey950());
    palette.setColor(QPalette::Text, PinwellPalette::grey950());
    palette.setColor(QPalette::ButtonText, PinwellPalette::grey950());
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PinwellLanguageEnvironment::apply(this, language);
}

void PinwellWindow::setContent(QWidget* content)
{
    // Deleting the old view also takes it out of the layout. The new view must therefore be a
    // different widget; null leaves the window empty.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void PinwellWindow::present(platform::WindowActivation& activation)
{
    // A plain show() would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    // Must follow showing: a top-level widget may have no window handle before its native window
    // is created.
    activation.activate(windowHandle());
}

void PinwellWindow::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A 620 by 540 window on an available area of 1920 by 1080 at the origin gets its top left
        // corner at (650, 270).
        QRect centred(QPoint(), size());
        centred.moveCenter(screen->availableGeometry().center());
        move(centred.topLeft());
    }
}

void PinwellWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

// The heading is looked up once, so a later language change does not alter this label's text. The
// widget has no parent until a layout or the caller takes it.
QWidget* makeStandInContent(const QString& heading, LanguageStore& language)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(12);
    layout->addStretch();
    auto* title = new QLabel(language.lookup(heading));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    pinwellWindowText(title, PinwellTextStyle::title, PinwellPalette::grey950(), {}, language);
    layout->addWidget(title);
    layout->addStretch();
    return content;
}

} // namespace pinwell
