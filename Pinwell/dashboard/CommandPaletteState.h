#pragma once

#include "Pinwell/dashboard/DashboardFilter.h"
#include "Pinwell/dashboard/DashboardPresentation.h"
#include "Pinwell/ui-kit/Hugeicon.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <optional>

namespace pinwell {

class CueSearchIndex;
class LanguageStore;

// What choosing a palette entry does.
struct PaletteAction {
    enum class Kind {
        cue,
        searchAll,
        library,
        type,
        view,
        pause,
        search,
        all,
        settings,
        shortcuts
    };
    Kind kind = Kind::search;
    QUuid cue;                                                        // cue
    QString text;                                                     // searchAll
    DashboardFilter library;                                          // library
    AttachmentType type = AttachmentType::note;                       // type
    DashboardPresentation presentation = DashboardPresentation::grid; // view
    bool pause = false;                                               // pause

    bool operator==(const PaletteAction& other) const;
};

// One line of the palette: a fixed command (English title and subtitle, looked up when shown)
// or a cue (texts composed when the entry was made, shown as they are).
struct PaletteEntry {
    QString id;
    QString title;
    QString subtitle;
    Hugeicon icon = Hugeicon::search;
    PaletteAction action;
    bool operator==(const PaletteEntry&) const = default;
};

// The command palette's state: shown or not, the typed text, the selected entry and the focus
// request of its field. The entries are worked out from the typed text, the saved cues, the
// pause setting and the presentation by `entries`. Main thread only.
class CommandPaletteState : public QObject {
    Q_OBJECT
public:
    static constexpr int cueEntryLimit = 8;

    using QObject::QObject;

    bool isPresented() const { return m_isPresented; }
    void setPresented(bool value);
    const QString& query() const { return m_query; }
    // Every assignment clears the selection, also one that keeps the text.
    void setQuery(const QString& value);
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QString>& value);
    bool focused() const { return m_focused; }
    void setFocused(bool value);
    const QUuid& focusRequestID() const { return m_focusRequestID; }

    // Opens with an empty field holding the focus.
    void present();
    // The entry named by the selection, else the first; none for an empty list.
    std::optional<PaletteEntry> selectedEntry(const QList<PaletteEntry>& entries) const;
    // Moves the selection by `step`, stopping at either end.
    void move(int step, const QList<PaletteEntry>& entries);

    // The entries for a typed text: the first six commands for a blank text; otherwise the
    // matching commands (one per action) and up to eight matching cues, newest first, with
    // "Show all matching cues" when more matched.
    static QList<PaletteEntry> entries(const QString& query, const CueSearchIndex& savedCues,
                                       bool isPaused, DashboardPresentation presentation,
                                       const LanguageStore& language);

signals:
    void isPresentedChanged();
    void queryChanged();
    void selectedIDChanged();
    void focusedChanged();
    void focusRequestIDChanged();

private:
    bool m_isPresented = false;
    QString m_query;
    std::optional<QString> m_selectedID;
    bool m_focused = false;
    QUuid m_focusRequestID = QUuid::createUuid();
};

} // namespace pinwell
