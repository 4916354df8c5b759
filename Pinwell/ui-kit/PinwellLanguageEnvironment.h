#pragma once

#include "Pinwell/languages/LanguageStore.h"

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

namespace pinwell {

// Hands the language's locale and layout direction to a widget tree and keeps them in step with
// the store: right to left for Arabic, left to right otherwise. Children that set no direction of
// their own follow the root, so the toolkit's own controls mirror with it.
class PinwellLanguageEnvironment : public QObject {
    Q_OBJECT
public:
    // Applies at once and again at every change of language. The environment is a child of
    // `root` and ends with it.
    static PinwellLanguageEnvironment* apply(QWidget* root, const LanguageStore& store);

private:
    PinwellLanguageEnvironment(QWidget* root, const LanguageStore& store);
    void refresh();

    QPointer<QWidget> m_root;
    const LanguageStore& m_store;
};

// Sets the menu's layout direction from the language, and that of every submenu, at any depth.
// Menus take the direction only when this runs: after building them and after re-titling their
// items for a new language.
void applyLanguageLayoutDirection(QMenu* menu, const LanguageStore& store);

} // namespace pinwell
