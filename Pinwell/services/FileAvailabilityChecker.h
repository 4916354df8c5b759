#pragma once

#include "Pinwell/services/FileBookmarkService.h"
#include "Platform/Clock.h"

#include <QObject>
#include <QUuid>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace pinwell {

// Whether the files of cues are still where they were, read off the main thread with a time
// bound, for views that list file cues. A file on a hung network mount must never freeze the
// program: asking answers at once with what is known (nothing at first) and starts one read on a
// worker; the answer arrives through `availabilityChanged`. A read that takes longer than the
// bound counts as "missing" until it returns. At most `maxReads` reads run at once, so a hung
// mount holds a few workers, never more; further reads wait their turn. Answers are kept for
// `freshFor` and then read again on the next ask. Main thread only.
//
// `files` must outlive every read started, even one still hung when the checker goes (the
// program's file service lives until the process ends).
class FileAvailabilityChecker : public QObject {
    Q_OBJECT
public:
    using Kind = FileBookmarkService::Availability::Kind;

    struct Limits {
        std::chrono::milliseconds bound{1500};
        std::chrono::milliseconds freshFor{5000};
        int maxReads = 3;
    };

    FileAvailabilityChecker(const platform::FileBookmarks& files, platform::Clock& clock,
                            Limits limits, QObject* parent = nullptr);
    FileAvailabilityChecker(const platform::FileBookmarks& files, platform::Clock& clock,
                            QObject* parent = nullptr)
        : FileAvailabilityChecker(files, clock, Limits{}, parent)
    {
    }
    ~FileAvailabilityChecker() override;

    // The file's availability when known; none while the first read runs.
    std::optional<Kind> availability(const QUuid& cueID, const std::optional<QByteArray>& bookmark,
                                     const QString& originalPath);

    int runningReads() const { return m_running; }

signals:
    // A new answer for the file of this cue.
    void availabilityChanged(const QUuid& cueID);

private:
    struct Entry {
        std::optional<Kind> kind;
        std::chrono::nanoseconds answeredAt{0};
        bool reading = false;  // an answer is awaited (the bound has not passed)
        bool inFlight = false; // a read is waiting or running; a hung one is never doubled
        std::unique_ptr<platform::Timer> deadline;
    };
    struct Read {
        QString key;
        QUuid cueID;
        std::optional<QByteArray> bookmark;
        QString originalPath;
    };
    struct Relay;

    void startReads();
    void finish(const QString& key, const QUuid& cueID, Kind kind);
    void answer(const QString& key, const QUuid& cueID, Kind kind);

    const platform::FileBookmarks& m_files;
    platform::Clock& m_clock;
    Limits m_limits;
    std::shared_ptr<Relay> m_relay;
    std::map<QString, Entry> m_entries;
    std::deque<Read> m_waiting;
    int m_running = 0;
};

} // namespace pinwell
