/*
 * Lays out a notice with a glyph, a title, a body and a row of buttons that the owner adds
 * afterwards. All wording is set in one place, which runs at construction, after each added button
 * and whenever the language changes. The title, body and hints are therefore kept in their
 * original form and looked up again each time. Leaving by the Escape key goes through the owner's
 * exit callback.
 */
#include "Pinwell/notch/NotchNoticeView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/NotchLabel.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pinwell {

NotchNoticeView::NotchNoticeView(const LanguageStore& language, Content content, QWidget* parent)
    : QWidget(parent), m_language(language), m_content(std::move(content))
{
    // Without a focus policy the view would not take focus, and Escape would not reach it
    // directly.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    // Together with the stretch at the end this centres the message and buttons vertically.
    column->addStretch();

    m_message = new QWidget(this);
    auto* message = new QVBoxLayout(m_message);
    message->setContentsMargins(0, 0, 0, 0);
    message->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* glyph = new HugeiconView(m_content.icon, HugeiconSize::navigation);
    glyph->setColor(QColor::fromRgbF(0.95, 0.95, 0.95));
    m_title = makeNotchLabel(m_message, PinwellTextStyle::strong, 0.95, language);
    titleRow->addWidget(glyph);
    titleRow->addWidget(m_title, 1);
    m_body = makeNotchLabel(m_message, PinwellTextStyle::body, 0.6, language);
    m_body->setWordWrap(true);
    message->addLayout(titleRow);
    message->addWidget(m_body);
    // The message reads as one element; its parts would otherwise be read a second time.
    for (QWidget* part : {static_cast<QWidget*>(glyph), static_cast<QWidget*>(m_title),
                          static_cast<QWidget*>(m_body)})
        setHiddenFromAccessibility(part, true);
    column->addWidget(m_message);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(10);
    column->addLayout(m_buttons);
    column->addStretch();

    connect(&language, &LanguageStore::selectionChanged, this, &NotchNoticeView::retranslate);
    retranslate();
}

QString NotchNoticeView::shownTitle() const
{
    return m_title->text();
}

QString NotchNoticeView::shownBody() const
{
    return m_body->text();
}

void NotchNoticeView::exit()
{
    if (m_content.onExit)
        m_content.onExit();
}

// `title` goes to the button as given, while `hint` is looked up here at each change of language.
// Buttons appear in the order of the calls. The button belongs to this view, which keeps its
// pointer for later updates, so it must live as long as the view.
PinwellButton* NotchNoticeView::addButton(const QString& title, bool primary, const QString& hint,
                                          std::function<void()> action)
{
    const LanguageStore& store = m_language;
    auto* button = primary
                       ? new PinwellButton(store, title, PinwellPrimaryButtonStyle{}, this)
                       : new PinwellButton(store, title, PinwellSecondaryButtonStyle{true}, this);
    // An empty action is allowed; the click then does nothing.
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    m_buttons->addWidget(button);
    m_hints.append({button, hint});
    retranslate();
    return button;
}

// Buttons added after this call are pushed to the far end of the row, with at least the fixed gap
// between the groups, so call it between the two groups.
void NotchNoticeView::addSpacer()
{
    m_buttons->addSpacing(8);
    m_buttons->addStretch();
}

void NotchNoticeView::retranslate()
{
    const LanguageStore& store = m_language;
    setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_title->setText(store.lookup(m_content.title));
    // A body that is already final text is shown as it stands.
    m_body->setText(m_content.looksUpBody ? store.lookup(m_content.body) : m_content.body);
    setAccessibleName(store.lookup(m_content.accessibleLabel));
    // Title and body are read as one element.
    m_message->setAccessibleName(m_title->text() + QStringLiteral(". ") + m_body->text());
    for (const auto& [button, hint] : m_hints) {
        // Runs for every button, so one added later gets its name and description too.
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(store.lookup(hint));
    }
}

void NotchNoticeView::keyPressEvent(QKeyEvent* event)
{
    // Only the bare key counts: Shift+Escape goes on to the base class. The plain key is consumed
    // even when no exit callback is set.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        exit();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pinwell
