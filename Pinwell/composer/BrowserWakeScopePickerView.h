#pragma once

#include "Pinwell/model/PinWellScope.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include <QMenu>
#include <QPointer>

namespace pinwell {

class LanguageStore;
class NotchViewModel;

// Where a cue left on a browser page waits: on the page, on its website or anywhere in the
// browser. A grey button naming the chosen scope opens a menu of the three; rows the page
// cannot honour are disabled.
class BrowserWakeScopePickerView : public PinwellButtonBase {
    Q_OBJECT
public:
    BrowserWakeScopePickerView(LanguageStore& store, NotchViewModel& model,
                               QWidget* parent = nullptr);

    // The English label of a scope on the button ("Page") and in the accessible name ("This
    // page").
    static QString buttonLabel(PinWellScope scope);
    static QString scopeName(PinWellScope scope);

    QString shownLabel() const;
    // Opens the menu under the button; it closes itself after a choice.
    void openMenu();
    QMenu* openedMenu() const { return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void languageChanged() override { refresh(); }

private:
    void refresh();

    LanguageStore& m_store;
    NotchViewModel& m_model;
    QPointer<QMenu> m_menu;
};

} // namespace pinwell
