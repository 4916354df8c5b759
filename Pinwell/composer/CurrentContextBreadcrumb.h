#pragma once

#include "Pinwell/model/PinwellContext.h"

#include <QWidget>
#include <memory>

namespace pinwell {

class ContextApplicationIcon;
class ContextApplicationIconCache;
class ElidedLabel;
class LanguageStore;

// Where the cue will be left: the application's icon, the place's name and, for a browser page,
// "›" and the page's title (or its website); for a file manager that does not tell which folder
// its window shows, "›" and that it cannot tell, so the application is not taken for the folder.
class CurrentContextBreadcrumb : public QWidget {
    Q_OBJECT
public:
    // Without `icons` the icon square shows its placeholder.
    CurrentContextBreadcrumb(LanguageStore& store, ContextApplicationIconCache* icons,
                             QWidget* parent = nullptr);
    ~CurrentContextBreadcrumb() override;

    void setContext(const PinwellContext& place);

    // The name shown for a place (untranslated fallback "Current place").
    static QString placeName(const PinwellContext& place);
    // The page's title, or its website without one; for a file manager without a folder, the
    // untranslated "Can’t tell the folder"; none elsewhere.
    static std::optional<QString> pageName(const PinwellContext& place);

    QString shownName() const;
    // Empty while no page part is shown.
    QString shownPage() const;

private:
    LanguageStore& m_store;
    std::unique_ptr<ContextApplicationIconCache> m_ownIcons;
    ContextApplicationIcon* m_icon;
    ElidedLabel* m_name;
    QWidget* m_separator;
    ElidedLabel* m_page;
};

} // namespace pinwell
