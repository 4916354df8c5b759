#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QAbstractButton>
#include <QUrl>
#include <functional>
#include <optional>

namespace pinwell {

class LanguageStore;

// The About page's credit line, "Built by the Pinwell contributors", drawn as one element
// that reads as one. With a home page it is a link: the name is underlined while the pointer is
// over it and an arrow points away from the text in either direction of writing. Without one it
// is plain text.
class CreatorLinkView final : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr int spacing = 4;

    CreatorLinkView(const LanguageStore& language, std::optional<QUrl> homePage,
                    std::function<void(const QUrl&)> openUrl, QWidget* parent = nullptr);

    // The parts as drawn, in reading order: the words before the name, the name, the words after
    // it and, on a link, the arrow.
    QStringList parts() const;
    bool nameUnderlined() const { return m_hovered; }

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override;
    void accessiblePress() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Credit {
        QStringList parts;
        int name = 0; // the index of the contributors' name in `parts`
    };

    Credit credit() const;
    QFont partFont(bool name) const;
    void relabel();

    const LanguageStore& m_language;
    const std::optional<QUrl> m_homePage;
    bool m_hovered = false;
};

} // namespace pinwell
