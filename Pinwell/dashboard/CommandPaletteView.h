#pragma once

#include "Pinwell/dashboard/CommandPaletteState.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QPushButton;

namespace pinwell {

class LanguageStore;
class PaletteListModel;
class PinwellNativeTextField;

// The command palette's panel: the search field, the entries (commands and matching cues) with
// the selected one highlighted, and a footer with the keys. The entries are handed in by the
// dashboard, which works them out once per change of what they depend on.
class CommandPaletteView : public QWidget {
    Q_OBJECT
public:
    CommandPaletteView(CommandPaletteState& state, const LanguageStore& language,
                       std::function<void(const PaletteAction&)> perform,
                       std::function<void()> dismiss, QWidget* parent = nullptr);

    void setEntries(const QList<PaletteEntry>& entries);
    PinwellNativeTextField* field() const { return m_field; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void selectionDidChange();
    void relabel();
    void fitList();

    CommandPaletteState& m_state;
    const LanguageStore& m_language;
    std::function<void(const PaletteAction&)> m_perform;
    PinwellNativeTextField* m_field;
    PaletteListModel* m_model;
    QListView* m_list;
    QLabel* m_empty;
    QPushButton* m_close = nullptr;
    QLabel* m_keys = nullptr;
    QLabel* m_toggle = nullptr;
    QList<PaletteEntry> m_entries;
};

} // namespace pinwell
