/*
 * Turns a text role, an optional size and the chosen language into a QFont, and keeps a widget's
 * font and colour set from them. font picks family, pixel size and weight, and windowTextFont adds
 * the letter spacing. pinwellWindowText hangs a modifier object on the widget, which applies both
 * at once and again on every selectionChanged of the store. Fonts are built afresh on each call,
 * so a new language shows up the next time one is asked for.
 */
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include "Pinwell/ui-kit/BundledFonts.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace pinwell {

namespace {

// The name by which pinwellWindowText finds the modifier it attached earlier; a modifier without
// it would never be replaced.
const QString modifierName = QStringLiteral("pinwellWindowText");

// Keeps one widget's text style in step with the language.
class PinwellWindowTextModifier : public QObject {
public:
    // The widget is the QObject parent, so the modifier dies with it and m_widget stays valid. The
    // store is held by reference and has to outlive the modifier.
    PinwellWindowTextModifier(QWidget* widget, PinwellTextStyle style, QColor color,
                              std::optional<qreal> pointSize, const LanguageStore& store)
        : QObject(widget), m_widget(widget), m_style(style), m_color(color), m_pointSize(pointSize),
          m_store(store)
    {
        setObjectName(modifierName);
        // With `this` as context the connection ends when the modifier is deleted, so a replaced
        // style is not applied again.
        connect(&store, &LanguageStore::selectionChanged, this, [this] { apply(); });
        apply();
    }

    void apply()
    {
        m_widget->setFont(windowTextFont(m_style, m_pointSize, m_store));
        setForegroundColor(m_widget, m_color);
    }

private:
    QWidget* m_widget;
    PinwellTextStyle m_style;
    QColor m_color;
    std::optional<qreal> m_pointSize;
    const LanguageStore& m_store;
};

} // namespace

const QList<PinwellTextStyle>& allPinwellTextStyles()
{
    static const QList<PinwellTextStyle> all = {
        PinwellTextStyle::metadata,   PinwellTextStyle::metadataMedium,
        PinwellTextStyle::navigation, PinwellTextStyle::navigationMedium,
        PinwellTextStyle::body,       PinwellTextStyle::bodyMedium,
        PinwellTextStyle::strong,     PinwellTextStyle::emptyTitle,
        PinwellTextStyle::title};
    return all;
}

qreal defaultPointSize(PinwellTextStyle style)
{
    switch (style) {
    case PinwellTextStyle::metadata:
    case PinwellTextStyle::metadataMedium:
        return 12;
    case PinwellTextStyle::navigation:
    case PinwellTextStyle::navigationMedium:
    case PinwellTextStyle::body:
    case PinwellTextStyle::bodyMedium:
        return 13;
    case PinwellTextStyle::strong:
        return 14;
    case PinwellTextStyle::emptyTitle:
        return 16;
    case PinwellTextStyle::title:
        return 24;
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return 13;
}

bool isMedium(PinwellTextStyle style)
{
    switch (style) {
    case PinwellTextStyle::metadata:
    case PinwellTextStyle::navigation:
    case PinwellTextStyle::body:
        return false;
    // A role added to the enum counts as medium unless it is listed above.
    default:
        return true;
    }
}

bool usesScriptFont(const LanguageStore& store)
{
    // Keep these languages the same as in scriptFontFamily: one listed only there would get a Noto
    // face with tightened spacing.
    switch (store.locale().language()) {
    case QLocale::Japanese:
    case QLocale::Chinese:
    case QLocale::Arabic:
        return true;
    default:
        return false;
    }
}

std::optional<QString> scriptFontFamily(const LanguageStore& store)
{
    const QLocale locale = store.locale();
    switch (locale.language()) {
    case QLocale::Japanese:
        return QStringLiteral("Noto Sans CJK JP");
    case QLocale::Chinese:
        // Chinese in any script but Traditional gets the Simplified family.
        return locale.script() == QLocale::TraditionalChineseScript
                   ? QStringLiteral("Noto Sans CJK TC")
                   : QStringLiteral("Noto Sans CJK SC");
    case QLocale::Arabic:
        return QStringLiteral("Noto Sans Arabic");
    default:
        return std::nullopt;
    }
}

QFont font(PinwellTextStyle style, std::optional<qreal> pointSize, const LanguageStore& store)
{
    const qreal size = pointSize.value_or(defaultPointSize(style));
    QFont result(bundledFontFamily);
    // The script's own faces first (each with a Medium weight); Latin words inside the text
    // still find Inter.
    if (const auto family = scriptFontFamily(store))
        result.setFamilies({*family, bundledFontFamily});
    // Pixel sizes are whole and must be above zero: 12.5 becomes 13, and 0.3 rounds to 0 and is
    // raised to 1.
    result.setPixelSize(std::max(1, qRound(size)));
    result.setWeight(isMedium(style) ? QFont::Medium : QFont::Normal);
    result.setItalic(false);
    return result;
}

qreal windowTextKerning(const LanguageStore& store)
{
    return usesScriptFont(store) ? 0.0 : -0.15;
}

QFont windowTextFont(PinwellTextStyle style, std::optional<qreal> pointSize,
                     const LanguageStore& store)
{
    QFont result = font(style, pointSize, store);
    result.setLetterSpacing(QFont::AbsoluteSpacing, windowTextKerning(store));
    return result;
}

void pinwellWindowText(QWidget* widget, PinwellTextStyle style, const QColor& color,
                       std::optional<qreal> pointSize, const LanguageStore& store)
{
    if (!widget)
        return;
    // Only direct children are searched, so styled widgets nested inside this one keep their own
    // modifiers.
    const QList<QObject*> earlier =
        widget->findChildren<QObject*>(modifierName, Qt::FindDirectChildrenOnly);
    // Deleted at once, not later, so two modifiers never answer the same language change.
    qDeleteAll(earlier);
    new PinwellWindowTextModifier(widget, style, color, pointSize, store);
}

void setForegroundColor(QWidget* widget, const QColor& color)
{
    // Starting from the present palette leaves its other roles, such as the background, as they
    // are.
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, color);
    }
    widget->setPalette(palette);
}

} // namespace pinwell
